// Drawing a mesh of about a million faces in each shading mode, in a GLUT
// window of its own (run under xvfb-run; a software rasteriser gives
// relative figures only). Each iteration ends with glFinish so that the
// rasterising is timed along with the calls.
#include "core/CoreSettings.h"
#include "core/Face.h"
#include "core/InnerShape.h"
#include "core/ObjectPool.h"
#include "scene/Material.h"
#include "BenchGLWindow.h"

#include <GL/gl.h>
#include <benchmark/benchmark.h>

namespace {

constexpr int kSide = 1000; // kSide x kSide quads

// A million faces on a grid: kSide x kSide quad cells, the four faces of each
// 2 x 2 block consecutive with corner 2 on the block's outer corner (the
// order a subdivision step leaves them in); or kSide x kSide / 2 cells split
// into two triangles each.
InnerShape* buildGrid(bool triangles)
{
    InnerShape* mesh = new InnerShape;
    const int n = kSide + 1;
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            Vertex* v = ObjectPool<Vertex>::create(static_cast<float>(x), static_cast<float>(y), 0.0f);
            v->setNormal(Point3D(0, 0, 1));
            mesh->addVertex(v);
        }
    auto at = [&](int x, int y) { return mesh->vertices[y * n + x]; };
    const int rows = triangles ? kSide / 2 : kSide;
    for (int by = 0; by < rows; by += 2)
        for (int bx = 0; bx < kSide; bx += 2) {
            if (triangles) {
                for (int y = by; y < by + 2; ++y)
                    for (int x = bx; x < bx + 2; ++x) {
                        mesh->addFace(ObjectPool<Face>::create(at(x, y), at(x + 1, y), at(x + 1, y + 1)));
                        mesh->addFace(ObjectPool<Face>::create(at(x, y), at(x + 1, y + 1), at(x, y + 1)));
                    }
                continue;
            }
            // Children of the block quad (bx, by) - (bx + 2, by + 2), corner 2 outermost.
            const int cx = bx + 1, cy = by + 1;
            const int px[4] = { bx, bx + 2, bx + 2, bx };
            const int py[4] = { by, by, by + 2, by + 2 };
            for (int k = 0; k < 4; ++k) {
                const int prev = (k + 3) % 4, next = (k + 1) % 4;
                Vertex* before = at((px[prev] + px[k]) / 2, (py[prev] + py[k]) / 2);
                Vertex* after = at((px[k] + px[next]) / 2, (py[k] + py[next]) / 2);
                mesh->addFace(ObjectPool<Face>::create(at(cx, cy), before, at(px[k], py[k]), after));
            }
        }
    mesh->buildEdgesFromFaces();
    for (Face* face : mesh->faces)
        face->updateNormal();
    mesh->setShowsTexture(false);
    return mesh;
}

InnerShape& quadGrid()
{
    static InnerShape* mesh = buildGrid(false);
    return *mesh;
}

InnerShape& triangleGrid()
{
    static InnerShape* mesh = buildGrid(true);
    return *mesh;
}

template <class Draw> void timeDraw(benchmark::State& state, InnerShape& mesh, Draw draw)
{
    makeBenchWindow("MeshDrawBench", kSide);
    for (auto _ : state) {
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        draw(mesh);
        glFinish();
    }
    state.SetItemsProcessed(state.iterations() * mesh.faces.count);
}

const unsigned char kPickColour[3] = { 1, 2, 3 };

void BM_QuadsFacesFlatMaterial(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) { m.drawFacesFlatMaterial(); });
}
void BM_QuadsFacesSmooth(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) { m.drawFacesSmooth(); });
}
void BM_QuadsFacesSmoothBlended(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) { m.drawFacesSmoothBlended(); });
}
void BM_QuadsGhosted(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) {
        glEnable(GL_POLYGON_STIPPLE);
        m.drawFacesSmooth();
        glDisable(GL_POLYGON_STIPPLE);
    });
}
void BM_QuadsWireframe(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) { m.drawEdges(); });
}
void BM_QuadsVertices(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) { m.drawVertices(); });
}
void BM_QuadsFacesInColor(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) { m.drawFacesInColor(kPickColour); });
}
void BM_TrianglesFacesFlatMaterial(benchmark::State& s)
{
    timeDraw(s, triangleGrid(), [](InnerShape& m) { m.drawFacesFlatMaterial(); });
}
void BM_TrianglesFacesSmooth(benchmark::State& s)
{
    timeDraw(s, triangleGrid(), [](InnerShape& m) { m.drawFacesSmooth(); });
}
void BM_QuadsTessellatedFlat(benchmark::State& s)
{
    timeDraw(s, quadGrid(), [](InnerShape& m) {
        coreSettings().triangulateQuads = true;
        m.drawFacesFlatMaterial();
        coreSettings().triangulateQuads = false;
    });
}

} // namespace

BENCHMARK(BM_QuadsFacesFlatMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsFacesSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsFacesSmoothBlended)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsGhosted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsWireframe)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsVertices)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsFacesInColor)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrianglesFacesFlatMaterial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TrianglesFacesSmooth)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuadsTessellatedFlat)->Unit(benchmark::kMillisecond);
