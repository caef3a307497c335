// The tool window that shows and edits what is selected: one shape,
// instance or light in object mode, or one vertex, edge or face of the one
// active shape. Every edit is one undo step.
#pragma once

#include "qsWindow.h"

#include "core/Array.h"
#include "scene/Light.h"
#include "scenecore/ObjectProperties.h"

#include <functional>

class WindowServices;
class QLabel;
class Shape;
class qsCheckField;
class qsColorButton;
class qsComboBox;
class qsNumberField;
class qsRowsLayout;
class qsStringField;
class qsTextField;

class qsObjectPropertiesWindow : public qsWindow {
    Q_OBJECT

public:
    // What the window shows; each panel is a list of rows.
    enum Panel { NoPanel, ShapePanel, InstancePanel, LightPanel, VertexPanel, EdgePanel, FacePanel };

    // The rows are built at the first opening.
    qsObjectPropertiesWindow(QMainWindow* mainWindow, const String& name, WindowServices& services);

    void open() override;
    // Chooses the panel that fits the selection and fills it; does nothing
    // before the first opening.
    void refresh() override;
    QSize sizeHint() const override { return compactToolWindowSize(); }

    Panel shownPanel() const { return panel; }
    // The labels of the rows shown, top to bottom.
    QStringList shownRows() const;
    // The control of the row with that label; null before the first opening
    // or for no such row.
    QWidget* rowControl(const QString& label) const;

public slots:
    // The light's colours, falloffs and spot values from the window's.
    void lightColorChosen();
    // The light becomes the kind chosen, also when it already is, which
    // puts its target back below it.
    void lightTypeChosen();
    // The shown panel's rows that differ from the object's own, onto the
    // one active shape (else the scene's only shape).
    void shapeInput();

private:
    enum Row {
        IndexRow,
        SidesRow,
        AdjacentFacesRow,
        TypeRow,
        DiffuseRow,
        AmbientRow,
        SpecularRow,
        ConstantFalloffRow,
        LinearFalloffRow,
        QuadraticFalloffRow,
        SpotCutoffRow,
        SpotExponentRow,
        LevelRow,
        NameRow,
        ShadingRow,
        SymmetryRow,
        InstanceMirrorRow,
        ShowWireRow,
        ShowNormalsRow,
        ShowTexturesRow,
        HiddenRow,
        LockedRow,
        RowCount
    };

    void build();
    void buildLightRows();
    void buildShapeRows();
    // The panel's rows from the top; null and 0 for no panel.
    static const Row* panelRows(Panel shown, int& count);
    // The ObjectPropertyRow bits the panel's rows write.
    static unsigned panelProperties(Panel shown);
    // Appends the label and control of the row to the row widgets.
    void addRow(Row row, const char* label, QWidget* control);
    // Nothing when the panel is already shown.
    void showPanel(Panel shown);
    void showObject(Shape& object);
    void showLight(const Light& light);
    void showShape(const Shape& shape);
    // The one selected element of the one active shape; none clears.
    void showElement();
    // The one selected object when it is a light.
    Light* selectedLight() const;
    // Records the change of the selected light, if there is one, as one
    // undo step; redraws at once in any case.
    void changeSelectedLight(const std::function<void(Light&)>& change);
    Shape* shapeInputTarget() const;

    WindowServices& services;
    bool built = false;
    qsRowsLayout* rows = nullptr;
    QLabel* labels[RowCount] = {};
    QWidget* controls[RowCount] = {};
    qsTextField* indexField = nullptr;
    qsTextField* sidesField = nullptr;
    qsTextField* adjacentFacesField = nullptr;
    qsComboBox* typeCombo = nullptr;
    Array<qsColorButton*> colourButtons;
    Array<qsNumberField*> lightFields;
    qsNumberField* levelField = nullptr;
    qsStringField* nameField = nullptr;
    qsComboBox* shadingCombo = nullptr;
    Array<qsCheckField*> checkFields;
    // The values the controls are bound to.
    int lightKind = kPointLight;
    LightValues lightValues;
    ObjectProperties properties;
    Panel panel = NoPanel;
    // Every label and control, hidden before a panel is shown.
    Array<QWidget*> rowWidgets;
};
