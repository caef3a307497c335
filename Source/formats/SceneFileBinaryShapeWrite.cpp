// Writes a shape's SHAP chunk: display state, frame, symmetry, the whole
// base mesh in list order, the level shown and the displacement of every
// level.
#include "formats/SceneFileBinaryChunks.h"

#include "scene/Material.h"
#include "scene/TextureProxy.h"

namespace {

// The element's list position, or -1 when it is not the element listed
// there (a partner in another mesh, a material off the scene's list).
template <class Element> int listedIndex(const Array<Element*>& list, const Element* element)
{
    return element && list.isValidIndex(element->index) && list[element->index] == element ? element->index : -1;
}

void writePoint(ModelOutputStream& out, const Point3D& point)
{
    writeFloat(out, point.x);
    writeFloat(out, point.y);
    writeFloat(out, point.z);
}

void writeLoopVertices(ModelOutputStream& out, const Face& loop)
{
    writeInt(out, loop.corners.count);
    for (const FaceCorner& corner : loop.corners)
        writeInt(out, corner.vertex->index);
}

class ShapeChunkWriter {
public:
    ShapeChunkWriter(ModelOutputStream& stream, Shape& shapeToWrite, const Array<Material*>& sceneMaterials)
        : out(stream)
        , shape(shapeToWrite)
        , materials(sceneMaterials)
        , proxy(shapeToWrite.shapeKind() == TextureProxy::kKind)
    {
    }

    void write()
    {
        shape.renumberElements();
        const uint64_t chunk = beginChunk(out, proxy ? "TEXP" : "SHAP");
        writeObjectState(out, shape);
        const uint64_t name = beginChunk(out, "SNAM");
        writeWideString(out, shape.name.c_str());
        endChunk(out, name);
        writeMirrorPlane();
        writeInstanceMirror();
        writeVertices();
        writeEdges();
        writeFaces();
        writeFaceMaterials();
        if (proxy)
            writeProxyLinkChunks(out, static_cast<const TextureProxy&>(shape));
        // Readers that do not know the chunk skip it and open the shape at
        // its last displaced level, as they always did.
        if (!proxy && shape.currentLevel() > 0)
            writeShownLevel();
        if (shape.hasDisplacement())
            writeDisplacement();
        endChunk(out, chunk);
    }

private:
    void writeMirrorPlane()
    {
        const MirrorPlane& plane = shape.mirrorPlane();
        const uint64_t chunk = beginChunk(out, "MIRP");
        writePoint(out, plane.point);
        writePoint(out, plane.planeNormal);
        writeInt(out, shape.isSymmetryOn() ? 1 : 0);
        endChunk(out, chunk);
    }

    void writeInstanceMirror()
    {
        const uint64_t chunk = beginChunk(out, "IMRP");
        writeInt(out, shape.mirrorType);
        writeInt(out, shape.mirrorInstance ? 1 : 0);
        endChunk(out, chunk);
    }

    void writeVertices()
    {
        const uint64_t chunk = beginChunk(out, "VRTS");
        // A proxy's positions are UVs, kept as points of the file's 10 x 10 UV layout.
        for (const Vertex* vertex : shape.vertices)
            writePoint(out, proxy ? uvToProxyPosition(*vertex) : Point3D(*vertex));
        endChunk(out, chunk);

        writeMirrorPairs("VMIR", shape.vertices);
    }

    // (element, partner) index pairs, in list order, of the elements whose
    // partner is listed too; an element on the mirror plane is its own partner.
    template <class Element> void writeMirrorPairs(const char* tag, const Array<Element*>& list)
    {
        const uint64_t chunk = beginChunk(out, tag);
        for (const Element* element : list) {
            const int partner = listedIndex(list, element->mirrorPartner);
            if (partner < 0)
                continue;
            writeInt(out, element->index);
            writeInt(out, partner);
        }
        endChunk(out, chunk);
    }

    void writeEdges()
    {
        uint64_t chunk = beginChunk(out, "EDGS");
        for (const Edge* edge : shape.edges) {
            writeInt(out, edge->vertex1->index);
            writeInt(out, edge->vertex2->index);
        }
        endChunk(out, chunk);
        writeFlaggedEdges("ECRS", kCrease);
        writeFlaggedEdges("TXSM", kSeam);
    }

    void writeFlaggedEdges(const char* tag, uint16_t flag)
    {
        const uint64_t chunk = beginChunk(out, tag);
        for (const Edge* edge : shape.edges)
            if (edge->hasFlag(flag))
                writeInt(out, edge->index);
        endChunk(out, chunk);
    }

    void writeFaces()
    {
        uint64_t chunk = beginChunk(out, "FACS");
        for (const Face* face : shape.faces)
            writeLoopVertices(out, *face);
        endChunk(out, chunk);

        // Holes of two corners or fewer are no holes; they are left out.
        chunk = beginChunk(out, "FAHS");
        for (const Face* face : shape.faces) {
            for (const Face& hole : face->holes) {
                if (hole.corners.count <= 2)
                    continue;
                writeInt(out, face->index);
                writeLoopVertices(out, hole);
            }
        }
        endChunk(out, chunk);

        // A proxy's UVs are its positions.
        if (!proxy) {
            chunk = beginChunk(out, "FTVS");
            for (const Face* face : shape.faces)
                writeFaceUvs(*face);
            endChunk(out, chunk);
        }

        writeMirrorPairs("FMIR", shape.faces);
    }

    void writeFaceUvs(const Face& face)
    {
        int total = face.corners.count;
        for (const Face& hole : face.holes)
            total += hole.corners.count;
        writeInt(out, face.index);
        writeInt(out, total);
        auto writeLoop = [this](const Face& loop) {
            for (const FaceCorner& corner : loop.corners) {
                writeFloat(out, corner.u);
                writeFloat(out, corner.v);
            }
        };
        writeLoop(face);
        for (const Face& hole : face.holes)
            writeLoop(hole);
    }

    // Material runs: a new run starts at every face whose material differs
    // from the face before.
    void writeFaceMaterials()
    {
        if (shape.faces.isEmpty())
            return;
        const uint64_t chunk = beginChunk(out, "FAMA");
        for (int i = 0; i < shape.faces.count; ++i) {
            const Material* material = shape.faces[i]->material;
            if (i > 0 && material == shape.faces[i - 1]->material)
                continue;
            writeInt(out, i);
            // The default material, and any the scene's list does not hold, is -1.
            writeInt(out, listedIndex(materials, material));
        }
        endChunk(out, chunk);
    }

    void writeShownLevel()
    {
        const uint64_t chunk = beginChunk(out, "SLEV");
        writeInt(out, shape.currentLevel());
        endChunk(out, chunk);
    }

    void writeDisplacement()
    {
        // A reader builds the levels afresh, so vertices go by the index a
        // build gives them, whatever slot a patch put them in.
        const std::vector<std::vector<int>> creationOrder = shape.levelVerticesInCreationOrder();
        const uint64_t chunk = beginChunk(out, "DISP");
        for (int level = 1; level <= shape.topLevel(); ++level) {
            const uint64_t entries = beginChunk(out, "DISL");
            writeInt(out, level);
            const LevelView view = shape.levelView(level);
            const std::vector<int>& slots = creationOrder[size_t(level - 1)];
            for (size_t i = 0; i < slots.size(); ++i) {
                if (slots[i] < 0 || !view.holdsDisplacement(slots[i]))
                    continue;
                const Point3D vector = view.displacement(slots[i]);
                writeInt(out, int(i));
                writeFloat(out, vector.x);
                writeFloat(out, vector.y);
                writeFloat(out, vector.z);
            }
            endChunk(out, entries);
        }
        endChunk(out, chunk);
    }

    ModelOutputStream& out;
    Shape& shape;
    const Array<Material*>& materials;
    const bool proxy;
};

} // namespace

void writeObjectState(ModelOutputStream& out, const Shape& shape)
{
    uint64_t chunk = beginChunk(out, "DINF");
    writeInt(out, shape.shadingMode());
    writeInt(out, shape.hasDisplayFlag(kWireOverlay) ? 1 : 0);
    writeInt(out, shape.showsTexture() ? 1 : 0);
    writeInt(out, shape.hasDisplayFlag(kShowNormals) ? 1 : 0);
    writeInt(out, shape.isHidden() ? 1 : 0);
    endChunk(out, chunk);

    chunk = beginChunk(out, "PINF");
    writeInt(out, shape.hasDisplayFlag(kShapeLocked) ? 1 : 0);
    for (int i = 0; i < 7; ++i)
        writeInt(out, 0);
    endChunk(out, chunk);

    chunk = beginChunk(out, "AXIS");
    for (const Vertex* point : { &shape.axisOrigin(), &shape.axisX(), &shape.axisY(), &shape.axisZ() })
        writePoint(out, *point);
    endChunk(out, chunk);
}

void writeShapeChunk(ModelOutputStream& out, Shape& shape, const Array<Material*>& materials)
{
    ShapeChunkWriter(out, shape, materials).write();
}
