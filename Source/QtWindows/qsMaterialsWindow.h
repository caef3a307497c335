// The dockable palette and editor of the scene's materials: one swatch per
// material, the default material first; the current material's name,
// colours, shininess and texture; and the operations apply, new, duplicate,
// remove, make default and select the faces that use it. Every edit goes
// through the command manager as one undo step.
#pragma once

#include "qsPaletteWindow.h"

#include "core/Array.h"
#include "core/String.h"

class WindowServices;
class Material;
class QAction;
class QMenu;
class qsColorButton;
class qsCurveEditor;
class qsFileField;
class qsImageToolButton;
class qsNumberField;
class qsStringField;

class qsMaterialsWindow : public qsPaletteWindow {
    Q_OBJECT

public:
    // The widgets are built at the first opening.
    qsMaterialsWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);

    // Builds the widgets at the first call, then rebuilds the swatches.
    void open() override;
    // The swatches, then the fields; nothing before the first opening.
    void refresh() override;

    Material* currentMaterial() const { return current; }
    // Every swatch button made so far; those past the materials are hidden.
    const Array<qsImageToolButton*>& swatchButtons() const { return swatches; }
    QMenu* materialMenu() const { return menu; }

public slots:
    // The swatch's material becomes current.
    void materialButtonPressed(qsImageToolButton* button);
    // As a left click, then the material menu at the cursor.
    void materialRightClicked(qsImageToolButton* button);
    void onMaterialMenuAction(QAction* action);
    // A colour, the shininess or the name: colours keep the material's alpha.
    void simpleValueChanged();
    // A path naming no file takes the texture away.
    void textureFileChanged();
    void newMaterialButtonPressed();
    void setDefaultMaterial();
    void applyMaterialButtonPressed();
    void selectByMaterialButtonPressed();

protected:
    // The right button pops up the material menu.
    void mousePressEvent(QMouseEvent* event) override;
    // Delete removes the current material; no other key does anything.
    void keyPressEvent(QKeyEvent* event) override;

private:
    // The ids of the material menu's entries.
    enum MaterialMenuEntry {
        kNewMaterialEntry = 100103,
        kRemoveMaterialEntry = 100104,
        kDuplicateMaterialEntry = 100105,
        kSetAsDefaultEntry = 100112,
        kApplyMaterialEntry = 100114,
    };

    void build();
    QWidget* buildSection();
    QWidget* buildButtonRow();
    void buildMenu();
    // One shown swatch per material, the default first, the current one
    // marked; buttons are reused and those left over hidden.
    void rebuildSwatches();
    // Shows the current material's values; nothing without one.
    void updateFields();
    void newMaterial();
    void duplicateMaterial();
    void removeMaterial();
    // The current material while the scene still holds it: an undo may
    // have taken it out since the last refresh.
    Material* liveCurrent() const;

    WindowServices& services;
    QMenu* menu = nullptr;
    qsCurveEditor* preview = nullptr;
    qsNumberField* shininessField = nullptr;
    qsColorButton* colourButtons[4] = {};
    Array<qsImageToolButton*> swatches;
    qsImageToolButton* currentButton = nullptr;
    qsStringField* nameField = nullptr;
    qsFileField* textureField = nullptr;
    Material* current = nullptr;
    String texturePath;
    String nameValue;
    // Diffuse, ambient, specular and emission; the buttons edit r, g and b.
    float colours[4][4] = {};
    int shininessValue = 0;
    // From the first change typed or dragged into the shininess field until
    // it finishes editing: the changes make one undo step, and the field
    // keeps the text being typed.
    bool shininessEditing = false;
    bool built = false;
};
