// The scene editor: a two-column tree of the scene's shapes (under "Scene")
// and groups (under "Groups"). Names are edited in place, the state buttons
// of each row sit in the second column, and selecting rows selects the
// objects, or the members of the groups, in the scene.
#pragma once

#include "qsWindow.h"

#include <QItemSelection>
#include <QTreeWidget>
#include <QTreeWidgetItem>

#include <memory>
#include <vector>

class Group;
class WindowServices;
class QContextMenuEvent;
class QMenu;
class Shape;
class qtObjectTreeItem;
class qtObjectWindow;
class qtSceneEditorWidget;

// Passes its selection changes and context menu requests on as signals.
class qtObjectTree : public QTreeWidget {
    Q_OBJECT

public:
    explicit qtObjectTree(qtObjectWindow* owner);

    // The row of a model index; null for none.
    qtObjectTreeItem* rowOf(const QModelIndex& index) const;

signals:
    void signalSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);
    void signalContextMenu(QContextMenuEvent* event);

protected:
    void selectionChanged(const QItemSelection& selected, const QItemSelection& deselected) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
};

class qtObjectTreeItem : public QTreeWidgetItem {
public:
    enum RowKind { kObjectRow = 0, kGroupRow = 1, kHeadingRow = 4 };

    // The kind, counted from the toolkit's first user type, is the item's type.
    qtObjectTreeItem(const QString& text, RowKind kind);

    RowKind rowKind() const { return static_cast<RowKind>(type() - UserType); }
    // The shape's or group's name; a heading's own text.
    QString itemName() const;

    Shape* shape = nullptr;
    Group* group = nullptr;
    qtSceneEditorWidget* rowWidget = nullptr;

private:
    QString ownText;
};

class qtObjectWindow : public qsWindow {
    Q_OBJECT

public:
    qtObjectWindow(QMainWindow* parent, const String& name, WindowServices& services);
    ~qtObjectWindow() override;

    void open() override;
    void refresh() override;
    QSize minimumSizeHint() const override { return QSize(130, 50); }
    QSize sizeHint() const override { return compactToolWindowSize(); }

    qtObjectTree* tree() const { return objectTree; }
    qtObjectTreeItem* sceneHeading() const { return sceneItem; }
    qtObjectTreeItem* groupsHeading() const { return groupsItem; }
    QMenu* groupMenu() const { return groupContextMenu; }

public slots:
    // Rebuilds the rows from the scene's shapes and groups.
    void updateFromScene();

private slots:
    void onItemChanged(QTreeWidgetItem* item, int column);
    void onContextMenu(QContextMenuEvent* event);
    void onContextMenuAction(QAction* action);
    void onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected);

private:
    void build();
    // Takes out rows whose object left the scene and second rows of one object.
    void dropStaleRows(qtObjectTreeItem* heading, const Array<Shape*>& shapes, const Array<Group*>& groups);
    void appendRow(qtObjectTreeItem* heading, qtObjectTreeItem* row, qtSceneEditorWidget* widget);
    // A row for every object of the list that has none yet, in list order.
    template <class Widget, class Target>
    void appendMissingRows(qtObjectTreeItem* heading, const Array<Target*>& list, Target* qtObjectTreeItem::*target,
        qtObjectTreeItem::RowKind kind);
    static qtObjectTreeItem* rowAt(qtObjectTreeItem* heading, int index);
    // The tree's current item when it is a group row whose group is listed.
    qtObjectTreeItem* currentGroupRow() const;

    WindowServices& services;
    bool updating = false;
    bool built = false;
    qtObjectTree* objectTree = nullptr;
    QMenu* groupContextMenu = nullptr;
    qtObjectTreeItem* sceneItem = nullptr;
    qtObjectTreeItem* groupsItem = nullptr;
    // Removed groups live as long as the window: undo steps of deleted
    // objects keep their places in groups by address, so an address must
    // not come back as a new group's.
    std::vector<std::unique_ptr<Group>> removedGroups;
};
