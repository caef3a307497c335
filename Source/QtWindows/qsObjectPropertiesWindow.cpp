// Building the object properties rows, choosing the panel the selection
// fits, and passing the edits to the core as undo steps.
#include "qsObjectPropertiesWindow.h"

#include "qsColorButton.h"
#include "qsNumberField.h"
#include "qsRowsLayout.h"
#include "qsValueFields.h"
#include "qtCoreCall.h"

#include "core/Edge.h"
#include "core/Face.h"
#include "core/ShapeKind.h"
#include "scenecore/SelectionMode.h"
#include "scenecore/WindowServices.h"
#include "shapes/Shape.h"

#include <QLabel>

#include <iterator>

namespace {

// Shows the one selected object or element as labelled rows and sends edits of them back to the
// core. build makes the rows once and binds the editing controls to members such as properties and
// lightValues. refresh fills those members from the selection, updates the controls and has
// showPanel lay out the rows that fit. In the other direction a control's signal calls a slot, and
// the slot reads the bound members, not the controls. A slot sends a whole set of values, so the
// members have to be filled from the object before one field of it is edited.
const char* const kLightKindNames[] = { "Point", "Spot", "Directional" };
// In ShadingMode order.
const char* const kShadingNames[] = { "Flat", "Smooth", "Fast", "Ghosted", "Wireframe" };

// The count is passed in because an array handed over as a pointer no longer knows its size. Items
// keep the order of the names.
void addItems(QComboBox* combo, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        combo->addItem(QString::fromLatin1(names[i]));
}

} // namespace

qsObjectPropertiesWindow::qsObjectPropertiesWindow(
    QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsWindow(mainWindow, name, services.settings())
    , services(services)
{
}

// The arrays are static so that the returned pointer stays good after the call. Their order is the
// order on screen, as showPanel puts entry i into layout row i: for EdgePanel count is 2, with
// Index in row 0 and Adjacent Faces in row 1.
const qsObjectPropertiesWindow::Row* qsObjectPropertiesWindow::panelRows(Panel shown, int& count)
{
    static const Row shapeRows[] = { NameRow, ShadingRow, LevelRow, SymmetryRow, InstanceMirrorRow, ShowWireRow,
        ShowNormalsRow, ShowTexturesRow, HiddenRow, LockedRow };
    // An instance shows the shape's rows except level, symmetry and instance mirror.
    static const Row instanceRows[] = { NameRow, ShadingRow, ShowWireRow, ShowNormalsRow, ShowTexturesRow, HiddenRow,
        LockedRow };
    static const Row lightRows[] = { NameRow, TypeRow, DiffuseRow, AmbientRow, SpecularRow, ConstantFalloffRow,
        LinearFalloffRow, QuadraticFalloffRow, SpotCutoffRow, SpotExponentRow };
    static const Row vertexRows[] = { IndexRow };
    static const Row edgeRows[] = { IndexRow, AdjacentFacesRow };
    static const Row faceRows[] = { IndexRow, SidesRow };
    switch (shown) {
    case ShapePanel: count = static_cast<int>(std::size(shapeRows)); return shapeRows;
    case InstancePanel: count = static_cast<int>(std::size(instanceRows)); return instanceRows;
    case LightPanel: count = static_cast<int>(std::size(lightRows)); return lightRows;
    case VertexPanel: count = static_cast<int>(std::size(vertexRows)); return vertexRows;
    case EdgePanel: count = static_cast<int>(std::size(edgeRows)); return edgeRows;
    case FacePanel: count = static_cast<int>(std::size(faceRows)); return faceRows;
    default: count = 0; return nullptr;
    }
}

// The properties each panel lets shapeInput write.
unsigned qsObjectPropertiesWindow::panelProperties(Panel shown)
{
    switch (shown) {
    case ShapePanel: return kShapeRows;
    case InstancePanel: return kInstanceRows;
    case LightPanel: return kLightRows;
    // Element panels and NoPanel give an empty mask, so shapeInput passes no property to be
    // written while one of them is shown.
    default: return 0;
    }
}

void qsObjectPropertiesWindow::open()
{
    // The rows must exist before refresh runs below, since refresh fills nothing while built is
    // false.
    if (!built)
        build();
    qsWindow::open();
    refresh();
}

void qsObjectPropertiesWindow::build()
{
    rows = setupRowsLayout(true);
    // Labels and controls are children of the widget that carries the rows layout, so taking them
    // out of the layout does not destroy them.
    QWidget* body = rows->parentWidget();
    indexField = new qsTextField(body);
    addRow(IndexRow, "Index", indexField);
    sidesField = new qsTextField(body);
    addRow(SidesRow, "Sides", sidesField);
    adjacentFacesField = new qsTextField(body);
    addRow(AdjacentFacesRow, "Adjacent Faces", adjacentFacesField);
    buildLightRows();
    buildShapeRows();
    // The rows must start hidden here. panel is NoPanel from the beginning, so a first
    // showPanel(NoPanel) returns early and would leave them all visible.
    for (QWidget* widget : rowWidgets)
        widget->hide();
    built = true;
}

void qsObjectPropertiesWindow::buildLightRows()
{
    QWidget* body = rows->parentWidget();
    typeCombo = new qsComboBox(body, &lightKind);
    addItems(typeCombo, kLightKindNames, static_cast<int>(std::size(kLightKindNames)));
    // Qt emits activated for a user's choice but not when code changes the index, so filling the
    // combo from a light does not change that light. It also comes when the present item is chosen
    // again.
    connect(typeCombo, QOverload<int>::of(&QComboBox::activated), this, &qsObjectPropertiesWindow::lightTypeChosen);
    addRow(TypeRow, "Type", typeCombo);
    const struct {
        Row row;
        const char* label;
        float* rgba;
    } colours[] = {
        { DiffuseRow, "Diffuse", lightValues.diffuse },
        { AmbientRow, "Ambient", lightValues.ambient },
        { SpecularRow, "Specular", lightValues.specular },
    };
    // The buttons edit red, green and blue; the alpha stays as it was read.
    for (const auto& colour : colours) {
        auto* button = new qsColorButton(colour.rgba, body);
        connect(button, &qsColorButton::colorChosen, this, &qsObjectPropertiesWindow::lightColorChosen);
        colourButtons.append(button);
        addRow(colour.row, colour.label, button);
    }
    // The fields get addresses inside lightValues. showLight assigns to that member in place, so
    // the addresses stay good when another light is shown.
    const struct {
        Row row;
        const char* label;
        float* value;
        double step;
    } numbers[] = {
        { ConstantFalloffRow, "Constant Falloff", &lightValues.constantAttenuation, 0.01 },
        { LinearFalloffRow, "Linear Falloff", &lightValues.linearAttenuation, 0.01 },
        { QuadraticFalloffRow, "Quadratic Falloff", &lightValues.quadraticAttenuation, 0.01 },
        { SpotCutoffRow, "Spot Cutoff", &lightValues.spotCutoff, 0.5 },
        { SpotExponentRow, "Spot Exponent", &lightValues.spotExponent, 0.5 },
    };
    for (const auto& number : numbers) {
        auto* field = new qsNumberField(number.value, body);
        field->setMinimum(0);
        field->setStep(number.step);
        // The number fields share the slot of the colour buttons because that slot sends all of
        // lightValues at once.
        connect(field, &qsNumberField::valueWasChanged, this, &qsObjectPropertiesWindow::lightColorChosen);
        lightFields.append(field);
        addRow(number.row, number.label, field);
    }
}

// The controls made here all end in shapeInput, which passes the whole of properties; the mask of
// the shown panel tells which parts count. The name field serves the light panel as well.
void qsObjectPropertiesWindow::buildShapeRows()
{
    QWidget* body = rows->parentWidget();
    levelField = new qsNumberField(&properties.level, body);
    levelField->setMinimum(0);
    // Until a shape's refresh sets its own highest level.
    levelField->setMaximum(10);
    connect(levelField, &qsNumberField::valueWasChanged, this, &qsObjectPropertiesWindow::shapeInput);
    addRow(LevelRow, "SubD Level", levelField);
    nameField = new qsStringField(&properties.name, body);
    connect(nameField, &qsStringField::vantoStringEdited, this, &qsObjectPropertiesWindow::shapeInput);
    addRow(NameRow, "Name", nameField);
    shadingCombo = new qsComboBox(body, &properties.shading);
    addItems(shadingCombo, kShadingNames, static_cast<int>(std::size(kShadingNames)));
    connect(shadingCombo, QOverload<int>::of(&QComboBox::activated), this, &qsObjectPropertiesWindow::shapeInput);
    addRow(ShadingRow, "Shading", shadingCombo);
    const struct {
        Row row;
        const char* label;
        bool* flag;
    } checks[] = {
        { SymmetryRow, "Symmetry", &properties.symmetry },
        { InstanceMirrorRow, "Instance Mirror", &properties.instanceMirror },
        { ShowWireRow, "Show Wire", &properties.showWire },
        { ShowNormalsRow, "Show Normals", &properties.showNormals },
        { ShowTexturesRow, "Show Textures", &properties.showTextures },
        { HiddenRow, "Hidden", &properties.hidden },
        { LockedRow, "Locked", &properties.locked },
    };
    for (const auto& check : checks) {
        auto* field = new qsCheckField(QString(), check.flag, body);
        connect(field, &qsCheckField::boolStateChanged, this, &qsObjectPropertiesWindow::shapeInput);
        // Kept in a list so that showShape can update the check boxes in one loop; a new entry in
        // the table needs no further code there.
        checkFields.append(field);
        addRow(check.row, check.label, field);
    }
}

// Both arrays are indexed by the row's enum value, so the order of the addRow calls does not
// matter. The layout is left alone: a row gets its place only when showPanel picks it.
void qsObjectPropertiesWindow::addRow(Row row, const char* label, QWidget* control)
{
    labels[row] = new QLabel(QString::fromLatin1(label), rows->parentWidget());
    controls[row] = control;
    rowWidgets.append(labels[row]);
    rowWidgets.append(control);
}

void qsObjectPropertiesWindow::refresh()
{
    qsWindow::refresh();
    if (!built)
        return;
    const SelectionView selection = services.selection();
    const Array<Shape*>& objects = selection.objects;
    // A single object counts only in object mode. In other modes, or with several objects
    // selected, the window looks for one active shape and a single element in it. One object in a
    // component mode thus leads to showElement if just one shape is active, and to an empty window
    // otherwise.
    if (objects.count == 1 && selection.mode == kObjectMode)
        showObject(*objects[0]);
    else if (selection.activeShapes.count == 1)
        showElement();
    else
        showPanel(NoPanel);
}

void qsObjectPropertiesWindow::showObject(Shape& object)
{
    switch (object.shapeKind()) {
    case kLightKind:
        // The cast relies on shapeKind alone, so an object must report kLightKind only if it
        // really is a Light.
        showLight(static_cast<const Light&>(object));
        break;
    case kShapeKind:
    case kInstanceKind:
        showShape(object);
        break;
    default:
        // A kind without a panel of its own leaves the panel shown.
        properties.name = object.name;
        nameField->updateText();
        break;
    }
}

void qsObjectPropertiesWindow::showLight(const Light& light)
{
    // Only the name in properties is taken from the light. The other properties keep their earlier
    // values, which the light panel has no rows for.
    properties.name = light.name;
    nameField->updateText();
    lightKind = light.kind;
    typeCombo->updateFromValue();
    // The whole set is copied, including the alphas no control edits, because lightColorChosen
    // writes the whole set back.
    lightValues = light.values();
    for (qsColorButton* button : colourButtons)
        button->updateColor();
    for (qsNumberField* field : lightFields)
        field->updateText();
    showPanel(LightPanel);
}

void qsObjectPropertiesWindow::showShape(const Shape& shape)
{
    properties = readObjectProperties(shape);
    const bool isInstance = shape.shapeKind() == kInstanceKind;
    // The limit is set before the text is updated, so a level is not shown under the limit of the
    // shape before. An instance has no level row and leaves the limit as it was.
    if (!isInstance)
        levelField->setMaximum(shape.topLevel());
    levelField->updateText();
    nameField->updateText();
    shadingCombo->updateFromValue();
    for (qsCheckField* field : checkFields)
        field->updateFromValue();
    // The fields are filled first, so the panel appears with the new values already in it.
    showPanel(isInstance ? InstancePanel : ShapePanel);
}

void qsObjectPropertiesWindow::showElement()
{
    const SelectionView selection = services.selection();
    // The first kind with exactly one selected element wins, in the order vertex, edge, face. Two
    // vertices and one face give the face panel; two vertices alone give none. The three panels
    // share indexField.
    if (selection.vertices.count == 1) {
        indexField->setText(QString::number(selection.vertices[0]->index));
        showPanel(VertexPanel);
    } else if (selection.edges.count == 1) {
        const Edge& edge = *selection.edges[0];
        indexField->setText(QString::number(edge.index));
        adjacentFacesField->setText(QString::number(edge.faces.count));
        showPanel(EdgePanel);
    } else if (selection.faces.count == 1) {
        const Face& face = *selection.faces[0];
        indexField->setText(QString::number(face.index));
        sidesField->setText(QString::number(face.corners.count));
        showPanel(FacePanel);
    } else {
        showPanel(NoPanel);
    }
}

void qsObjectPropertiesWindow::showPanel(Panel shown)
{
    // With the same panel the callers have already updated the values, so the widgets can stay
    // where they are.
    if (shown == panel)
        return;
    // One repaint for the whole change of rows instead of one per widget.
    setUpdatesEnabled(false);
    // Clearing the layout deletes its items but not the widgets, so rows missing from the new
    // panel would stay visible at their old place if they were not hidden first.
    for (QWidget* widget : rowWidgets)
        widget->hide();
    rows->clear();
    int count = 0;
    const Row* list = panelRows(shown, count);
    for (int i = 0; i < count; ++i) {
        // The label has to go in before the control: the first item of a pair joins the label
        // column, the second the control column.
        rows->addToRow(labels[list[i]], i);
        rows->addToRow(controls[list[i]], i);
    }
    // This shows only the widgets just laid out; the other rows stay hidden.
    rows->showAllWidgets();
    setUpdatesEnabled(true);
    panel = shown;
}

QStringList qsObjectPropertiesWindow::shownRows() const
{
    QStringList shown;
    int count = 0;
    // The answer comes from the panel's list and not from the widgets' visibility, so it also
    // holds while the window itself is closed.
    const Row* list = panelRows(panel, count);
    for (int i = 0; i < count; ++i)
        shown.append(labels[list[i]]->text());
    return shown;
}

QWidget* qsObjectPropertiesWindow::rowControl(const QString& label) const
{
    // Every built row is searched, also those the present panel hides. Before build the labels are
    // null, hence the test.
    for (int row = 0; row < RowCount; ++row)
        if (labels[row] && labels[row]->text() == label)
            return controls[row];
    return nullptr;
}

Light* qsObjectPropertiesWindow::selectedLight() const
{
    const Array<Shape*>& objects = services.selection().objects;
    // The selection mode is not looked at here, unlike in refresh; one selected object of the
    // light kind is enough.
    if (objects.count != 1 || objects[0]->shapeKind() != kLightKind)
        return nullptr;
    return static_cast<Light*>(objects[0]);
}

void qsObjectPropertiesWindow::changeSelectedLight(const std::function<void(Light&)>& change)
{
    // Opened before the light is looked up, so that the scope also ends, with what follows from
    // it, when there is no light.
    CoreCallScope call;
    if (Light* light = selectedLight()) {
        Array<Shape*> one;
        one.append(light);
        // The lambda holds light and change by reference, so it is usable only while this call
        // lasts.
        services.changeObjectState(one, [&] { change(*light); });
    }
}

void qsObjectPropertiesWindow::lightColorChosen()
{
    // Values the user did not touch go back as showLight read them.
    changeSelectedLight([this](Light& light) { light.setValues(lightValues); });
}

// The fields are not refreshed: a cutoff that makeSpot replaced shows at
// the next refresh.
void qsObjectPropertiesWindow::lightTypeChosen()
{
    changeSelectedLight([this](Light& light) { light.makeKind(lightKind); });
}

Shape* qsObjectPropertiesWindow::shapeInputTarget() const
{
    const Array<Shape*>& active = services.selection().activeShapes;
    if (active.count == 1)
        return active[0];
    // With no active shape, or several, the target is the scene's object if there is just one. In
    // a scene of three objects the result is null and shapeInput does nothing.
    const Array<Shape*>& scene = services.sceneObjects();
    return scene.count == 1 ? scene[0] : nullptr;
}

void qsObjectPropertiesWindow::shapeInput()
{
    Shape* target = shapeInputTarget();
    if (!target)
        return;
    CoreCallScope call;
    // The mask comes from the panel shown now, so the same properties set writes fewer parts for
    // an instance than the panel of a shape has rows for.
    services.setObjectProperties(*target, properties, panelProperties(panel));
}
