// A UV map saved through the toolkit loader and opened by another reader
// shows the texture's bottom (v = 0) along the picture's bottom.
#include "qtImageLoader.h"

#include "core/Face.h"
#include "core/ObjectPool.h"
#include "core/Vertex.h"
#include "scene/Image.h"
#include "scene/UvLayout.h"

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

TEST(UvMapImage, VZeroRunsAlongTheBottomOfTheSavedPicture)
{
    // The triangle's corners lie at (0,0), (1,0) and (1,0.5), and x and y serve as u and v below.
    // One edge thus runs the full width at v = 0, while nothing reaches above v = 0.5, which makes
    // a picture saved upside down differ from a right one.
    Vertex* a = ObjectPool<Vertex>::create(0, 0, 0);
    Vertex* b = ObjectPool<Vertex>::create(1, 0, 0);
    Vertex* c = ObjectPool<Vertex>::create(1, 0.5f, 0);
    Face* face = ObjectPool<Face>::create();
    for (Vertex* vertex : { a, b, c })
        face->corners.append(FaceCorner { vertex, nullptr, vertex->x, vertex->y, 0 });
    Array<Face*> faces;
    faces.append(face);
    Image image(32, 32, kImageRGB);
    const unsigned char white[3] = { 255, 255, 255 };
    drawUVEdgesIntoImage(faces, image, white);

    QTemporaryDir directory;
    qtImageLoader loader;
    setImageLoader(&loader);
    const QString path = directory.filePath("uvmap.png");
    ASSERT_TRUE(image.save(String(path.toUtf8().constData())));
    setImageLoader(nullptr);

    const QImage saved(path);
    ASSERT_FALSE(saved.isNull());
    // QImage counts rows from the top, so row 31 is the bottom of the 32 and must be white from
    // edge to edge. Row 0 lies near v = 1, beyond the triangle, and must have stayed black.
    for (int x = 0; x < 32; ++x) {
        EXPECT_EQ(saved.pixel(x, 31), qRgb(255, 255, 255)) << x;
        EXPECT_EQ(saved.pixel(x, 0), qRgb(0, 0, 0)) << x;
    }
    face->recycle();
    for (Vertex* vertex : { a, b, c })
        vertex->recycle();
}
