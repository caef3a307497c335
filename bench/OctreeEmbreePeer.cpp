// Embree 3 on the octree bench's grid, in the same program run: the peer our
// build and ray figures are measured against. One thread, the grid's quads
// split into the same fans of two triangles, one rtcIntersect1 per ray
// limited to the ray's length: bare (argument 0), and then (argument 1)
// with what a bake does with a hit and our query does too, the face's
// vertex normals interpolated at the hit. Built only where Embree is installed.
#include "OctreeBenchScene.h"

#include <benchmark/benchmark.h>
#include <embree3/rtcore.h>

#include <limits>
#include <vector>

namespace {

using namespace octree_bench;

RTCDevice singleThreadDevice()
{
    static RTCDevice device = rtcNewDevice("threads=1");
    return device;
}

// The face and fan corner of each triangle Embree numbers.
struct FanTriangle {
    const Face* face;
    int fanCorner;
};

RTCScene buildEmbreeScene(const InnerShape& mesh, std::vector<FanTriangle>* fans = nullptr)
{
    RTCDevice device = singleThreadDevice();
    RTCGeometry geometry = rtcNewGeometry(device, RTC_GEOMETRY_TYPE_TRIANGLE);
    auto* positions = static_cast<float*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_VERTEX, 0, RTC_FORMAT_FLOAT3, 3 * sizeof(float), size_t(mesh.vertices.count)));
    for (int i = 0; i < mesh.vertices.count; ++i) {
        Vertex& vertex = *mesh.vertices[i];
        vertex.index = i;
        positions[3 * i] = vertex.x;
        positions[3 * i + 1] = vertex.y;
        positions[3 * i + 2] = vertex.z;
    }
    int triangleCount = 0;
    for (const Face* face : mesh.faces)
        triangleCount += face->corners.count - 2;
    auto* indices = static_cast<unsigned*>(rtcSetNewGeometryBuffer(
        geometry, RTC_BUFFER_TYPE_INDEX, 0, RTC_FORMAT_UINT3, 3 * sizeof(unsigned), size_t(triangleCount)));
    int at = 0;
    for (const Face* face : mesh.faces) {
        for (int k = 1; k + 1 < face->corners.count; ++k) {
            indices[at++] = unsigned(face->corners[0].vertex->index);
            indices[at++] = unsigned(face->corners[k].vertex->index);
            indices[at++] = unsigned(face->corners[k + 1].vertex->index);
            if (fans)
                fans->push_back({face, k});
        }
    }
    rtcCommitGeometry(geometry);
    RTCScene scene = rtcNewScene(device);
    rtcAttachGeometry(scene, geometry);
    rtcReleaseGeometry(geometry);
    rtcCommitScene(scene);
    return scene;
}

void BM_EmbreeBuild(benchmark::State& state)
{
    InnerShape& mesh = benchMesh();
    for (auto _ : state) {
        RTCScene scene = buildEmbreeScene(mesh);
        benchmark::DoNotOptimize(scene);
        rtcReleaseScene(scene);
    }
}

void BM_EmbreeRays(benchmark::State& state)
{
    const bool withNormals = state.range(0) != 0;
    std::vector<FanTriangle> fans;
    RTCScene scene = buildEmbreeScene(benchMesh(), &fans);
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
            const FanTriangle& fan = fans[query.hit.primID];
            const Array<FaceCorner>& corners = fan.face->corners;
            const Point3D na = corners[0].vertex->normalVector();
            const Point3D nb = corners[fan.fanCorner].vertex->normalVector();
            const Point3D nc = corners[fan.fanCorner + 1].vertex->normalVector();
            const Point3D normal
                = na.plus(nb.minus(na).scaled(query.hit.u)).plus(nc.minus(na).scaled(query.hit.v));
            benchmark::DoNotOptimize(normal.x);
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(rays.size()));
    state.counters["hitRate"] = double(hits) / double(state.iterations() * rays.size());
    rtcReleaseScene(scene);
}

} // namespace

BENCHMARK(BM_EmbreeBuild)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EmbreeRays)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
