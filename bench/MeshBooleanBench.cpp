// The mesh boolean on two overlapping spheres of about 100,000 faces each:
// the second minus the first, the case the boolean commands run most.
#include "core/InnerShape.h"
#include "core/MeshBoolean.h"
#include "scene/Primitives.h"

#include <benchmark/benchmark.h>

namespace {

// 400 sections by 252 height sections: 100,000 quads and 800 triangles.
Shape* benchSphere(float x, float y, float z)
{
    Shape* sphere = new Sphere(SphereOptions{1, 400, 252});
    for (Vertex* vertex : sphere->vertices)
        vertex->setCoordinates(vertex->x + x, vertex->y + y, vertex->z + z);
    sphere->updateNormals(true, false, -1);
    return sphere;
}

void BM_MeshBooleanSphereDifference(benchmark::State& state)
{
    static Shape* first = benchSphere(0, 0, 0);
    static Shape* second = benchSphere(0.5f, 0.3f, 0.2f);
    int faces = 0;
    for (auto _ : state) {
        InnerShape* result = meshBoolean(*first, *second, kBooleanSubtract);
        faces = result ? result->faces.count : -1;
        if (result)
            result->recycle();
    }
    state.counters["inputFaces"] = first->faces.count;
    state.counters["resultFaces"] = faces;
}

} // namespace

BENCHMARK(BM_MeshBooleanSphereDifference)->Unit(benchmark::kMillisecond)->Iterations(3);
