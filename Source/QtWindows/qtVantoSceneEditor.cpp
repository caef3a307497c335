// The scene editor window: building the tree, keeping its rows in step with
// the scene, and passing selections, renames and group actions to the core.
#include "qtVantoSceneEditor.h"

#include "qsMenuAction.h"
#include "qsRowsLayout.h"
#include "qsStringConversion.h"
#include "qtCoreCall.h"
#include "qtSceneEditorWidget.h"
#include "scene/Group.h"
#include "scenecore/WindowServices.h"
#include "scenecore/SelectionMode.h"
#include "shapes/Shape.h"

#include <QContextMenuEvent>
#include <QHeaderView>
#include <QMenu>

namespace {

// Keeps a two-level tree matched to the lists that the window services return, and sends the
// user's edits the other way. Opening the window builds the tree once, and every refresh then
// drops stale rows, appends missing ones and copies names and shape selection into them. The tree
// re-emits selection changes and context menu requests as signals, which the window's slots turn
// into service calls. The updating flag is shared by both directions: while a refresh writes to
// the rows, the slots for edits and selection return at once, so the refresh is not taken for user
// input.
enum GroupMenuId : int {
    kRemoveGroup = 100077,
    kSetMembers = 100078,
};

} // namespace

qtObjectTree::qtObjectTree(qtObjectWindow*)
    : QTreeWidget(nullptr)
{
}

// The downcast relies on build and appendMissingRows putting nothing but qtObjectTreeItem rows
// into the tree.
qtObjectTreeItem* qtObjectTree::rowOf(const QModelIndex& index) const
{
    return static_cast<qtObjectTreeItem*>(itemFromIndex(index));
}

void qtObjectTree::selectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    // The base class must still run, since it repaints the changed rows and emits the toolkit's
    // own selection signal.
    QTreeWidget::selectionChanged(selected, deselected);
    emit signalSelectionChanged(selected, deselected);
}

void qtObjectTree::contextMenuEvent(QContextMenuEvent* event)
{
    // The event belongs to the toolkit and lasts only for this call, so a receiver must use it
    // directly and not through a queued connection.
    emit signalContextMenu(event);
}

// Adding the kind to UserType keeps the item type clear of the toolkit's own values: kGroupRow
// becomes 1001, and rowKind subtracts the base again.
qtObjectTreeItem::qtObjectTreeItem(const QString& text, RowKind kind)
    : QTreeWidgetItem(UserType + kind)
    , ownText(text)
{
    setText(0, text);
}

// The name is read from the object on each call, so a rename made elsewhere shows at the next
// refresh. Only a row with neither pointer set, such as a heading, falls back to its own text.
QString qtObjectTreeItem::itemName() const
{
    if (shape)
        return qStringFromString(shape->name);
    if (group)
        return qStringFromString(group->name);
    return ownText;
}

qtObjectWindow::qtObjectWindow(QMainWindow* parent, const String& name, WindowServices& services)
    : qsWindow(parent, name, services.settings())
    , services(services)
{
}

// Defined here because destroying removedGroups needs the complete Group type, which the header
// only forward declares.
qtObjectWindow::~qtObjectWindow() = default;

void qtObjectWindow::open()
{
    qsWindow::open();
    // The tree is made on the first open only; later opens reuse it and just refresh the rows.
    if (!built)
        build();
    refresh();
}

void qtObjectWindow::refresh()
{
    qsWindow::refresh();
    updateFromScene();
}

void qtObjectWindow::build()
{
    objectTree = new qtObjectTree(this);
    objectTree->setObjectName(QStringLiteral("Draw Border"));
    objectTree->setIndentation(14);
    auto* layout = new qsRowsLayout(this, qsRowsLayout::IndependentRows);
    layout->setContentsMargins(1, 1, 1, 1);
    objectTree->setSizePolicy(QSizePolicy::MinimumExpanding, objectTree->sizePolicy().verticalPolicy());
    layout->addRow(objectTree);

    // The ids given here come back through commandId in onContextMenuAction, which casts each
    // triggered action to qsMenuAction, so a plain QAction must not be added to this menu.
    groupContextMenu = new QMenu(this);
    groupContextMenu->addAction(new qsMenuAction(kRemoveGroup, "Remove Group", groupContextMenu));
    groupContextMenu->addAction(new qsMenuAction(kSetMembers, "Set Members", groupContextMenu));

    objectTree->setAlternatingRowColors(true);
    objectTree->setSortingEnabled(false);
    objectTree->setColumnCount(2);
    objectTree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    QHeaderView* header = objectTree->header();
    header->setStretchLastSection(false);
    // The name column takes whatever the fixed button column leaves: in a viewport 200 pixels
    // wide, names get 122 and buttons 78.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, 78);
    header->hide();

    sceneItem = new qtObjectTreeItem(QStringLiteral("Scene"), qtObjectTreeItem::kHeadingRow);
    QFont bold = sceneItem->font(0);
    bold.setWeight(QFont::Bold);
    sceneItem->setFont(0, bold);
    groupsItem = new qtObjectTreeItem(QStringLiteral("Groups"), qtObjectTreeItem::kHeadingRow);
    objectTree->insertTopLevelItem(0, sceneItem);
    objectTree->insertTopLevelItem(1, groupsItem);
    // Enabled without the selectable or editable flag, a heading can be neither chosen nor
    // renamed.
    sceneItem->setFlags(Qt::ItemIsEnabled);
    groupsItem->setFlags(Qt::ItemIsEnabled);
    sceneItem->setExpanded(true);
    groupsItem->setExpanded(true);

    // Connected after the headings are in place, so that building the tree does not call the
    // slots.
    connect(objectTree, &QTreeWidget::itemChanged, this, &qtObjectWindow::onItemChanged);
    connect(objectTree, &qtObjectTree::signalSelectionChanged, this, &qtObjectWindow::onSelectionChanged);
    connect(objectTree, &qtObjectTree::signalContextMenu, this, &qtObjectWindow::onContextMenu);
    connect(groupContextMenu, &QMenu::triggered, this, &qtObjectWindow::onContextMenuAction);
    built = true;
}

qtObjectTreeItem* qtObjectWindow::rowAt(qtObjectTreeItem* heading, int index)
{
    return static_cast<qtObjectTreeItem*>(heading->child(index));
}

void qtObjectWindow::dropStaleRows(qtObjectTreeItem* heading, const Array<Shape*>& shapes, const Array<Group*>& groups)
{
    Array<const void*> seen;
    // Runs backwards because takeChild shifts later rows down, which would make a forward loop
    // skip the row after each removed one.
    for (int i = heading->childCount() - 1; i >= 0; --i) {
        qtObjectTreeItem* row = rowAt(heading, i);
        const bool listed = row->shape ? shapes.contains(row->shape) : groups.contains(row->group);
        if (listed)
            continue;
        // takeChild only detaches the row and hands over its ownership, so it has to be deleted
        // here.
        delete heading->takeChild(i);
    }
    // Of two rows of one object the first stays.
    for (int i = 0; i < heading->childCount();) {
        qtObjectTreeItem* row = rowAt(heading, i);
        const void* target = row->shape ? static_cast<const void*>(row->shape) : row->group;
        // The index stays put after a removal, as the next row has moved into this place. Rows A,
        // B, A thus end as A, B.
        if (seen.contains(target)) {
            delete heading->takeChild(i);
            continue;
        }
        seen.append(target);
        ++i;
    }
}

void qtObjectWindow::appendRow(qtObjectTreeItem* heading, qtObjectTreeItem* row, qtSceneEditorWidget* widget)
{
    row->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEditable | Qt::ItemIsEnabled);
    row->rowWidget = widget;
    // The row has to be in the tree before setItemWidget, which finds the cell through the row's
    // model index. The tree then owns the widget.
    heading->addChild(row);
    objectTree->setItemWidget(row, 1, widget);
}

// The member pointer picks which field, shape or group, identifies a row, so one body serves both
// headings. New rows go to the end and existing ones are not reordered: rows A, C with the list A,
// B, C become A, C, B. Their text is still empty here and is filled in by updateFromScene.
template <class Widget, class Target>
void qtObjectWindow::appendMissingRows(qtObjectTreeItem* heading, const Array<Target*>& list,
    Target* qtObjectTreeItem::*target, qtObjectTreeItem::RowKind kind)
{
    Array<Target*> shown;
    for (int i = 0; i < heading->childCount(); ++i)
        shown.append(rowAt(heading, i)->*target);
    for (Target* item : list) {
        if (shown.contains(item))
            continue;
        auto* row = new qtObjectTreeItem(QString(), kind);
        row->*target = item;
        appendRow(heading, row, new Widget(item, services, this));
    }
}

void qtObjectWindow::updateFromScene()
{
    // A refresh may come before the first open, when there are no headings to fill yet.
    if (!built)
        return;
    // Removing, renaming and selecting rows all raise tree signals, so the flag must be set before
    // the first change and cleared after the last.
    updating = true;
    const Array<Shape*> shapes = services.sceneObjects();
    const Array<Group*> groups = services.groups();
    dropStaleRows(sceneItem, shapes, groups);
    dropStaleRows(groupsItem, shapes, groups);

    appendMissingRows<qtShapeEditWidget>(sceneItem, shapes, &qtObjectTreeItem::shape, qtObjectTreeItem::kObjectRow);
    for (int i = 0; i < sceneItem->childCount(); ++i) {
        qtObjectTreeItem* row = rowAt(sceneItem, i);
        row->setText(0, row->itemName());
        // Safe to dereference because dropStaleRows has just removed each row whose shape is not
        // listed.
        row->setSelected(row->shape->isSelected());
    }
    appendMissingRows<qtGroupEditWidget>(groupsItem, groups, &qtObjectTreeItem::group, qtObjectTreeItem::kGroupRow);
    for (int i = 0; i < groupsItem->childCount(); ++i)
        rowAt(groupsItem, i)->setText(0, rowAt(groupsItem, i)->itemName());

    sceneItem->setFlags(Qt::ItemIsEnabled);
    groupsItem->setFlags(Qt::ItemIsEnabled);
    for (qtObjectTreeItem* heading : { groupsItem, sceneItem })
        for (int i = 0; i < heading->childCount(); ++i)
            rowAt(heading, i)->rowWidget->refreshRow();
    updating = false;
}

void qtObjectWindow::onSelectionChanged(const QItemSelection& selected, const QItemSelection& deselected)
{
    (void)selected;
    if (updating)
        return;
    CoreCallScope call;
    SceneListChoice choice;
    // The indexes cover both columns of a row, so only column 0 is used and each row is counted
    // once.
    for (const QModelIndex& index : deselected.indexes()) {
        auto* row = objectTree->rowOf(index);
        if (!row || index.column() != 0)
            continue;
        if (row->group)
            choice.leftGroups.append(row->group);
        else if (row->shape)
            choice.leftObjects.append(row->shape);
    }
    // The choice carries the whole current selection, not just the newly selected rows, next to
    // those that were left.
    for (QTreeWidgetItem* item : objectTree->selectedItems()) {
        auto* row = static_cast<qtObjectTreeItem*>(item);
        if (row->shape)
            choice.chosenObjects.append(row->shape);
        if (row->group)
            choice.chosenGroups.append(row->group);
    }
    services.chooseInSceneList(choice);
}

void qtObjectWindow::onItemChanged(QTreeWidgetItem* item, int column)
{
    auto* row = static_cast<qtObjectTreeItem*>(item);
    if (updating || column != 0 || (!row->shape && !row->group))
        return;
    // Going through Latin-1 means that characters outside that set are not kept in the stored
    // name.
    const String text = stringFromQString(QString::fromLatin1(item->text(0).toLatin1()));
    if (row->group) {
        row->group->name = text;
        return;
    }
    Shape* shape = row->shape;
    // An unchanged name makes no state change, and a shape no longer in the scene is not touched.
    if (text == shape->name || !services.sceneObjects().contains(shape))
        return;
    CoreCallScope call;
    Array<Shape*> renamed;
    renamed.append(shape);
    services.changeObjectState(renamed, [shape, &text] { shape->name = text; });
}

void qtObjectWindow::onContextMenu(QContextMenuEvent* event)
{
    // The menu opens only over the name column of a group row. popup returns at once, so the
    // choice arrives later through onContextMenuAction.
    if (currentGroupRow() && event->pos().x() < objectTree->columnViewportPosition(1))
        groupContextMenu->popup(event->globalPos());
}

qtObjectTreeItem* qtObjectWindow::currentGroupRow() const
{
    auto* row = static_cast<qtObjectTreeItem*>(objectTree->currentItem());
    if (!row || !row->group || !services.groups().contains(row->group))
        return nullptr;
    return row;
}

void qtObjectWindow::onContextMenuAction(QAction* action)
{
    // Looked up again because the current row or the group list may have changed while the menu
    // was open.
    qtObjectTreeItem* row = currentGroupRow();
    if (!row)
        return;
    CoreCallScope call;
    // Kept apart from the row, which updateFromScene deletes during removal while the group's
    // address is still needed.
    Group* group = row->group;
    switch (static_cast<qsMenuAction*>(action)->commandId()) {
    case kRemoveGroup:
        services.removeGroup(group);
        // The row goes at once, so no button of it can reach the group.
        updateFromScene();
        // From here the window owns the group, and frees it only when the window itself is
        // destroyed.
        removedGroups.emplace_back(group);
        break;
    case kSetMembers:
        services.fillGroupFromSelection(*group);
        break;
    default:
        break;
    }
}
