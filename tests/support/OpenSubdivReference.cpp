// Builds OpenSubdiv's uniform Catmull-Clark levels from a plain mesh.
#include "support/OpenSubdivReference.h"

#include <opensubdiv/far/primvarRefiner.h>
#include <opensubdiv/far/stencilTableFactory.h>
#include <opensubdiv/far/topologyDescriptor.h>
#include <opensubdiv/far/topologyRefinerFactory.h>

using namespace OpenSubdiv;

namespace {

// Float triples seen as OpenSubdiv primvars: the refiner and the stencils
// read through SourcePoints and accumulate into TargetPoints.
struct SourcePoint {
    const float* p;
};

struct TargetPoint {
    float* p;

    // Needed because AddWithWeight takes a SourcePoint: while filling a level, the refiner also
    // reads points it has already written there, such as face points that feed edge points.
    operator SourcePoint() const { return { p }; }
    void Clear() { p[0] = p[1] = p[2] = 0.0f; }
    void AddWithWeight(SourcePoint source, float weight)
    {
        p[0] += weight * source.p[0];
        p[1] += weight * source.p[1];
        p[2] += weight * source.p[2];
    }
};

struct SourceSpan {
    const float* data;
    SourcePoint operator[](int i) const { return { data + 3 * i }; }
};

struct TargetSpan {
    float* data;
    TargetPoint operator[](int i) const { return { data + 3 * i }; }
};

Sdc::Options catmarkOptions()
{
    Sdc::Options options;
    options.SetVtxBoundaryInterpolation(Sdc::Options::VTX_BOUNDARY_EDGE_ONLY);
    return options;
}

// OpenSubdiv trusts the indices it is given; an index past the vertices
// corrupts memory inside the library instead of failing.
bool indicesFit(const PlainMesh& mesh)
{
    // Summed so the face sizes can be checked against the index list: sizes 4 and 3 need exactly 7
    // entries in faceVertices.
    size_t corners = 0;
    for (int size : mesh.faceSizes) {
        if (size < 3)
            return false;
        corners += size_t(size);
    }
    // Creases are read as index pairs, so an odd count would leave an end without a partner.
    if (corners != mesh.faceVertices.size() || mesh.creasedEdges.size() % 2 != 0)
        return false;
    const auto inRange = [&](int index) { return index >= 0 && index < mesh.vertexCount(); };
    for (int index : mesh.faceVertices)
        if (!inRange(index))
            return false;
    for (int index : mesh.creasedEdges)
        if (!inRange(index))
            return false;
    return true;
}

} // namespace

std::unique_ptr<ReferenceRefiner> createReferenceRefiner(const PlainMesh& mesh)
{
    if (!indicesFit(mesh))
        return nullptr;
    const std::vector<float> sharpness(mesh.creasedEdges.size() / 2, Sdc::Crease::SHARPNESS_INFINITE);
    // The descriptor only borrows the arrays of mesh and sharpness. Both must outlive the Create
    // call below, which copies what it needs into the refiner.
    Far::TopologyDescriptor descriptor;
    descriptor.numVertices = mesh.vertexCount();
    descriptor.numFaces = mesh.faceCount();
    descriptor.numVertsPerFace = mesh.faceSizes.data();
    descriptor.vertIndicesPerFace = mesh.faceVertices.data();
    descriptor.numCreases = int(sharpness.size());
    descriptor.creaseVertexIndexPairs = mesh.creasedEdges.data();
    descriptor.creaseWeights = sharpness.data();

    using Factory = Far::TopologyRefinerFactory<Far::TopologyDescriptor>;
    return std::unique_ptr<ReferenceRefiner>(
        Factory::Create(descriptor, Factory::Options(Sdc::SCHEME_CATMARK, catmarkOptions())));
}

void refineReferenceUniformly(ReferenceRefiner& refiner, int levels)
{
    ReferenceRefiner::UniformOptions options(levels);
    // Without this OpenSubdiv numbers the vertex points first, and refined positions would no
    // longer line up with the order the header promises.
    options.orderVerticesFromFacesFirst = true;
    // By default the last level keeps little more than its face corners; referenceLevel also asks
    // that level for its edges and their sharpness.
    options.fullTopologyInLastLevel = true;
    refiner.RefineUniform(options);
}

void interpolateReferenceLevels(const ReferenceRefiner& refiner, const float* base, float* refined)
{
    const Far::PrimvarRefiner primvars(refiner);
    SourceSpan source{ base };
    // Each level is computed from the one before, so source moves to the level just written before
    // refined advances past it. A cube's level 1 has 6 + 12 + 8 = 26 vertices, so level 2 starts
    // at float 78. The base level itself is not written.
    for (int level = 1; level <= refiner.GetMaxLevel(); ++level) {
        TargetSpan target{ refined };
        primvars.Interpolate(level, source, target);
        source.data = refined;
        refined += 3 * refiner.GetLevel(level).GetNumVertices();
    }
}

std::unique_ptr<const ReferenceStencils> createReferenceStencils(const ReferenceRefiner& refiner)
{
    using Factory = Far::StencilTableFactoryReal<float>;
    Factory::Options options;
    // Gives rows for levels 1 to n instead of the last level alone, matching the layout of
    // interpolateReferenceLevels.
    options.generateIntermediateLevels = true;
    // The offsets locate a row's first weight; referenceRowsReading and the single-row updates in
    // applyReferenceStencilRows depend on them.
    options.generateOffsets = true;
    options.maxLevel = refiner.GetMaxLevel();
    return std::unique_ptr<const ReferenceStencils>(Factory::Create(refiner, options));
}

void applyReferenceStencils(const ReferenceStencils& stencils, const float* base, float* refined)
{
    TargetSpan target{ refined };
    stencils.UpdateValues(SourceSpan{ base }, target);
}

std::vector<int> referenceRowsReading(const ReferenceStencils& stencils, int baseVertex)
{
    std::vector<int> rows;
    const std::vector<int>& sizes = stencils.GetSizes();
    const std::vector<Far::Index>& offsets = stencils.GetOffsets();
    const std::vector<Far::Index>& sources = stencils.GetControlIndices();
    // A row's entries are the sizes[row] indices from offsets[row] on: offset 16 and size 4 cover
    // entries 16 to 19. Rows come out ascending, each once.
    for (int row = 0; row < int(sizes.size()); ++row)
        for (int k = offsets[size_t(row)]; k < offsets[size_t(row)] + sizes[size_t(row)]; ++k)
            if (sources[size_t(k)] == baseVertex) {
                rows.push_back(row);
                break;
            }
    return rows;
}

// Here refined is the start of the whole buffer, not of the first listed row. Rows left out keep
// their values, so a full application should have filled it before.
void applyReferenceStencilRows(
    const ReferenceStencils& stencils, const std::vector<int>& rows, const float* base, float* refined)
{
    TargetSpan target{ refined };
    for (int row : rows)
        stencils.UpdateValues(SourceSpan{ base }, target, row, row + 1);
}

PlainMesh referenceLevel(const PlainMesh& mesh, int level)
{
    PlainMesh result;
    std::unique_ptr<ReferenceRefiner> refiner = createReferenceRefiner(mesh);
    if (!refiner || level < 1)
        return result;
    refineReferenceUniformly(*refiner, level);

    // The total counts the base level too, which is not stored. A cube refined twice has 8 + 26 +
    // 98 vertices, so 124 remain, or 372 floats.
    std::vector<float> refined(3 * size_t(refiner->GetNumVerticesTotal() - mesh.vertexCount()));
    interpolateReferenceLevels(*refiner, mesh.positions.data(), refined.data());
    const Far::TopologyLevel& top = refiner->GetLevel(level);
    // The requested level is the last one refined, so its points are the tail of the buffer.
    result.positions.assign(refined.end() - 3 * top.GetNumVertices(), refined.end());

    for (int face = 0; face < top.GetNumFaces(); ++face) {
        const Far::ConstIndexArray corners = top.GetFaceVertices(face);
        result.faceSizes.push_back(corners.size());
        result.faceVertices.insert(result.faceVertices.end(), corners.begin(), corners.end());
    }
    for (int edge = 0; edge < top.GetNumEdges(); ++edge) {
        // Boundary edges are infinitely sharp as well under the chosen boundary rule, so sharpness
        // alone would list them as creases.
        if (top.IsEdgeBoundary(edge) || !top.IsEdgeInfSharp(edge))
            continue;
        const Far::ConstIndexArray ends = top.GetEdgeVertices(edge);
        result.addCrease(ends[0], ends[1]);
    }
    return result;
}
