// The row widgets of the scene tree: four small buttons (layer, shading,
// hiding, locking) that act on a row's shape or group and on everything
// else, each with a left click, a middle click and a right-click menu.
// Every change is one undo step. Bodies: qtSceneEditorWidget.cpp (the
// shared base, icons and tinting), qtShapeEditWidget.cpp,
// qtGroupEditWidget.cpp.
#pragma once

#include "core/Array.h"

#include <QWidget>

#include <functional>

class Geometry;
class Group;
class WindowServices;
class QAction;
class QColor;
class QGridLayout;
class QIcon;
class QImage;
class QMenu;
class QVantoPushButton;
class Shape;
class qsMenuAction;

// Every pixel that is not fully transparent takes the colour, keeping its
// own alpha: black icons drawn on transparency come out in any text colour.
void tintImage(QImage& image, const QColor& color);

class qtSceneEditorWidget : public QWidget {
    Q_OBJECT

public:
    qtSceneEditorWidget(WindowServices& services, QWidget* parent);

    QSize sizeHint() const override { return QSize(78, 19); }
    // Shows the current state on the buttons.
    virtual void refreshRow() = 0;

    QVantoPushButton* layerButton() const { return buttons[kLayer]; }
    QVantoPushButton* shadingButton() const { return buttons[kShading]; }
    QVantoPushButton* hidingButton() const { return buttons[kHiding]; }
    QVantoPushButton* lockingButton() const { return buttons[kLocking]; }

protected:
    enum ButtonIndex { kLayer, kShading, kHiding, kLocking, kButtonCount };
    // The icons every row shares, tinted once for the whole run in the text
    // colour of the first row that needs them.
    enum IconIndex {
        kHiddenIcon,
        kShownIcon,
        kLockedIcon,
        kUnlockedIcon,
        kWireIcon,
        kFlatIcon,
        kSmoothIcon,
        kGhostIcon,
        kLayerIcon,
        kHidingIcon,
        kLockingIcon,
        kShadingIcon,
        kIconCount
    };
    const QIcon& icon(IconIndex index);

    // The four buttons in a grid, each click wired to the slot of that
    // button and mouse button.
    QGridLayout* buildButtons();
    // A menu of the row; its choices, those of its sub-menus included,
    // reach the handler.
    QMenu* newMenu(const std::function<void(QAction*)>& chosen);
    static qsMenuAction* addEntry(QMenu* menu, const char* text, int id);
    static void popUp(QMenu* menu);

    // The row's shape or group is still in the scene: a row lives until the
    // tree's next refresh, and its object may have left before.
    virtual bool targetInScene() const = 0;
    // Runs the change as one undo step over the scene's shapes, then
    // redraws and has the tree refreshed. Nothing once the target left.
    void editScene(const std::function<void()>& change);
    const Array<Shape*>& sceneShapes() const;

    WindowServices& services;

protected slots:
    virtual void shadingButtonClicked() = 0;
    virtual void hidingButtonClicked() = 0;
    virtual void lockingButtonClicked() = 0;
    virtual void layerButtonClicked() = 0;
    virtual void shadingButtonMiddleClicked() = 0;
    virtual void hidingButtonMiddleClicked() = 0;
    virtual void lockingButtonMiddleClicked() = 0;
    virtual void layerButtonMiddleClicked() = 0;
    virtual void shadingButtonRightClicked() = 0;
    virtual void hidingButtonRightClicked() = 0;
    virtual void lockingButtonRightClicked() = 0;
    virtual void layerButtonRightClicked() = 0;
    virtual void shadingMenuTriggered(QAction* action) = 0;
    virtual void hidingMenuTriggered(QAction* action) = 0;
    virtual void lockingMenuTriggered(QAction* action) = 0;

private:
    QVantoPushButton* buttons[kButtonCount] = {};
};

// The row of one shape: its own state on the buttons; the layer button and
// the "Others" entries act on every other shape of the scene.
class qtShapeEditWidget : public qtSceneEditorWidget {
    Q_OBJECT

public:
    qtShapeEditWidget(Shape* shape, WindowServices& services, QWidget* parent);

    Shape* shape() const { return rowShape; }
    void refreshRow() override { updateIcons(); }
    void updateIcons();

    // The layer action a left click on any shape row's layer button runs,
    // set through "Set Default"; "Wireframe and Lock" at start.
    static int rememberedLayerAction;

    // Over the other shapes (true, respectively -1, when there are none).
    bool allOthersHidden() const;
    bool allOthersLocked() const;
    // The mode every other shape has, -1 when they differ or there are none.
    int othersCommonShading() const;
    // Whether the other shapes already show the layer action, the row's
    // shape standing apart from them.
    bool layerStateApplied(int id) const;

protected:
    bool targetInScene() const override;

protected slots:
    void shadingButtonClicked() override;
    void hidingButtonClicked() override;
    void lockingButtonClicked() override;
    void layerButtonClicked() override;
    void shadingButtonMiddleClicked() override;
    void hidingButtonMiddleClicked() override;
    void lockingButtonMiddleClicked() override;
    void layerButtonMiddleClicked() override;
    void shadingButtonRightClicked() override;
    void hidingButtonRightClicked() override;
    void lockingButtonRightClicked() override;
    void layerButtonRightClicked() override;
    void shadingMenuTriggered(QAction* action) override;
    void hidingMenuTriggered(QAction* action) override;
    void lockingMenuTriggered(QAction* action) override;
    void layerMenuTriggered(QAction* action);

private:
    void buildMenus();
    Array<Shape*> others() const;
    // These change the scene directly; callers wrap them in editScene.
    void setOthersHidden(bool hidden);
    void setOthersLocked(bool locked);
    void setOthersShading(int mode);
    // Applies the action to the others, or takes it back when they show it.
    void applyLayerAction(int id);
    // The remembered action on the row's own shape.
    void applyLayerActionToOwn(int id);

    Shape* rowShape;
    QMenu* shadingMenu = nullptr;
    QMenu* othersShadingMenu = nullptr;
    QMenu* lockingMenu = nullptr;
    QMenu* hidingMenu = nullptr;
    QMenu* layerMenu = nullptr;
    QMenu* setDefaultMenu = nullptr;
};

// The row of one group: its members and what is not a member (the scene's
// other shapes for an object group, otherwise the member objects' other
// elements of the group's kind).
class qtGroupEditWidget : public qtSceneEditorWidget {
    Q_OBJECT

public:
    qtGroupEditWidget(Group* group, WindowServices& services, QWidget* parent);

    Group* group() const { return rowGroup; }
    void refreshRow() override;

    bool allOthersHidden() const;
    bool allOthersLocked() const;
    // For an object group the mode all non-member shapes share; -1 when
    // they differ, when there are none, and for other groups.
    int othersCommonShading() const;

protected:
    bool targetInScene() const override;

protected slots:
    void shadingButtonClicked() override;
    void hidingButtonClicked() override;
    void lockingButtonClicked() override;
    void layerButtonClicked() override;
    void shadingButtonMiddleClicked() override;
    void hidingButtonMiddleClicked() override;
    void lockingButtonMiddleClicked() override;
    void layerButtonMiddleClicked() override;
    void shadingButtonRightClicked() override;
    void hidingButtonRightClicked() override;
    void lockingButtonRightClicked() override;
    void layerButtonRightClicked() override;
    void shadingMenuTriggered(QAction* action) override;
    void hidingMenuTriggered(QAction* action) override;
    void lockingMenuTriggered(QAction* action) override;

private:
    void buildMenus();
    // The objects the members lie in (the members themselves for an object
    // group), those still in the scene.
    Array<Shape*> memberObjects() const;
    // Non-members of the group's kind.
    Array<Geometry*> others() const;
    // These change the scene directly; callers wrap them in editScene.
    void setMembersHidden(bool hidden);
    void setMembersLocked(bool locked);
    void setMembersShading(int mode);
    void setOthersHidden(bool hidden);
    void setOthersLocked(bool locked);
    void setOthersShading(int mode);
    void isolate();

    Group* rowGroup;
    QMenu* shadingMenu = nullptr;
    QMenu* lockingMenu = nullptr;
    QMenu* hidingMenu = nullptr;
};
