// Small pictures of the program's images for the toolkit: brush stamps and
// material swatches in the curve editor and on the palette buttons.
#pragma once

#include <QImage>

class Image;

// A side x side 32-bit RGB picture sampled nearest-pixel from the image,
// whose bottom row (stored first) comes out at the bottom. Pixels outside
// the image's data read as black; a grey image shows its grey. A null or
// empty image gives a black picture.
QImage pictureOfImage(const Image* image, int side);
