// Building the scene information rows and filling them with the counts.
#include "qsSceneInfoWindow.h"

#include "qsHideButton.h"
#include "qsRowsLayout.h"
#include "qsValueFields.h"
#include "scenecore/WindowServices.h"

#include <QLabel>

namespace {

struct SceneInfoSection {
    int row;
    const char* caption;
};

// Each entry becomes a label and a field in the same layout row. Exactly two widgets there make
// the row share the aligned columns.
struct SceneInfoRow {
    int row;
    // The leading spaces give the label column its width.
    const char* label;
    // A pointer to member, so refresh can read the number from any statistics object and
    // shownValue can find a field by comparing pointers.
    int SceneStatistics::*value;
    // Index into the sections.
    int section;
};

// Rows 5 to 7 belong to no section: the layout makes them empty, and their spacing sets
// "Selection" at row 8 apart from "Tris" at row 4.
const SceneInfoSection kSceneInfoSections[] = { { 0, "Scene" }, { 8, "Selection" }, { 14, "Faces" } };

using S = SceneStatistics;
// The order here is also the order of fields, because entry i fills fields[i].
const SceneInfoRow kSceneInfoRows[] = {
    { 1, "         Objects", &S::objects, 0 },
    { 2, "Faces", &S::faces, 0 },
    { 3, "Iso Faces", &S::isoFaces, 0 },
    { 4, "Tris", &S::triangles, 0 },
    { 9, "          Objects", &S::selectedObjects, 1 },
    { 10, "Faces", &S::selectedFaces, 1 },
    { 11, "Edges", &S::selectedEdges, 1 },
    { 12, "Vertices", &S::selectedVertices, 1 },
    { 13, "Tris", &S::selectedTriangles, 1 },
    { 15, "3 Sided", &S::threeSidedFaces, 2 },
    { 16, "4 Sided", &S::fourSidedFaces, 2 },
    { 17, ">4 Sided", &S::manySidedFaces, 2 },
};

} // namespace

qsSceneInfoWindow::qsSceneInfoWindow(QMainWindow* mainWindow, const String& name, WindowServices& services)
    : qsWindow(mainWindow, name, services.settings())
    , services(services)
{
}

void qsSceneInfoWindow::open()
{
    if (fields.isEmpty())
        buildRows();
    qsWindow::open();
    refresh();
}

void qsSceneInfoWindow::buildRows()
{
    qsRowsLayout* rows = setupRowsLayout(true);
    QWidget* body = rows->parentWidget();
    Array<qsHideButton*> headers;
    // All headers come first, since the rows below pick theirs by section index.
    for (const SceneInfoSection& section : kSceneInfoSections) {
        headers.append(new qsHideButton(body, section.caption));
        rows->addToRow(headers.last(), section.row);
    }
    for (const SceneInfoRow& row : kSceneInfoRows) {
        auto* label = new QLabel(QString::fromUtf8(row.label), body);
        fields.append(new qsTextField(body));
        rows->addToRow(label, row.row);
        rows->addToRow(fields.last(), row.row);
        headers[row.section]->addWidget(label);
        headers[row.section]->addWidget(fields.last());
    }
}

void qsSceneInfoWindow::refresh()
{
    qsWindow::refresh();
    // Until buildRows has run there is no field to write to.
    if (fields.isEmpty())
        return;
    // One copy serves all fields, so the numbers shown together come from the same count.
    const SceneStatistics statistics = services.statistics();
    for (int i = 0; i < fields.count; ++i)
        fields[i]->setText(QString::number(statistics.*kSceneInfoRows[i].value));
}

QString qsSceneInfoWindow::shownValue(int SceneStatistics::*value) const
{
    // A number without a row in the table ends the search like an unbuilt window does, with a null
    // string.
    for (int i = 0; i < fields.count; ++i)
        if (kSceneInfoRows[i].value == value)
            return fields[i]->text();
    return QString();
}
