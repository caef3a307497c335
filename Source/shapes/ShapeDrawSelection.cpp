// Selection overlays: edges and vertices coloured by their selection (and
// crease) state in batches that restart only where that state changes,
// selected faces, and the base edges and vertices traced on the shown level.
#include "shapes/Shape.h"

#include "core/CoreSettings.h"
#include "shapes/ShapeDrawGL.h"

#include <GL/gl.h>

namespace {

// One GL_LINES batch per run of edges in the same (selected, creased) state;
// colour and width cannot change between glBegin and glEnd. Selected edges
// draw without blending; the state at entry is restored at the end.
class EdgeColourBatch {
public:
    // Unselected edges on a level with the cage shown take the wireframe
    // colour so that they read as the cage.
    explicit EdgeColourBatch(bool cageOnLevel)
        : settings(coreSettings()), blendAtEntry(glIsEnabled(GL_BLEND) == GL_TRUE), cageOnLevel(cageOnLevel)
    {
        // Both state flags start false, so the first batch opens as unselected and uncreased. If
        // the first edge differs, useStateOf closes this batch empty, which draws nothing.
        applyState();
        glBegin(GL_LINES);
    }
    // The batch stays open until the object goes out of scope, so callers may send only vertex
    // data while it lives; other GL state changes must wait until after the destructor.
    ~EdgeColourBatch()
    {
        glEnd();
        blendAtEntry ? shape_draw::enableBlending() : glDisable(GL_BLEND);
    }
    EdgeColourBatch(const EdgeColourBatch&) = delete;
    EdgeColourBatch& operator=(const EdgeColourBatch&) = delete;

    // Call this before sending an edge's vertices. Five edges with selection off, off, on, on, off
    // need two restarts, so three batches in all.
    void useStateOf(const Edge& edge)
    {
        const bool edgeSelected = edge.isSelected();
        const bool edgeCreased = edge.hasFlag(kCrease);
        if (edgeSelected == selected && edgeCreased == creased)
            return;
        glEnd();
        selected = edgeSelected;
        creased = edgeCreased;
        applyState();
        glBegin(GL_LINES);
    }

    static void line(const Vertex* a, const Vertex* b)
    {
        glVertex3fv(&a->x);
        glVertex3fv(&b->x);
    }

private:
    // Must run outside glBegin and glEnd. Selection outranks creasing in the choice of colour, and
    // cageOnLevel matters only for edges that are neither.
    void applyState()
    {
        const float* colour;
        if (selected)
            colour = creased ? settings.selectedCreasedEdges : settings.selectedEdges;
        else if (creased)
            colour = settings.unselectedCreasedEdges;
        else
            colour = cageOnLevel ? settings.shapeWireframe : settings.unselectedEdges;
        shape_draw::colourWithAlpha(colour, settings.edgeAlpha);
        glLineWidth(selected ? settings.selectedEdgeWidth : settings.edgeWidth);
        // Blending is enabled again only if it was on at entry, which is needed because an earlier
        // selected run may have turned it off.
        if (selected)
            glDisable(GL_BLEND);
        else if (blendAtEntry)
            shape_draw::enableBlending();
    }

    const CoreSettings& settings;
    const bool blendAtEntry;
    const bool cageOnLevel;
    bool selected = false;
    bool creased = false;
};

// One GL_POINTS batch per run of vertices with the same selection state.
class VertexColourBatch {
public:
    VertexColourBatch()
        : settings(coreSettings())
    {
        applyState();
        glBegin(GL_POINTS);
    }
    // Only closes the batch: the colour and point size of the last run stay in force afterwards.
    ~VertexColourBatch() { glEnd(); }
    VertexColourBatch(const VertexColourBatch&) = delete;
    VertexColourBatch& operator=(const VertexColourBatch&) = delete;

    // The position comes separately from the state, so the same batch serves base positions and
    // positions on the shown level.
    void point(bool vertexSelected, const float* at)
    {
        if (vertexSelected != selected) {
            glEnd();
            selected = vertexSelected;
            applyState();
            glBegin(GL_POINTS);
        }
        glVertex3fv(at);
    }

private:
    void applyState()
    {
        glColor3fv(selected ? settings.selectedVertices : settings.unselectedVertices);
        glPointSize(selected ? settings.selectedVertexSize : settings.vertexSize);
    }

    const CoreSettings& settings;
    bool selected = false;
};

} // namespace

void Shape::drawEdgeSelection() const
{
    const CoreSettings& settings = coreSettings();
    // When this fails, the shape is on a level above 0 with cages off. Then just the selected base
    // edges are drawn, and only if showSelectionSubdivisionCages allows it.
    if (cageShown()) {
        // The level test matters because cageShown also holds at level 0, where unselected edges
        // should keep their normal colour even with the cage setting on.
        EdgeColourBatch batch(currentLevel() > 0 && settings.showSubdivisionCages);
        for (const Edge* edge : edges) {
            if (edge->isHidden())
                continue;
            batch.useStateOf(*edge);
            EdgeColourBatch::line(edge->vertex1, edge->vertex2);
        }
        return;
    }
    if (!settings.showSelectionSubdivisionCages)
        return;
    EdgeColourBatch batch(false);
    for (const Edge* edge : edges) {
        if (edge->isHidden() || !edge->isSelected())
            continue;
        // All edges reaching this point are selected, so after the first one the batch restarts
        // only where creasing changes.
        batch.useStateOf(*edge);
        EdgeColourBatch::line(edge->vertex1, edge->vertex2);
    }
}

// Colours the descendants of each visible base edge by that base edge's state. The loop runs by
// index because sendEdgeChildren takes the edge's position in the array, and it runs inside the
// open GL_LINES batch.
void Shape::drawEdgeSelectionOnLevel() const
{
    const int level = currentLevel();
    EdgeColourBatch batch(coreSettings().showSubdivisionCages);
    for (int i = 0; i < edges.count; ++i) {
        if (edges[i]->isHidden())
            continue;
        batch.useStateOf(*edges[i]);
        levels.sendEdgeChildren(i, level, false);
    }
}

void Shape::drawVertexSelection() const
{
    if (cageShown()) {
        VertexColourBatch batch;
        for (const Vertex* vertex : vertices)
            if (!vertex->isHidden())
                batch.point(vertex->isSelected(), &vertex->x);
        return;
    }
    const CoreSettings& settings = coreSettings();
    if (!settings.showSelectionSubdivisionCages)
        return;
    glColor3fv(settings.selectedVertices);
    // Without the cage, selected vertices use the ordinary vertex size, not the larger setting the
    // batch applies to selected ones.
    glPointSize(settings.vertexSize);
    glBegin(GL_POINTS);
    for (const Vertex* vertex : vertices)
        if (!vertex->isHidden() && vertex->isSelected())
            glVertex3fv(&vertex->x);
    glEnd();
}

// Places every visible base vertex where the shown level has it. It checks no cage settings
// itself; drawVertexMode decides when it is wanted.
void Shape::drawLevelVertexSelection() const
{
    VertexColourBatch batch;
    for (const Vertex* vertex : vertices)
        if (!vertex->isHidden())
            batch.point(vertex->isSelected(), shownPosition(vertex));
}

void Shape::drawSelectedFaces() const
{
    const CoreSettings& settings = coreSettings();
    // Level 0 always passes this test. On a higher level with both cage settings off, the
    // selection is left to drawSelectedFacesOnLevel.
    if (!cageShown() && !settings.showSelectionSubdivisionCages)
        return;
    glShadeModel(GL_FLAT);
    useFlatTessellatorCallbacks();
    // The alpha takes effect only if the caller has enabled blending, as drawFaceMode does.
    shape_draw::colourWithAlpha(settings.selectedFaces, settings.faceAlpha);
    for (const Face* face : faces)
        if (face->isSelected())
            face->drawFlat();
}

void Shape::drawSelectedFacesOnLevel() const
{
    const int level = currentLevel();
    // Base faces are already tinted by drawSelectedFaces at level 0. A second layer there would
    // deepen the tint: two coats at alpha 0.5 cover 0.75 of the background.
    if (level == 0)
        return;
    const CoreSettings& settings = coreSettings();
    glShadeModel(GL_FLAT);
    useFlatTessellatorCallbacks();
    shape_draw::colourWithAlpha(settings.selectedFaces, settings.faceAlpha);
    for (int i = 0; i < faces.count; ++i) {
        if (!faces[i]->isSelected() || faces[i]->isHidden())
            continue;
        // The index i is the base face's position in faces, and it selects the children to tint,
        // so selection stays a property of the base face at every level.
        levels.drawFaceChildrenFlat(i, level);
    }
}

// Sets no colour, width or blending, so callers choose these first.
void Shape::drawBaseEdgesOnLevel() const
{
    levels.drawBaseEdges(currentLevel());
}

// Takes colour and point size from the caller; drawObjectMode sets both to match its selected
// outline.
void Shape::drawLevelVertices() const
{
    glBegin(GL_POINTS);
    for (const Vertex* vertex : vertices)
        if (!vertex->isHidden())
            glVertex3fv(shownPosition(vertex));
    glEnd();
}
