// Writes a shape's or UV proxy's block (display state, frame, symmetry and
// the whole base mesh in list order) and a shape's displacement block.
#include "formats/SceneFileTextBlocks.h"

#include "scene/Material.h"
#include "scene/TextureProxy.h"

namespace {

// Writes one mesh as text in which elements refer to each other by number instead of by pointer.
// writeShapeBlock renumbers the shape's elements first, because the edge, face, mirror and mark
// lines are written from those index words. The block writer then goes from the mesh itself to its
// marks, the proxy's link, the frame and the display state. Displacements go out in a block of
// their own, tied to the shape by its object number and to the vertices by creation order.
class ShapeBlockWriter {
public:
    ShapeBlockWriter(TextSceneOutput& output, Shape& shapeToWrite, const Array<Material*>& sceneMaterials)
        : out(output)
        , shape(shapeToWrite)
        , materials(sceneMaterials)
        , proxy(shapeToWrite.shapeKind() == TextureProxy::kKind)
    {
    }

    void write()
    {
        out.line(proxy ? "-Texshape" : "-Shape");
        out.keyword("-snam");
        out.quoted(shape.name);
        out.endLine();
        out.keyword("-shad");
        out.integer(shape.shadingMode());
        out.endLine();
        out.keyword("-shadw");
        out.integer(shape.hasDisplayFlag(kWireOverlay) ? 1 : 0);
        out.endLine();
        // Vertices, then edges, then faces: an edge line names vertices and a face line names
        // both, so each number points at an element already in the file.
        writeVertices();
        writeEdges();
        writeFaces();
        writeMirrorPairs("-mfac", shape.faces);
        writePartialMarks();
        if (proxy)
            writeProxyLink(static_cast<const TextureProxy&>(shape));
        writeFrame();
        writeState();
        out.line("-endShape");
    }

private:
    void writeVertices()
    {
        // A proxy's positions are UVs, kept as points of the file's 10 x 10 UV layout.
        for (const Vertex* vertex : shape.vertices) {
            out.keyword("-vert");
            out.point(proxy ? uvToProxyPosition(*vertex) : Point3D(*vertex));
            out.endLine();
        }
        writeMirrorPairs("-mvrt", shape.vertices);
    }

    // An element on the mirror plane is its own partner.
    template <class Element> void writeMirrorPairs(const char* keyword, const Array<Element*>& list)
    {
        for (const Element* element : list) {
            // A missing or unlisted partner gives a negative position and no line. When vertices 3
            // and 7 name each other, both 3 7 and 7 3 are written; a vertex 5 on the plane gives 5
            // 5.
            const int partner = listedPosition(list, element->mirrorPartner);
            if (partner < 0)
                continue;
            out.keyword(keyword);
            out.integer(element->index);
            out.integer(partner);
            out.endLine();
        }
    }

    void writeEdges()
    {
        for (const Edge* edge : shape.edges) {
            out.keyword("-edge");
            out.integer(edge->vertex1->index);
            out.integer(edge->vertex2->index);
            out.endLine();
        }
        writeFlagged("-creas", shape.edges, kCrease);
        writeFlagged("-tseam", shape.edges, kSeam);
    }

    // The count, then the numbers; nothing when no element carries the flag.
    template <class Element> void writeFlagged(const char* keyword, const Array<Element*>& list, uint16_t flag)
    {
        // The count stands ahead of the numbers on the line, so the list is walked twice. Creases
        // on edges 2 and 5 give -creas 2 2 5.
        int count = 0;
        for (const Element* element : list)
            count += element->hasFlag(flag) ? 1 : 0;
        if (count == 0)
            return;
        out.keyword(keyword);
        out.integer(count);
        for (const Element* element : list)
            if (element->hasFlag(flag))
                out.integer(element->index);
        out.endLine();
    }

    void writeLoop(const char* keyword, const Face& loop)
    {
        // After the corner count come four values for each corner: vertex, edge, u and v. A
        // triangle therefore writes 3 and then twelve values. Holes use the same layout.
        out.keyword(keyword);
        out.integer(loop.corners.count);
        for (const FaceCorner& corner : loop.corners) {
            out.integer(corner.vertex->index);
            out.integer(listedPosition(shape.edges, corner.edge));
            out.real(corner.u);
            out.real(corner.v);
        }
        out.endLine();
    }

    void writeFaces()
    {
        const Material* named = nullptr;
        for (int i = 0; i < shape.faces.count; ++i) {
            const Face& face = *shape.faces[i];
            // A material line holds for the faces after it until the next one. Faces with
            // materials A, A, B get one before the first face and one before the third. The test
            // for i == 0 is needed because a first face with a null material would equal the
            // starting value of named and get no line.
            if (i == 0 || face.material != named) {
                named = face.material;
                out.keyword("-setmat");
                // The default material, and any the scene's list does not hold, is -1.
                out.integer(listedPosition(materials, named));
                out.endLine();
            }
            writeLoop("-face", face);
            // The hidden mark and the holes carry no face number; they belong to the face line
            // just before them, so they must be written before the next face.
            if (face.isHidden())
                out.line("-fhid");
            // Holes of two corners or fewer are no holes; they are left out.
            for (const Face& hole : face.holes)
                if (hole.corners.count > 2)
                    writeLoop("-hole", hole);
        }
    }

    // Marks on some but not all faces (or else edges) are a partial
    // refinement; all or none say nothing a reader needs.
    void writePartialMarks()
    {
        // Edges are looked at only when the faces are not partly marked, so at most one of the two
        // lines is written.
        if (isPartial(shape.faces))
            writeFlagged("-psubf", shape.faces, kRefineMark);
        else if (isPartial(shape.edges))
            writeFlagged("-psube", shape.edges, kRefineMark);
    }

    template <class Element> static bool isPartial(const Array<Element*>& list)
    {
        // Two marked faces of six are partial; none, all six, or an empty list are not.
        int marked = 0;
        for (const Element* element : list)
            marked += element->hasFlag(kRefineMark) ? 1 : 0;
        return marked > 0 && marked < list.count;
    }

    void writeProxyLink(const TextureProxy& textureProxy)
    {
        Shape* source = textureProxy.source;
        // A negative key means that the source is not in the file, so there is no number to link
        // to.
        if (!source || source->key < 0)
            return;
        // A proxy can come before its source in scene order, and the source's own block would
        // number its elements only later, so they are numbered here before its faces are looked
        // up.
        source->renumberElements();
        out.keyword("-texp");
        out.integer(source->key);
        out.endLine();
        for (const TextureProxy::FacePair& pair : textureProxy.facePairs) {
            const int proxyFace = listedPosition(shape.faces, pair.proxy);
            const int sourceFace = listedPosition(source->faces, pair.source);
            // A pair is kept only when both faces are still in their lists; a half pair would name
            // no face.
            if (proxyFace < 0 || sourceFace < 0)
                continue;
            out.keyword("-texf");
            out.integer(proxyFace);
            out.integer(sourceFace);
            out.endLine();
        }
    }

    void writeFrame()
    {
        out.keyword("-axis");
        for (const Vertex* point : { &shape.axisOrigin(), &shape.axisX(), &shape.axisY(), &shape.axisZ() })
            out.point(*point);
        out.endLine();
        const MirrorPlane& plane = shape.mirrorPlane();
        out.keyword("-mirp");
        out.point(plane.point);
        out.point(plane.planeNormal);
        out.endLine();
    }

    void writeState()
    {
        // Apart from the level and mirror type, these are bare keywords, and a line appears only
        // when the state applies. A visible, unlocked, textured shape at level 0 with no normals
        // shown, symmetry or mirror instance adds nothing here.
        if (shape.isHidden())
            out.line("-shid");
        if (shape.hasDisplayFlag(kShapeLocked))
            out.line("-shlok");
        if (!shape.showsTexture())
            out.line("-shidtex");
        if (shape.hasDisplayFlag(kShowNormals))
            out.line("-snorm");
        if (shape.currentLevel() != 0) {
            out.keyword("-subl");
            out.integer(shape.currentLevel());
            out.endLine();
        }
        if (shape.isSymmetryOn())
            out.line("-smir");
        // The instance serves only as the sign that mirroring is on; what is written is its type.
        if (shape.mirrorInstance) {
            out.keyword("-simir");
            out.integer(shape.mirrorType);
            out.endLine();
        }
    }

    TextSceneOutput& out;
    Shape& shape;
    const Array<Material*>& materials;
    // Decides the opening keyword, how vertex positions are converted and whether a source link is
    // written.
    const bool proxy;
};

} // namespace

void writeShapeBlock(TextSceneOutput& out, Shape& shape, const Array<Material*>& materials)
{
    // Must come before the writer runs, since it writes index words as it finds them. This is also
    // why the shape is not const.
    shape.renumberElements();
    ShapeBlockWriter(out, shape, materials).write();
}

void writeDisplacementBlock(TextSceneOutput& out, const Shape& shape)
{
    out.keyword("-Disp");
    out.integer(shape.key);
    out.endLine();
    // A reader builds the levels afresh, so vertices go by the number a
    // build gives them, whatever slot a patch put them in.
    const std::vector<std::vector<int>> creationOrder = shape.levelVerticesInCreationOrder();
    // Level 0 is the base mesh and has no entry, so level 1 is found at position 0 of the creation
    // order.
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const LevelView view = shape.levelView(level);
        const std::vector<int>& slots = creationOrder[size_t(level - 1)];
        // A negative slot stands for a created vertex without a place in the level, and is tested
        // first so that the view is never asked about it.
        auto displaced = [&view, &slots](size_t i) { return slots[i] >= 0 && view.holdsDisplacement(slots[i]); };
        int displacedCount = 0;
        for (size_t i = 0; i < slots.size(); ++i)
            displacedCount += displaced(i) ? 1 : 0;
        // With slots 4, -1, 2 and displacements on both real slots, level 1 writes 1 and 2, then 0
        // with the offset of slot 4, then 2 with the offset of slot 2. A level without
        // displacements still gets its line, with a count of 0.
        out.keyword("-disl");
        out.integer(level);
        out.integer(displacedCount);
        for (size_t i = 0; i < slots.size(); ++i) {
            if (!displaced(i))
                continue;
            out.integer(int(i));
            out.point(view.displacement(slots[i]));
        }
        out.endLine();
    }
    out.line("-endDisp");
}
