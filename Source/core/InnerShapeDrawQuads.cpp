// The fast paths of all-quad level meshes: every face in one GL_QUADS run,
// or one quad per run of four sibling faces (their parent quad).
#include "core/InnerShape.h"

#include "core/FaceCornerDraw.h"
#include "core/MaterialQuadRun.h"

#include <GL/gl.h>

namespace {

bool isQuad(const Face* face)
{
    return face->corners.count == 4;
}

// Sibling faces come in fours; corner 2 of each is the corner it shares with
// their parent quad, so the four corner 2s draw the parent at the level's
// positions. A run whose first face is hidden, or that holds a face that is
// not a quad, is skipped.
void drawGroupedQuads(const Array<Face*>& faces, bool smooth)
{
    MaterialQuadRun run;
    for (int i = 0; i < faces.count - 3; i += 4) {
        Face* first = faces[i];
        run.useMaterialOf(*first);
        if (first->isHidden() || !isQuad(first) || !isQuad(faces[i + 1]) || !isQuad(faces[i + 2])
            || !isQuad(faces[i + 3]))
            continue;
        if (!smooth)
            glNormal3fv(&first->normal.x);
        for (int k = 0; k < 4; ++k) {
            const FaceCorner& corner = faces[i + k]->corners[2];
            smooth ? sendSmoothCorner(corner) : sendFlatCorner(corner);
        }
    }
}

void drawEveryQuad(const Array<Face*>& faces, bool smooth)
{
    MaterialQuadRun run;
    for (Face* face : faces) {
        run.useMaterialOf(*face);
        if (face->isHidden() || !isQuad(face))
            continue;
        if (smooth) {
            for (const FaceCorner& corner : face->corners)
                sendSmoothCorner(corner);
        } else {
            glNormal3fv(&face->normal.x);
            for (const FaceCorner& corner : face->corners)
                sendFlatCorner(corner);
        }
    }
}

void drawQuadPath(const InnerShape& mesh, bool smooth, bool grouped)
{
    if (mesh.isHidden() || mesh.faces.isEmpty())
        return;
    glShadeModel(smooth ? GL_SMOOTH : GL_FLAT);
    if (grouped)
        drawGroupedQuads(mesh.faces, smooth);
    else
        drawEveryQuad(mesh.faces, smooth);
}

} // namespace

void InnerShape::drawQuadsInColor(const unsigned char* rgb) const
{
    if (isHidden())
        return;
    glShadeModel(GL_FLAT);
    glColor3ubv(rgb);
    glBegin(GL_QUADS);
    for (const Face* face : faces) {
        if (face->isHidden() || !isQuad(face))
            continue;
        for (const FaceCorner& corner : face->corners)
            sendFlatCorner(corner);
    }
    glEnd();
}

void InnerShape::drawQuadsFlat(bool grouped) const
{
    if (grouped)
        drawQuadsFlatGrouped();
    else
        drawQuadPath(*this, false, false);
}

void InnerShape::drawQuadsSmooth(bool grouped) const
{
    if (grouped)
        drawQuadsSmoothGrouped();
    else
        drawQuadPath(*this, true, false);
}

void InnerShape::drawQuadsFlatGrouped() const
{
    drawQuadPath(*this, false, true);
}

void InnerShape::drawQuadsSmoothGrouped() const
{
    drawQuadPath(*this, true, true);
}
