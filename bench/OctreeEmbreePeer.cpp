// Embree 3 on the octree bench's grid, in the same program run: the peer our
// build and ray figures are measured against, warm and in a fresh process. One thread, the grid's quads
// split into the same fans of two triangles, one rtcIntersect1 per ray
// limited to the ray's length. The peer is given what a program built on
// Embree keeps: flat arrays of positions, triangle corner indices, the face
// of each triangle and per-vertex normals, made once before any timing.
// Its build shares those arrays; ours gathers the corners from the shape's
// faces and vertices inside its timing, as the program builds it. Rays run
// bare (argument 0) and (argument 1) with what a bake does with a hit and
// our query does too: the face found and its vertex normals interpolated
// at the hit, read from the flat arrays. Built only where Embree is installed.
#include "OctreeBenchScene.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <limits>
#include <vector>

using namespace octree_bench;

namespace {

RTCDevice singleThreadDevice()
{
    static RTCDevice device = rtcNewDevice("threads=1");
    return device;
}

struct FlatMesh {
    std::vector<float> positions;
    std::vector<float> normals;
    std::vector<unsigned> corners;
    std::vector<int> faceOfTriangle;
};

const FlatMesh& flatBenchMesh()
{
    static FlatMesh* flat = [] {
        auto* made = new FlatMesh;
        InnerShape& mesh = benchMesh();
        for (int i = 0; i < mesh.vertices.count; ++i) {
            Vertex& vertex = *mesh.vertices[i];
            vertex.index = i;
            made->positions.insert(made->positions.end(), { vertex.x, vertex.y, vertex.z });
            made->normals.insert(made->normals.end(), { vertex.normal[0], vertex.normal[1], vertex.normal[2] });
        }
        // Embree reads positions 16 bytes at a time: the last one needs a float of padding.
        made->positions.push_back(0);
        for (int f = 0; f < mesh.faces.count; ++f) {
            const Array<FaceCorner>& loop = mesh.faces[f]->corners;
            for (int k = 1; k + 1 < loop.count; ++k) {
                for (int corner : { 0, k, k + 1 })
                    made->corners.push_back(unsigned(loop[corner].vertex->index));
                made->faceOfTriangle.push_back(f);
            }
        }
        return made;
    }();
    return *flat;
}

RTCScene buildEmbreeScene(const FlatMesh& flat)
{
    RTCDevice device = singleThreadDevice();
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, flat.positions.data(), 0,
        3 * sizeof(float), (flat.positions.size() - 1) / 3);
    rtcSetSharedGeometryBuffer(geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, flat.corners.data(), 0,
        3 * sizeof(unsigned), flat.corners.size() / 3);
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    return scene;
}

void BM_EmbreeBuildFromFlatArrays(benchmark::State& state)
{
    const FlatMesh& flat = flatBenchMesh();
    for (auto _ : state) {
        RTCScene scene = buildEmbreeScene(flat);
        benchmark::DoNotOptimize(scene);
        rtcReleaseScene(scene);
    }
}

void BM_EmbreeRays(benchmark::State& state)
{
    const bool withNormals = state.range(0) != 0;
    const FlatMesh& flat = flatBenchMesh();
    RTCScene scene = buildEmbreeScene(flat);
    const std::vector<BenchRay>& rays = benchRays();
    RTCIntersectContext context;
    rtcInitIntersectContext(&context);
    int hits = 0;
    for (auto _ : state) {
        for (const BenchRay& ray : rays) {
            const Point3D direction = unitDirection(ray);
            RTCRayHit query {};
            query.ray.org_x = ray.from.x;
            query.ray.org_y = ray.from.y;
            query.ray.org_z = ray.from.z;
            query.ray.dir_x = direction.x;
            query.ray.dir_y = direction.y;
            query.ray.dir_z = direction.z;
            query.ray.tnear = 0;
            query.ray.tfar = ray.from.distanceTo(ray.to);
            query.ray.mask = std::numeric_limits<unsigned>::max();
            query.hit.geomID = RTC_INVALID_GEOMETRY_ID;
            rtcIntersect1(scene, &context, &query);
            if (query.hit.geomID == RTC_INVALID_GEOMETRY_ID)
                continue;
            ++hits;
            if (!withNormals)
                continue;
            const unsigned* corner = &flat.corners[3 * size_t(query.hit.primID)];
            const float u = query.hit.u;
            const float v = query.hit.v;
            float normal[3];
            for (int axis = 0; axis < 3; ++axis) {
                const float na = flat.normals[3 * corner[0] + axis];
                const float nb = flat.normals[3 * corner[1] + axis];
                const float nc = flat.normals[3 * corner[2] + axis];
                normal[axis] = na + (nb - na) * u + (nc - na) * v;
            }
            benchmark::DoNotOptimize(flat.faceOfTriangle[query.hit.primID]);
            benchmark::DoNotOptimize(normal);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
    state.counters["hitRate"] = double(hits) / double(state.iterations() * rays.size());
    rtcReleaseScene(scene);
}

} // namespace

cold_process::ColdWork octree_bench::preparedEmbreeBuild()
{
    const FlatMesh& flat = flatBenchMesh();
    singleThreadDevice();
    return [&flat] {
        // Released with the process, outside the timing.
        RTCScene scene = buildEmbreeScene(flat);
        return int(flat.faceOfTriangle.size() / 2) + (scene ? 0 : -1);
    };
}

BENCHMARK(BM_EmbreeBuildFromFlatArrays)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmbreeRays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
