// The image types of the file dialogs, from one list of each.
#include "scene/ImageFileTypes.h"

#include "scene/Image.h"

namespace {

const char* const kImageOpenExtensions[] = { "png", "jpg", "jpeg", "bmp", "tga", "gif", "tif", "tiff" };
const char* const kImageSaveExtensions[] = { "png", "jpg", "bmp", "tif", "gif" };

void appendType(StringArray& out, const char* extension)
{
    out.append(String(extension));
    out.append(String());
}

} // namespace

void imageOpenTypes(StringArray& out)
{
    for (const char* extension : kImageOpenExtensions)
        appendType(out, extension);
}

void imageSaveTypes(StringArray& out)
{
    // Not every toolkit writes every format (Qt 5 reads GIF but cannot write it).
    for (const char* extension : kImageSaveExtensions)
        if (imageLoaderWrites(String(extension)))
            appendType(out, extension);
}

String imageFileFilter()
{
    String filter("Images (");
    for (const char* extension : kImageOpenExtensions) {
        if (extension != kImageOpenExtensions[0])
            filter = filter.concat(" ");
        filter = filter.concat("*.").concat(extension);
    }
    return filter.concat(")");
}
