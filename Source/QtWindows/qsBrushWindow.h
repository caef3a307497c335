// The dockable palette and editor of the displacement tool's brushes: one
// button per brush, the current brush's settings and falloff curve, a menu
// to add, copy and remove brushes, and brush sets loaded, imported and saved
// as preset files. Edits go straight into the brushes and are not part of
// the edit history.
#pragma once

#include "qsPaletteWindow.h"

#include "core/Array.h"
#include "core/String.h"

#include <QPointer>

#include <initializer_list>

class Brush;
class DisplacementTool;
class WindowServices;
class QAction;
class QMenu;
class qsCheckField;
class qsComboBox;
class qsCurveEditor;
class qsFileField;
class qsImageToolButton;
class qsNumberField;
class qsStringField;

class qsBrushWindow : public qsPaletteWindow {
    Q_OBJECT

public:
    // The widgets are built at the first opening.
    qsBrushWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);
    ~qsBrushWindow() override;

    // Builds the widgets at the first call; then the palette follows the
    // brush list, which gains one default brush when empty.
    void open() override;
    // Does nothing while the window is closed.
    void refresh() override;

    int brushCount() const;
    Brush* currentBrush() const { return current; }
    // The palette buttons in list order.
    const Array<qsImageToolButton*>& buttons() const { return paletteButtons; }
    QMenu* brushMenu() const { return menu; }

public slots:
    void onBrushMenuAction(QAction* action);
    // Replaces the brushes by a preset file's; a cancelled or damaged file
    // keeps the present ones.
    void onLoadButton();
    void onNewButton();
    // Appends a preset file's brushes.
    void onImportButton();
    void onSaveButton();
    void onStrengthChanged();
    void onFocusChanged();
    void onRadiusChanged();
    // The operation and the three pressure flags.
    void onVariousChanges();
    void onButtonPressed(qsImageToolButton* button);
    // As a left click, then the brush menu at the cursor.
    void onButtonRightClicked(qsImageToolButton* button);
    // The radius field keeps showing its number under the new type.
    void onRadiusTypeChanged();
    void onCurveEdit(int x, int y);
    void onNameEdit();
    // A path naming no file removes the stamp.
    void onImageEdit();

protected:
    // The right button pops up the brush menu.
    void mousePressEvent(QMouseEvent* event) override;
    // A letter or digit without modifiers becomes the current brush's hot
    // key, taken from any brush that had it.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The ids of the brush menu's entries.
    enum BrushMenuEntry {
        kRemoveBrushEntry = 100101,
        kDuplicateBrushEntry = 100102,
        kNewBrushEntry = 100113,
    };

    void build();
    QWidget* buildSection();
    struct RowButton {
        const char* caption;
        void (qsBrushWindow::*clicked)();
    };
    // A row of equally wide buttons from column 1 on: "New", or the file row.
    QWidget* buildButtonRow(std::initializer_list<RowButton> buttons, int width);
    void buildMenu();
    // Matches the buttons to the brush list, deleting surplus buttons, and
    // marks the current brush's button.
    void rebuildBrushButtons();
    // Shows the current brush's values; nothing without one.
    void updateFields();
    // The stamp preview when the brush has a stamp, else its falloff curve.
    void showCurveOrStamp();
    void redrawCurrentButton();
    void newBrush();
    void duplicateBrush(Brush* brush);
    void removeBrush(Brush* brush);
    // A preset file's brushes replace the present ones or are appended;
    // a cancelled dialog or a damaged file leaves the list as it is.
    void loadBrushPreset(bool replace);
    DisplacementTool& tool() const;

    WindowServices& services;
    // Follows the tool's current brush at every rebuild.
    Brush* current = nullptr;

    qsCurveEditor* curveEditor = nullptr;
    qsFileField* imageField = nullptr;
    qsStringField* nameField = nullptr;
    qsNumberField* radiusField = nullptr;
    qsNumberField* strengthField = nullptr;
    qsNumberField* focusField = nullptr;
    qsComboBox* operationCombo = nullptr;
    qsComboBox* radiusTypeCombo = nullptr;
    qsCheckField* radiusCheck = nullptr;
    qsCheckField* strengthCheck = nullptr;
    qsCheckField* focusCheck = nullptr;
    Array<qsImageToolButton*> paletteButtons;
    qsImageToolButton* currentButton = nullptr;
    // A rebuild may delete the button last pressed; the menu then finds it
    // null and leaves the list alone.
    QPointer<qsImageToolButton> menuTarget;
    QMenu* menu = nullptr;
    bool updating = false;
    bool built = false;

    float radiusValue = 0;
    float strengthValue = 1.0f;
    float focusValue = 0;
    bool radiusFlag = false;
    bool strengthFlag = false;
    bool focusFlag = false;
    int operationValue = 0;
    int radiusTypeValue = 0;
    String nameValue;
    String imagePathValue;
};
