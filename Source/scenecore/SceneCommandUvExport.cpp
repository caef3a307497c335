// Export UVs To Image: the UV layout of the selection drawn into a picture
// file, as a painter's template for the texture.
#include "prefs/PrefItem.h"
#include "scene/Image.h"
#include "scene/ImageFileTypes.h"
#include "scene/UvLayout.h"
#include "scenecore/FailureText.h"
#include "scenecore/ManagerAccess.h"
#include "scenecore/SceneApplicationManager.h"
#include "scenecore/SceneCommandManager.h"
#include "scenecore/SceneSelectionManager.h"
#include "shapes/Shape.h"

namespace {

// An export option's colour as bytes; black when the item is missing.
void uvExportColour(SceneApplicationManager& application, const char* name, unsigned char bytes[3])
{
    // A missing item leaves rgb null, and every byte then becomes 0.
    PrefItem* item = application.preferences().findPrefItem(SettingsGroup::ExportUVsToImageOptions, name);
    const float* rgb = item ? item->colorValuePtr() : nullptr;
    // The cast drops the fraction instead of rounding: 0.5 * 255 is 127.5 and gives 127, while 1.0
    // gives 255. The scale expects components from 0 to 1.
    for (int i = 0; i < 3; ++i)
        bytes[i] = static_cast<unsigned char>(rgb ? int(rgb[i] * 255) : 0);
}

} // namespace

// Selected UV faces take precedence, and the objects are consulted only when no face is selected.
// Faces, target path and size must all be settled before an image is made, so each early return
// leaves the disk as it was.
void SceneCommandManager::exportUvsToImage()
{
    SceneSelectionManager& selection = selectionManagerOf(*managerTable());
    SceneApplicationManager& application = applicationManagerOf(*managerTable());
    Array<Face*> faces = selection.selectedFacesInUV();
    if (faces.isEmpty()) {
        const Array<Shape*> objects = selection.selectedObjectsInUV();
        if (objects.isEmpty()) {
            application.showMessage(String("You must select at least one UV object or face to export UV maps."), 0);
            return;
        }
        // The faces of all selected objects go into one list, so they share a single picture.
        // Objects without faces pass this point too and give a picture of plain background.
        for (Shape* shape : objects)
            faces.appendAll(shape->faces);
    }
    StringArray types;
    imageSaveTypes(types);
    const String target = application.fileDialogs().saveDialog(String("Save UV Map"), types, String(), String());
    // An empty path means no file was chosen, which ends the command without a message.
    if (target.isEmpty())
        return;
    const int width = application.preferences().prefInt(SettingsGroup::ExportUVsToImageOptions, "Image Width");
    const int height = application.preferences().prefInt(SettingsGroup::ExportUVsToImageOptions, "Image Height");
    // The options allow a side of 0, which makes no picture.
    if (width < 1 || height < 1) {
        application.showMessage(String("The UV map needs an image width and height of at least one pixel."), 0);
        return;
    }
    unsigned char background[3];
    unsigned char line[3];
    uvExportColour(application, "Background Color", background);
    uvExportColour(application, "Line Color", line);
    Image image(width, height, kImageRGB);
    // The fill covers the whole picture, so it has to come before the edges are drawn or it would
    // wipe them out.
    image.fill(background[0], background[1], background[2], 255);
    drawUVEdgesIntoImage(faces, image, line);
    saveImageOrSay(image, target, "the UV map", application);
}
