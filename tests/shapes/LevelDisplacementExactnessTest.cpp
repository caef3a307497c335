// Seeded random sequences that paint and turn displacement on the levels of
// a creased sphere between moves, creases, topology edits, level steps and
// symmetric edits: after every step each level holds a rebuild's stencils,
// and the shown levels stand where levels built afresh over a copy of the
// base stand once they take the displacement a rebuild keeps.
#include "core/Matrix4.h"
#include "shapes/Shape.h"
#include "support/LevelRebuildMatch.h"
#include "support/MeshFixtures.h"
#include "support/TopologyEdits.h"

#include <gtest/gtest.h>

#include <random>
#include <sstream>
#include <string>
#include <unordered_map>
#include <vector>

using namespace level_rebuild_match;
using namespace mesh_fixtures;
using namespace topology_edits;

namespace {

// What a rebuild keeps of the displacement: for every base face, its corners
// as they were and the vector of each corner of its children on every level
// (zero for none); the face gives its vectors back only while it is in the
// base with the same corners in the same order.
struct FaceDisplacement {
    std::vector<const Vertex*> corners;
    std::vector<std::vector<Point3D>> levels;
};

using KeptDisplacement = std::unordered_map<const Face*, FaceDisplacement>;

KeptDisplacement displacementOf(const Shape& shape)
{
    KeptDisplacement kept;
    for (int i = 0; i < shape.faces.count; ++i) {
        FaceDisplacement& record = kept[shape.faces[i]];
        for (const FaceCorner& corner : shape.faces[i]->corners)
            record.corners.push_back(corner.vertex);
        for (int level = 1; level <= shape.topLevel(); ++level) {
            const LevelView view = shape.levelView(level);
            const LevelRun children = view.faceRunOf(i);
            std::vector<Point3D>& vectors = record.levels.emplace_back();
            for (int f = children.first; f < children.first + children.count; ++f)
                for (int k = 0; k < 4; ++k)
                    vectors.push_back(view.displacement(view.faceVertex(f, k)));
        }
    }
    return kept;
}

const FaceDisplacement* keptBy(const KeptDisplacement& kept, const Face* face)
{
    const auto found = kept.find(face);
    if (found == kept.end() || int(found->second.corners.size()) != face->corners.count)
        return nullptr;
    for (int k = 0; k < face->corners.count; ++k)
        if (found->second.corners[size_t(k)] != face->corners[k].vertex)
            return nullptr;
    return &found->second;
}

bool isZero(const Point3D& vector)
{
    return vector.x == 0 && vector.y == 0 && vector.z == 0;
}

// The kept vectors of shape's faces onto fresh, whose faces are copies of
// shape's in the same order, then every level of fresh evaluated again.
void giveKeptDisplacement(const KeptDisplacement& kept, const Shape& shape, Shape& fresh)
{
    for (int i = 0; i < shape.faces.count; ++i) {
        const FaceDisplacement* record = keptBy(kept, shape.faces[i]);
        if (!record)
            continue;
        for (int level = 1; level <= fresh.topLevel() && level <= int(record->levels.size()); ++level) {
            const LevelView view = fresh.levelView(level);
            const LevelRun children = view.faceRunOf(i);
            const std::vector<Point3D>& vectors = record->levels[size_t(level - 1)];
            for (int c = 0; c < 4 * children.count && c < int(vectors.size()); ++c)
                if (!isZero(vectors[size_t(c)]))
                    fresh.setLevelDisplacement(level, view.faceVertex(children.first + c / 4, c % 4), vectors[size_t(c)]);
        }
    }
    fresh.renewPositionsAndNormals();
}

std::string describe(const Point3D& p)
{
    std::ostringstream out;
    out << '(' << p.x << ' ' << p.y << ' ' << p.z << ')';
    return out.str();
}

// Empty when every level of shape holds the vectors the kept displacement
// gives a rebuild, corner by corner of each base face's children, else the
// first that differs; apart takes the largest distance of a corner on a
// shown level from its place on the displaced rebuild.
std::string unlikeADisplacedRebuild(const Shape& shape, const KeptDisplacement& kept, Distance& apart)
{
    Shape fresh;
    copyBase(shape, fresh);
    fresh.setLevel(shape.topLevel());
    giveKeptDisplacement(kept, shape, fresh);
    auto displacements = [](const Shape& of, int level) {
        return ofChildCorners<Point3D>(of, level,
            [](const LevelView& view, int f, int k) { return view.displacement(view.faceVertex(f, k)); });
    };
    for (int level = 1; level <= shape.topLevel(); ++level) {
        const std::vector<Point3D> actual = displacements(shape, level);
        const std::vector<Point3D> expected = displacements(fresh, level);
        for (size_t i = 0; i < actual.size() && i < expected.size(); ++i) {
            if (actual[i].x != expected[i].x || actual[i].y != expected[i].y || actual[i].z != expected[i].z) {
                std::ostringstream out;
                out << "level " << level << ": child corner " << i << " holds displacement " << describe(actual[i])
                    << ", a rebuild " << describe(expected[i]);
                return out.str();
            }
        }
    }
    apart.widen(shownLevelsApart(shape, fresh));
    return std::string();
}

class DisplacedEdits {
public:
    DisplacedEdits(unsigned seed, int highestLevel)
        : random(seed)
        , highestLevel(highestLevel)
    {
    }

    // One step, named for the trace; keptBefore tells whether the
    // displacement a rebuild keeps is the one from before the step (an edit
    // of the base) or the one the step itself left (a step of displacement
    // or of the shown level).
    std::string run(Shape& shape, bool& keptBefore)
    {
        keptBefore = true;
        switch (pick(9)) {
        case 0:
            return move(shape);
        case 1:
            return crease(shape);
        case 2:
        case 3:
            keptBefore = false;
            return paint(shape);
        case 4:
            keptBefore = false;
            return turn(shape);
        case 5:
            keptBefore = false;
            shape.setLevel(pick(highestLevel + 1));
            return "level " + std::to_string(shape.currentLevel());
        case 6:
            keptBefore = false;
            return symmetrize(shape);
        default:
            return runDrawnEdit(shape, [this](int n) { return pick(n); });
        }
    }

private:
    int pick(int n) { return int(random() % unsigned(n)); }
    float amount(float most) { return std::uniform_real_distribution<float>(-most, most)(random); }
    Point3D vector(float most) { return Point3D(amount(most), amount(most), amount(most)); }

    std::string move(Shape& shape)
    {
        shape.markChanged();
        Vertex* vertex = shape.vertices[pick(shape.vertices.count)];
        vertex->setCoordinates(vertex->x + amount(0.1f), vertex->y + amount(0.1f), vertex->z + amount(0.1f));
        shape.updateLevels();
        shape.renewNormals();
        return "move";
    }

    std::string crease(Shape& shape)
    {
        Edge* edge = shape.edges[pick(shape.edges.count)];
        const bool creased = !edge->hasFlag(kCrease);
        edge->setFlag(kCrease, creased);
        shape.rebuildLevels();
        return creased ? "crease" : "uncrease";
    }

    // A vector on a corner of the children of a face where the table's
    // edits pick theirs, or of any face, on any built level.
    std::string paint(Shape& shape)
    {
        if (shape.topLevel() == 0 || shape.faces.isEmpty())
            return "paint: no levels";
        const int level = 1 + pick(shape.topLevel());
        const Face* face = pick(2) ? someFace(shape) : shape.faces[pick(shape.faces.count)];
        const LevelView view = shape.levelView(level);
        const LevelRun children = view.faceRunOf(face->index);
        if (children.count == 0)
            return "paint: no children";
        const int slot = view.faceVertex(children.first + pick(children.count), pick(4));
        shape.setLevelDisplacement(level, slot, vector(0.2f));
        shape.renewPositionsAndNormals();
        return "paint level " + std::to_string(level) + " slot " + std::to_string(slot);
    }

    // Every vector of a level turned, as a manipulator turns a displaced
    // object's.
    std::string turn(Shape& shape)
    {
        if (shape.topLevel() == 0)
            return "turn: no levels";
        const int level = 1 + pick(shape.topLevel());
        const LevelView view = shape.levelView(level);
        Array<Point3D> start;
        for (int v = 0; v < view.vertexCount(); ++v)
            start.append(view.displacement(v));
        Matrix4 turn;
        turn.setRotation(Point3D(0.3f, 1, 0.2f).normalized(), 10 + pick(60));
        shape.transformLevelDisplacement(level, start, turn);
        shape.renewPositionsAndNormals();
        return "turn level " + std::to_string(level);
    }

    // Symmetry on across x = 0, then a vertex and the displacement around
    // it made symmetric.
    std::string symmetrize(Shape& shape)
    {
        if (!shape.isSymmetryOn()) {
            shape.setSymmetryOn(true);
            const Point3D origin(0, 0, 0), normal(1, 0, 0);
            shape.rebuildMirrorPairs(&origin, &normal, nullptr, InnerShape::kMirrorTolerance);
        }
        shape.symmetrizeVertices(oneVertex(shape));
        return "symmetrize";
    }

    std::mt19937 random;
    const int highestLevel;
};

struct Case {
    unsigned seed;
    int highestLevel;
    int steps;
};

// Each seed from a sphere shown at level 2 with a loop of creases beside
// the elements the table's edits pick; a seed stops at its first
// difference, with its trace, and the next one runs on.
void expectDisplacedLevelsAsARebuild(const Case& c)
{
    Shape shape;
    buildSphere(shape, 4, 8);
    for (const FaceCorner& corner : someFace(shape)->corners)
        corner.edge->setFlag(kCrease);
    shape.setLevel(2);
    DisplacedEdits edits(c.seed, c.highestLevel);
    std::string trace;
    for (int step = 0; step < c.steps; ++step) {
        KeptDisplacement kept = displacementOf(shape);
        bool keptBefore = true;
        trace += std::to_string(step) + ": " + edits.run(shape, keptBefore) + "\n";
        if (!keptBefore)
            kept = displacementOf(shape);
        Distance rounding, apart;
        std::string unlike = unlikeARebuild(shape, rounding);
        if (unlike.empty())
            unlike = unlikeADisplacedRebuild(shape, kept, apart);
        if (unlike.empty() && apart.ulps != 0)
            unlike = "a shown corner stands " + std::to_string(apart.absolute) + " from its rebuilt place";
        if (!unlike.empty()) {
            ADD_FAILURE() << "seed " << c.seed << ": " << unlike << "\n" << trace;
            return;
        }
    }
}

TEST(LevelDisplacementExactness, RandomEditsKeepTheDisplacementARebuildKeeps)
{
    const Case cases[] = { { 1, 2, 50 }, { 2, 2, 50 }, { 3, 2, 50 }, { 4, 2, 50 }, { 5, 2, 50 }, { 6, 2, 50 },
        { 7, 3, 20 }, { 8, 3, 20 } };
    for (const Case& c : cases)
        expectDisplacedLevelsAsARebuild(c);
}

} // namespace
