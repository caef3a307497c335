// The "-camimg" line of the text scene file: a view's reference image.
#include "formats/SceneFileTextBlocks.h"
#include "scene/ViewIds.h"

namespace {

struct ViewWord {
    const char* word;
    int viewId;
};

const ViewWord kViewWords[] = {
    { "lef", kLeftView },
    { "rig", kRightView },
    { "fro", kFrontView },
    { "bac", kBackView },
    { "top", kTopView },
    { "bot", kBottomView },
    { "fre", kFreeOrthoView },
    { "per", kPerspectiveView },
    // Free-ortho and UV pictures once went out as "fro", onto the front
    // view; their own words keep them apart.
    { "uv2", kUv2DView },
    { "uv3", kUv3DView },
};

const char* wordOfView(int viewId)
{
    for (const ViewWord& entry : kViewWords)
        if (entry.viewId == viewId)
            return entry.word;
    return "fro";
}

// An unknown word stands for the perspective view.
int viewOfWord(const String& word)
{
    for (const ViewWord& entry : kViewWords)
        if (isKeyword(word, entry.word))
            return entry.viewId;
    return kPerspectiveView;
}

} // namespace

void writeReferenceImageLine(TextSceneOutput& out, const StoredReferenceImage& image)
{
    out.keyword("-camimg ");
    out.keyword(wordOfView(image.viewId));
    out.quoted(image.path);
    for (const Point3D& corner : image.corners)
        out.point(corner);
    for (float uv : image.uvs)
        out.real(uv);
    out.endLine();
}

void readReferenceImageLine(TextSceneReading& reading)
{
    TextSceneInput& in = reading.in;
    String view;
    StoredReferenceImage image;
    bool read = in.word(view);
    image.path = readQuotedString(in);
    for (Point3D& corner : image.corners)
        read = read && in.point(corner);
    for (float& uv : image.uvs)
        read = read && in.real(uv);
    if (!read) {
        reading.note(TextSceneProblem::Truncated);
        return;
    }
    image.viewId = viewOfWord(view);
    keepReferenceImage(reading.referenceImages, image);
}
