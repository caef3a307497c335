// Block definitions as recorded pairs, and the world placement of an INSERT:
// its own frame from its extrusion direction, then position, rotation,
// scale and the block's base point, and the spacing of an array's copies.
#include "formats/DxfBlocks.h"

#include <cmath>

namespace {

const double kPi = 3.14159265358979323846;

void normalize(double v[3])
{
    const double length = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    for (int i = 0; i < 3; ++i)
        v[i] /= length;
}

void cross(const double a[3], const double b[3], double out[3])
{
    out[0] = a[1] * b[2] - a[2] * b[1];
    out[1] = a[2] * b[0] - a[0] * b[2];
    out[2] = a[0] * b[1] - a[1] * b[0];
}

// The world axes of an entity's own frame, by the published "arbitrary
// axis" rule; a direction of no length or not finite is the world's z.
void frameAxes(const double extrusion[3], double x[3], double y[3], double z[3])
{
    for (int i = 0; i < 3; ++i)
        z[i] = extrusion[i];
    const double length = std::sqrt(z[0] * z[0] + z[1] * z[1] + z[2] * z[2]);
    if (!(length > 0) || !std::isfinite(length)) {
        z[0] = 0;
        z[1] = 0;
        z[2] = 1;
    } else {
        normalize(z);
    }
    const double worldY[3] = { 0, 1, 0 };
    const double worldZ[3] = { 0, 0, 1 };
    cross(std::fabs(z[0]) < 1.0 / 64 && std::fabs(z[1]) < 1.0 / 64 ? worldY : worldZ, z, x);
    normalize(x);
    cross(z, x, y);
    normalize(y);
}

// DXF programs match block names without regard to case: an INSERT of
// "CRATE" places the BLOCK "Crate".
std::string foldedName(const std::string& name)
{
    std::string folded = name;
    for (char& letter : folded)
        if (letter >= 'a' && letter <= 'z')
            letter = char(letter - 'a' + 'A');
    return folded;
}

bool numberOf(const TextSpan& value, double& out)
{
    float read = 0;
    if (!value.toFloat(read))
        return false;
    out = read;
    return true;
}

} // namespace

void DxfPlacement::apply(const double in[3], double out[3]) const
{
    for (int r = 0; r < 3; ++r)
        out[r] = m[r][0] * in[0] + m[r][1] * in[1] + m[r][2] * in[2] + m[r][3];
}

DxfPlacement DxfPlacement::after(const DxfPlacement& other) const
{
    DxfPlacement both;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            double sum = c == 3 ? m[r][3] : 0;
            for (int k = 0; k < 3; ++k)
                sum += m[r][k] * other.m[k][c];
            both.m[r][c] = sum;
        }
    return both;
}

bool DxfInsert::readPair(long long code, const TextSpan& value)
{
    double* number = nullptr;
    switch (code) {
    case 2:
        block = value.toString().c_str();
        return true;
    case 10:
    case 20:
    case 30:
        number = &at[code / 10 - 1];
        break;
    case 41:
    case 42:
    case 43:
        number = &scale[code - 41];
        break;
    case 50:
        number = &degrees;
        break;
    case 44:
        number = &columnSpacing;
        break;
    case 45:
        number = &rowSpacing;
        break;
    case 210:
    case 220:
    case 230:
        number = &extrusion[code / 10 - 21];
        break;
    case 70:
    case 71: {
        double count = 1;
        if (numberOf(value, count))
            (code == 70 ? columns : rows) = count < 1 ? 1 : count > 1e12 ? (long long)1e12 : (long long)count;
        return true;
    }
    default:
        return false;
    }
    // A number that is none keeps the default.
    numberOf(value, *number);
    return true;
}

DxfPlacement DxfInsert::placement(const double base[3], long long column, long long row) const
{
    double x[3], y[3], z[3];
    frameAxes(extrusion, x, y, z);
    const double angle = degrees * kPi / 180;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    // Within the entity's frame: scale about the base point, step to the
    // copy, rotate, move to the insertion point.
    const double rotation[3][3] = { { c, -s, 0 }, { s, c, 0 }, { 0, 0, 1 } };
    const double offset[3] = { double(column) * columnSpacing, double(row) * rowSpacing, 0 };
    double local[3][4];
    for (int r = 0; r < 3; ++r) {
        local[r][3] = at[r];
        for (int k = 0; k < 3; ++k) {
            local[r][k] = rotation[r][k] * scale[k];
            local[r][3] += rotation[r][k] * offset[k] - local[r][k] * base[k];
        }
    }
    DxfPlacement world;
    for (int r = 0; r < 3; ++r)
        for (int k = 0; k < 4; ++k)
            world.m[r][k] = x[r] * local[0][k] + y[r] * local[1][k] + z[r] * local[2][k];
    return world;
}

void DxfBlocks::begin(const std::string& name, const double base[3])
{
    const auto made = blocks.emplace(foldedName(name), Block());
    if (!made.second) {
        recording = &discarded;
        return;
    }
    recording = &made.first->second;
    for (int i = 0; i < 3; ++i)
        recording->base[i] = base[i];
    recording->firstPair = codes.size();
}

void DxfBlocks::record(long long code, const TextSpan& value)
{
    if (!recording || recording == &discarded)
        return;
    codes.push_back(code);
    text.append(value.begin, value.size());
    valueEnds.push_back(text.size());
    ++recording->pairCount;
}

const DxfBlocks::Block* DxfBlocks::find(const std::string& name) const
{
    const auto found = blocks.find(foldedName(name));
    return found == blocks.end() ? nullptr : &found->second;
}

TextSpan DxfBlocks::value(size_t pair) const
{
    const size_t begin = pair == 0 ? 0 : valueEnds[pair - 1];
    TextSpan span;
    span.begin = text.data() + begin;
    span.end = text.data() + valueEnds[pair];
    return span;
}
