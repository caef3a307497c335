// The scene the octree bench and its Embree peer share: a wavy 1000 x 1000
// quad grid (a million faces) and 1000 slightly slanted rays from above it
// to below it, the same every run.
#pragma once

#include "BenchGrid.h"
#include "ColdProcess.h"

#include <cmath>
#include <random>
#include <vector>

namespace octree_bench {

constexpr int kSide = 1000;

inline InnerShape& benchMesh()
{
    static InnerShape* mesh = [] {
        auto* built = ObjectPool<InnerShape>::create();
        addGrid(*built, kSide);
        for (Vertex* vertex : built->vertices)
            vertex->z = 3 * std::sin(vertex->x * 0.05f) * std::cos(vertex->y * 0.07f);
        built->updateNormals(true, false, kShadeSmooth);
        return built;
    }();
    return *mesh;
}

struct BenchRay {
    Vertex from;
    Vertex to;
};

inline const std::vector<BenchRay>& benchRays()
{
    static std::vector<BenchRay>* rays = [] {
        auto* made = new std::vector<BenchRay>(1000);
        std::mt19937 random(42);
        std::uniform_real_distribution<float> at(0, float(kSide));
        std::uniform_real_distribution<float> lean(-2, 2);
        for (BenchRay& ray : *made) {
            const float x = at(random);
            const float y = at(random);
            ray.from.setCoordinates(x, y, 10);
            ray.to.setCoordinates(x + lean(random), y + lean(random), -10);
        }
        return made;
    }();
    return *rays;
}

inline Point3D unitDirection(const BenchRay& ray)
{
    return Point3D(ray.to.x - ray.from.x, ray.to.y - ray.from.y, ray.to.z - ray.from.z).normalized();
}

// Embree's build from the flat arrays, made before it is answered
// (OctreeEmbreePeer.cpp, only where Embree is installed).
cold_process::ColdWork preparedEmbreeBuild();

} // namespace octree_bench
