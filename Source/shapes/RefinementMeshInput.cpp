// Gathering a level of mesh objects as a refinement step's input: every
// element is read once, through scattered objects, with those further on
// fetched ahead so that the misses overlap. (The prefetches stay in these
// loops: in a helper of their own the compiler takes them for a call
// without effect and drops it.)
#include "shapes/RefinementInput.h"

#include "core/InnerShape.h"
#include "shapes/MappedTables.h"

namespace refinement {
namespace {

using namespace mapped_tables;

constexpr int kPrefetchDistance = 8;
constexpr int kCornersPerLine = 64 / sizeof(FaceCorner);

class MeshGathering {
public:
    MeshGathering(InnerShape& mesh, bool inputIsPart, bool checkInput, Input& input)
        : in(mesh)
        , input(input)
        , inputIsPart(inputIsPart)
        , checkInput(checkInput)
    {
        // Only a whole level 0 can hold holes.
        input.ownEdgeFaces = inputIsPart || (checkInput && anyFaceHasHoles(mesh));
        input.edgeObjects = &mesh.edges;
    }

    bool run()
    {
        return (!input.ownEdgeFaces || gatherOwnEdgeFaces()) && gatherVertices() && gatherEdges() && gatherFaces();
    }

private:
    static bool anyFaceHasHoles(const InnerShape& mesh)
    {
        for (const Face* face : mesh.faces)
            if (!face->holes.isEmpty())
                return true;
        return false;
    }

    static bool isNumbered(const Array<Edge*>& edges, const Edge* edge)
    {
        return edge->number >= 0 && edge->number < edges.count && edges[edge->number] == edge;
    }

    // A part of a larger mesh shares its edges with faces outside it, whose
    // numbers mean nothing here, and refinement ignores holes, so an edge a
    // face holds on a hole does not border that face's children: the faces
    // of each edge are gathered from the outer loops' own corners instead,
    // in face order. False for a corner edge the input does not list.
    bool gatherOwnEdgeFaces()
    {
        for (int i = 0; i < in.edges.count; ++i)
            in.edges[i]->number = i;
        Array<int>& start = input.ownFaceStart;
        zeroMapped(start, in.edges.count + 1);
        for (const Face* face : in.faces) {
            for (const FaceCorner& corner : face->corners) {
                if (checkInput && !(corner.edge && isNumbered(in.edges, corner.edge)))
                    return false;
                ++start[corner.edge->number + 1];
            }
        }
        for (int i = 0; i < in.edges.count; ++i)
            start[i + 1] += start[i];
        sizeMapped(input.ownFaces, start[in.edges.count]);
        Array<int> filled(start);
        for (int f = 0; f < in.faces.count; ++f)
            for (const FaceCorner& corner : in.faces[f]->corners)
                input.ownFaces[filled[corner.edge->number]++] = f;
        return true;
    }

    bool gatherVertices()
    {
        const int count = in.vertices.count;
        sizeMapped(input.ownPositions, count);
        input.positions = input.ownPositions.items;
        for (int i = 0; i < count; ++i) {
            if (i + kPrefetchDistance < count)
                __builtin_prefetch(&in.vertices[i + kPrefetchDistance]->x, 1);
            Vertex* vertex = in.vertices[i];
            vertex->clearFlag(kBorder);
            vertex->clearFlag(kCrease);
            vertex->number = i;
            input.ownPositions[i] = LevelPoint { vertex->x, vertex->y, vertex->z };
        }
        input.beginVertices(count);
        return true;
    }

    bool gatherEdges()
    {
        const int count = in.edges.count;
        input.beginEdges(count);
        Vertex* const* vertices = in.vertices.items;
        auto marked = [vertices](int vertex, VertexMark mark) {
            vertices[vertex]->setFlag(mark == VertexMark::Border ? kBorder : kCrease);
        };
        for (int i = 0; i < count; ++i) {
            if (i + kPrefetchDistance < count) {
                const Edge* ahead = in.edges[i + kPrefetchDistance];
                __builtin_prefetch(&ahead->vertex1->number);
                __builtin_prefetch(&ahead->vertex2->number);
            }
            Edge* edge = in.edges[i];
            edge->number = i;
            if (checkInput && !(isListed(in.vertices, edge->vertex1) && isListed(in.vertices, edge->vertex2)))
                return false;
            const bool border = input.faceCountOf(i) <= 1;
            // A whole input's edge keeps the bit of its own face list: an
            // edge a face holds on a hole is a border of the level alone.
            edge->setFlag(kBorder, inputIsPart ? border : edge->faces.count <= 1);
            input.addEdge(
                i, EdgeRef { edge->vertex1->number, edge->vertex2->number, border, edge->hasFlag(kCrease) }, marked);
        }
        return true;
    }

    bool gatherFaces()
    {
        const int count = in.faces.count;
        input.beginFaces(count, cornerCountOfInput());
        for (int i = 0; i < count; ++i) {
            if (i + 3 * kPrefetchDistance < count)
                __builtin_prefetch(&in.faces[i + 3 * kPrefetchDistance]->corners, 1);
            if (i + 2 * kPrefetchDistance < count) {
                const Array<FaceCorner>& corners = in.faces[i + 2 * kPrefetchDistance]->corners;
                for (int k = 0; k < corners.count; k += kCornersPerLine)
                    __builtin_prefetch(&corners.items[k]);
            }
            if (i + kPrefetchDistance < count)
                for (const FaceCorner& corner : in.faces[i + kPrefetchDistance]->corners) {
                    __builtin_prefetch(&corner.vertex->number);
                    __builtin_prefetch(&corner.edge->number);
                }
            Face* face = in.faces[i];
            if (checkInput && !isFitToRefine(*face))
                return false;
            face->number = i;
            face->setFlag(kRefineMark);
            input.beginFace(i);
            const int n = face->corners.count;
            for (int k = 0; k < n; ++k) {
                const FaceCorner& corner = face->corners[k];
                const Vertex* next = face->corners[k + 1 < n ? k + 1 : 0].vertex;
                const Edge* edge = corner.edge;
                input.addCorner(CornerRef { corner.vertex->number, static_cast<unsigned>(edge->number),
                    edge->vertex1 == corner.vertex, edge->vertex1 == next });
            }
        }
        input.finish();
        return true;
    }

    // Whether the element is the one the list holds at its number (set
    // before it is asked).
    template <class Element> static bool isListed(const Array<Element*>& list, const Element* element)
    {
        return element && unsigned(element->number) < unsigned(list.count) && list.items[element->number] == element;
    }

    // Three corners or more, each with its edge, and every corner vertex and
    // edge, of the outer loop and of the holes, one the input lists: what
    // preparing level 0 would otherwise mend.
    bool isFitToRefine(const Face& face) const
    {
        auto fit = [this](const Array<FaceCorner>& corners) {
            for (const FaceCorner& corner : corners)
                if (!isListed(in.vertices, corner.vertex) || !isListed(in.edges, corner.edge))
                    return false;
            return true;
        };
        if (face.corners.count < 3 || !fit(face.corners))
            return false;
        for (const Face& hole : face.holes)
            if (!fit(hole.corners))
                return false;
        return true;
    }

    // A base mesh may hold any loops, and a corner table grown past its room
    // would double.
    int cornerCountOfInput() const
    {
        int total = 0;
        for (const Face* face : in.faces)
            total += face->corners.count;
        return total;
    }

    InnerShape& in;
    Input& input;
    const bool inputIsPart;
    const bool checkInput;
};

} // namespace

bool gatherFromMesh(InnerShape& mesh, bool inputIsPart, bool checkInput, Input& input)
{
    return MeshGathering(mesh, inputIsPart, checkInput, input).run();
}

} // namespace refinement
