// Reading the drawn views back into an image for the screenshot.
#include "display/SceneDisplayManager.h"
#include "scene/Image.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"

#include <GL/gl.h>

void SceneDisplayManager::readFrameBuffer(Image& image)
{
    image = Image(width, height, kImageRGBA);
    if (!image.hasPixels())
        return;
    // Drawing at once also makes the views' GL context current.
    applicationManagerOf(*managerTable()).redrawNow();
    // The back buffer is undefined after a swap on many drivers: the frame
    // is drawn once more into it and read before anything swaps.
    Array<SceneManager*> overlays;
    for (int position : { ManagerTable::kSelection, ManagerTable::kTool, ManagerTable::kApplication })
        overlays.append(managerTable()->manager(position));
    renderScene(overlays);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    // Both count rows from the bottom, so the rows go across as they are.
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, image.pixels());
    unsigned char* pixels = image.pixels();
    for (long i = 0; i < long(width) * height; ++i)
        pixels[i * 4 + 3] = 255;
}
