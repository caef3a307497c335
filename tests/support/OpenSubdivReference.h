// Uniform Catmull-Clark levels computed by OpenSubdiv, the reference our own
// refinement is compared against. Compiled only where OpenSubdiv is installed
// (VANTO_HAVE_OPENSUBDIV is then defined).
//
// Rules: Catmark scheme, boundary edges sharpened with valence-2 boundary
// vertices kept smooth along the boundary (VTX_BOUNDARY_EDGE_ONLY), creased
// edges infinitely sharp. Each refined level orders its vertices as face
// points (one per parent face, in face order), edge points (OpenSubdiv's edge
// order), then vertex points (one per parent vertex, in vertex order).
#pragma once

#include "support/PlainMesh.h"

#include <opensubdiv/far/stencilTable.h>
#include <opensubdiv/far/topologyRefiner.h>

#include <memory>
#include <vector>

using ReferenceRefiner = OpenSubdiv::Far::TopologyRefiner;
// The float table as the factory builds it: the factory's StencilTable
// wrapper is a downcast of this, which the sanitizer rejects.
using ReferenceStencils = OpenSubdiv::Far::StencilTableReal<float>;

// The base mesh's topology and creases; null when an index lies outside the
// mesh, a face has fewer than 3 corners or OpenSubdiv rejects the topology.
std::unique_ptr<ReferenceRefiner> createReferenceRefiner(const PlainMesh& mesh);

// Builds the topology of levels 1..levels (the last one with its edges).
void refineReferenceUniformly(ReferenceRefiner& refiner, int levels);

// Interpolates `base` (x, y, z per base vertex) through every refined level
// into `refined`: level 1's vertices, then level 2's, and so on. `refined`
// holds 3 floats per vertex of levels 1..n (refiner.GetNumVerticesTotal()
// minus the base count).
void interpolateReferenceLevels(const ReferenceRefiner& refiner, const float* base, float* refined);

// Weights giving every vertex of levels 1..n from the base vertices, in the
// order interpolateReferenceLevels writes them.
std::unique_ptr<const ReferenceStencils> createReferenceStencils(const ReferenceRefiner& refiner);
void applyReferenceStencils(const ReferenceStencils& stencils, const float* base, float* refined);
// The rows of the table that read the base vertex, and those rows alone
// applied again: what moving that one vertex costs the peer at the least.
std::vector<int> referenceRowsReading(const ReferenceStencils& stencils, int baseVertex);
void applyReferenceStencilRows(
    const ReferenceStencils& stencils, const std::vector<int>& rows, const float* base, float* refined);

// Level `level` (1 or more) of `mesh`: positions, quads and the edges that
// stay infinitely sharp (boundary edges excluded). Empty when the mesh is
// refused as above.
PlainMesh referenceLevel(const PlainMesh& mesh, int level);
