// Reads a "-Shape" or "-Texshape" block into a new shape or UV proxy. Every
// number is checked against its list, so a damaged block builds a smaller
// shape, never a broken one.
#include "formats/SceneFileTextBlocks.h"

#include "core/CoreSettings.h"
#include "core/ObjectPool.h"
#include "core/ShapeKind.h"
#include "scene/Material.h"
#include "scene/TextureProxy.h"

namespace {

// The corners of one "-face" or "-hole" line that name a vertex and an edge.
struct Loop {
    Array<Vertex*> vertices;
    Array<Point3D> uvs;
};

class ShapeBlockReader {
public:
    ShapeBlockReader(TextSceneReading& state, Shape& newShape, bool isProxy)
        : reading(state)
        , in(state.in)
        , shape(newShape)
        , proxy(isProxy)
    {
    }

    void read()
    {
        reading.readBlock("-endShape", [this](const String& word) { return readWord(word); });
        finish();
    }

private:
    bool readWord(const String& word)
    {
        if (isKeyword(word, "-vert"))
            return readVertex();
        if (isKeyword(word, "-edge"))
            return readEdge();
        if (isKeyword(word, "-face"))
            return readFace();
        if (isKeyword(word, "-hole"))
            return readHole();
        if (isKeyword(word, "-setmat"))
            return readMaterial();
        if (isKeyword(word, "-mvrt"))
            return readVertexPartner();
        if (isKeyword(word, "-mfac"))
            return readFacePartner();
        if (isKeyword(word, "-fhid"))
            return hideLastFace();
        if (isKeyword(word, "-creas"))
            return readFlagged(fileEdges, kCrease);
        if (isKeyword(word, "-tseam"))
            return readSeams();
        if (isKeyword(word, "-psubf"))
            return readPartial(fileFaces);
        if (isKeyword(word, "-psube"))
            return readPartial(fileEdges);
        if (isKeyword(word, "-snam")) {
            shape.name = readQuotedString(in);
            return true;
        }
        if (isKeyword(word, "-texp"))
            return readProxySource();
        if (isKeyword(word, "-texf"))
            return readProxyPair();
        if (isKeyword(word, "-axis"))
            return readFrame();
        if (isKeyword(word, "-mirp"))
            return readMirrorPlane();
        if (isKeyword(word, "-shad"))
            return readShading();
        if (isKeyword(word, "-shadw"))
            return readWireOverlay();
        if (isKeyword(word, "-subl"))
            return readShownLevel();
        if (isKeyword(word, "-simir"))
            return readInstanceMirror();
        readSwitch(word);
        return true;
    }

    void readSwitch(const String& word)
    {
        if (isKeyword(word, "-snorm"))
            shape.setDisplayFlag(kShowNormals, true);
        else if (isKeyword(word, "-shidtex"))
            shape.setShowsTexture(false);
        else if (isKeyword(word, "-shid"))
            shape.setFlag(kHidden);
        else if (isKeyword(word, "-shlok"))
            shape.setDisplayFlag(kShapeLocked, true);
        else if (isKeyword(word, "-smir"))
            shape.setSymmetry(true);
    }

    template <class Element> Element* named(const Array<Element*>& list, int index)
    {
        Element* element = list.isValidIndex(index) ? list[index] : nullptr;
        if (!element)
            reading.note(TextSceneProblem::BadIndex);
        return element;
    }

    bool readVertex()
    {
        Point3D position;
        if (!in.point(position))
            return false;
        shape.addVertex(ObjectPool<Vertex>::create(position.x, position.y, position.z));
        return true;
    }

    // An edge between vertices the block does not hold is left out; its
    // number still stands, so later numbers name the edges they were meant for.
    bool readEdge()
    {
        int first = 0;
        int second = 0;
        if (!in.integer(first) || !in.integer(second))
            return false;
        Vertex* a = named(shape.vertices, first);
        Vertex* b = named(shape.vertices, second);
        Edge* edge = a && b ? ObjectPool<Edge>::create(a, b) : nullptr;
        if (edge)
            shape.addEdge(edge);
        fileEdges.append(edge);
        return true;
    }

    // Corners whose vertex or edge number names nothing are left out.
    bool readLoop(Loop& loop)
    {
        int count = 0;
        if (!in.integer(count))
            return false;
        loop.vertices.clear();
        loop.uvs.clear();
        for (int i = 0; i < count; ++i) {
            int vertex = 0;
            int edge = 0;
            float u = 0;
            float v = 0;
            if (!in.integer(vertex) || !in.integer(edge) || !in.real(u) || !in.real(v))
                return false;
            Vertex* corner = named(shape.vertices, vertex);
            if (!corner || !named(fileEdges, edge) || repeatsLast(loop, corner))
                continue;
            loop.vertices.append(corner);
            loop.uvs.append(Point3D(u, v, 0));
        }
        while (loop.vertices.count > 1 && repeatsLast(loop, loop.vertices[0])) {
            --loop.vertices.count;
            --loop.uvs.count;
        }
        return true;
    }

    // A corner on the vertex of the corner before it would need an edge
    // from the vertex to itself.
    bool repeatsLast(const Loop& loop, const Vertex* corner)
    {
        if (loop.vertices.isEmpty() || loop.vertices.last() != corner)
            return false;
        reading.note(TextSceneProblem::BadIndex);
        return true;
    }

    static void setUvs(Face& face, const Loop& loop)
    {
        for (int i = 0; i < face.corners.count; ++i) {
            face.corners[i].u = loop.uvs[i].x;
            face.corners[i].v = loop.uvs[i].y;
        }
    }

    // A face of fewer than three corners is dropped, and the holes that
    // follow it with it.
    bool readFace()
    {
        if (!readLoop(loop))
            return false;
        currentFace = nullptr;
        if (loop.vertices.count >= 3) {
            currentFace = ObjectPool<Face>::create(loop.vertices);
            setUvs(*currentFace, loop);
            currentFace->material = reading.currentMaterial;
            shape.addFace(currentFace);
        }
        fileFaces.append(currentFace);
        return true;
    }

    bool readHole()
    {
        if (!readLoop(loop))
            return false;
        if (currentFace && loop.vertices.count >= 3) {
            currentFace->holes.append(Face(loop.vertices));
            setUvs(*currentFace->holes.lastItem(), loop);
        }
        return true;
    }

    bool readMaterial()
    {
        int number = 0;
        if (!in.integer(number))
            return false;
        Material* material = reading.materials.isValidIndex(number) ? reading.materials[number] : nullptr;
        if (!material && number != -1)
            reading.note(TextSceneProblem::BadIndex);
        reading.currentMaterial = material && !standsForDefaultMaterial(*material) ? material : defaultMaterial();
        return true;
    }

    // A vertex that is its own partner lies on the mirror plane.
    bool readVertexPartner()
    {
        int first = 0;
        int second = 0;
        if (!in.integer(first) || !in.integer(second))
            return false;
        Vertex* vertex = named(shape.vertices, first);
        Vertex* partner = named(shape.vertices, second);
        if (vertex && partner) {
            shape.noteMirrorPartners();
            vertex->mirrorPartner = partner;
            if (vertex == partner)
                vertex->setFlag(kOnMirrorPlane);
        }
        return true;
    }

    bool readFacePartner()
    {
        int first = 0;
        int second = 0;
        if (!in.integer(first) || !in.integer(second))
            return false;
        Face* face = named(fileFaces, first);
        Face* partner = named(fileFaces, second);
        if (face && partner && face->corners.count == partner->corners.count) {
            shape.noteMirrorPartners();
            face->mirrorPartner = partner;
        }
        return true;
    }

    bool hideLastFace()
    {
        if (!shape.faces.isEmpty())
            shape.faces.last()->setFlag(kHidden);
        return true;
    }

    // A count, then that many numbers; answers through any whether one named an element.
    template <class Element> bool readFlagged(const Array<Element*>& list, uint16_t flag, bool* any = nullptr)
    {
        int count = 0;
        if (!in.integer(count))
            return false;
        for (int i = 0; i < count; ++i) {
            int number = 0;
            if (!in.integer(number))
                return false;
            if (Element* element = named(list, number)) {
                element->setFlag(flag);
                if (any)
                    *any = true;
            }
        }
        return true;
    }

    // A shape with seams shows them.
    bool readSeams()
    {
        bool any = false;
        const bool read = readFlagged(fileEdges, kSeam, &any);
        if (any)
            shape.setFlag(kSeam);
        return read;
    }

    template <class Element> bool readPartial(const Array<Element*>& list)
    {
        partial = true;
        return readFlagged(list, kRefineMark);
    }

    // A second "-texp" replaces what the first one said rather than mix the
    // faces of two sources.
    bool readProxySource()
    {
        int number = 0;
        if (!in.integer(number))
            return false;
        if (proxy) {
            link.sourceNumber = number;
            link.pairs.clear();
        }
        return true;
    }

    bool readProxyPair()
    {
        PendingProxyLink::Pair pair;
        if (!in.integer(pair.proxyFace) || !in.integer(pair.sourceFace))
            return false;
        if (proxy && link.sourceNumber >= 0)
            link.pairs.append(pair);
        return true;
    }

    bool readFrame()
    {
        Point3D origin, x, y, z;
        if (!in.point(origin) || !in.point(x) || !in.point(y) || !in.point(z))
            return false;
        x = x.normalized();
        y = y.normalized();
        z = z.normalized();
        shape.setAxisOrigin(origin);
        shape.axisFrame.xAxis.setCoordinates(x.x, x.y, x.z);
        shape.axisFrame.yAxis.setCoordinates(y.x, y.y, y.z);
        shape.axisFrame.zAxis.setCoordinates(z.x, z.y, z.z);
        return true;
    }

    bool readMirrorPlane()
    {
        Point3D point, normal;
        if (!in.point(point) || !in.point(normal))
            return false;
        MirrorPlane plane;
        plane.set(point, normal);
        shape.setMirrorPlane(plane);
        return true;
    }

    bool readShading()
    {
        int mode = 0;
        if (!in.integer(mode))
            return false;
        if (mode >= kShadeFlat && mode <= kShadeWireframe)
            shape.setShadingMode(mode);
        else
            reading.note(TextSceneProblem::BadIndex);
        return true;
    }

    bool readWireOverlay()
    {
        bool on = false;
        if (!in.flag(on))
            return false;
        shape.setDisplayFlag(kWireOverlay, on);
        return true;
    }

    // Levels are built once the whole file is known to fit; none beyond the
    // setting.
    bool readShownLevel()
    {
        if (!in.integer(shownLevel))
            return false;
        if (shownLevel > coreSettings().maxSubdivisionLevel) {
            reading.note(TextSceneProblem::LevelTooDeep);
            shownLevel = coreSettings().maxSubdivisionLevel;
        }
        return true;
    }

    // The mirror instance is made once the mesh it mirrors is whole.
    bool readInstanceMirror()
    {
        int type = 0;
        if (!in.integer(type))
            return false;
        if (type >= 0 && type <= 5)
            mirrorType = type;
        else
            reading.note(TextSceneProblem::BadIndex);
        return true;
    }

    void finish()
    {
        finishMesh();
        if (shape.vertices.isEmpty() && shape.edges.isEmpty() && shape.faces.isEmpty()) {
            shape.recycle();
            return;
        }
        takeNumber();
    }

    void finishMesh()
    {
        // Also without faces: loose edges take their border flags.
        if (!shape.faces.isEmpty() || !shape.edges.isEmpty())
            shape.buildEdgesFromFaces();
        shape.renewPositionsAndNormals();
        if (mirrorType >= 0)
            shape.setInstanceMirroring(true, mirrorType);
        if (shape.faces.isEmpty())
            shape.setShadingMode(kShadeWireframe);
    }

    // The object takes the next number; its proxy link and levels wait for
    // the whole file.
    void takeNumber()
    {
        if (proxy) {
            link.proxy = static_cast<TextureProxy*>(&shape);
            link.number = reading.objects.count;
            reading.proxyLinks.append(std::move(link));
        } else if (shownLevel > 0 && !partial) {
            // Partial marks describe a refinement the levels cannot rebuild;
            // such a shape shows its base mesh.
            reading.levelRequestOf(shape).shownLevel = shownLevel;
        }
        reading.objects.append(&shape);
    }

    TextSceneReading& reading;
    TextSceneInput& in;
    Shape& shape;
    const bool proxy;
    // Edges and faces by their number in the block; null where the file's
    // element was left out, so later numbers still name the right element.
    Array<Edge*> fileEdges;
    Array<Face*> fileFaces;
    Face* currentFace = nullptr;
    Loop loop;
    int shownLevel = 0;
    bool partial = false;
    int mirrorType = -1;
    PendingProxyLink link;
};

} // namespace

void readShapeBlock(TextSceneReading& reading, bool proxy)
{
    Shape* shape = proxy ? ObjectPool<TextureProxy>::create() : ObjectPool<Shape>::create();
    ShapeBlockReader(reading, *shape, proxy).read();
}
