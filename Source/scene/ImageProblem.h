// Why a picture file was not loaded, and the bounds every loader checks
// before it decodes, so that a small hostile file cannot make it allocate a
// huge picture.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ImageProblem {
    None,
    NoLoader, // no loader is registered yet
    CannotOpen, // missing or unreadable file
    UnknownKind, // no reader recognises the content, whatever the file's name says
    Unsupported, // a known kind in a variant no reader takes
    TooLarge, // a side above kMaxImageSide or more than kMaxDecodedImageBytes
    ImplausibleSize, // more decoded bytes than the file's length can encode
    Damaged, // a header without a size, or data that ends early or does not decode
};

// The message of a problem, for the user.
const char* imageProblemText(ImageProblem problem);

// The most a load may decode, as RGBA: 64 megapixels, far beyond what a
// texture (at most 2048 x 2048), a reference image or a baked map needs,
// while the decode's peak (the toolkit's picture, its conversion and the
// loader's buffer) stays under 1 GiB.
constexpr uint64_t kMaxDecodedImageBytes = uint64_t(256) << 20;

// The most decoded RGBA bytes one file byte may stand for. The densest
// encoding any reader takes is a one-colour PNG of one bit a pixel: deflate
// compresses at most 1032:1 and each byte holds 8 pixels of 4 decoded bytes,
// about 33,000 bytes a file byte (GIF's LZW reaches about 11,000, JPEG about
// 1,400, run-length TGA 171). Twice the densest keeps every real picture,
// while a header of a few dozen bytes claiming a huge picture is refused.
constexpr uint64_t kMaxDecodedBytesPerFileByte = uint64_t(1) << 16;

// Checks the sides a header announces against the bounds before anything is
// decoded: Damaged for a side of 0, TooLarge, ImplausibleSize, else None.
ImageProblem checkDecodedSize(uint64_t width, uint64_t height, uint64_t fileLength);
