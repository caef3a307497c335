// The messages of refused picture files and the decode bounds.
#include "scene/ImageProblem.h"

#include "scene/Image.h"

// The texts are string literals, so the caller must not free them. The switch has no default,
// which lets compilers warn when a new enumerator lacks a message.
const char* imageProblemText(ImageProblem problem)
{
    switch (problem) {
    case ImageProblem::None:
        return "";
    case ImageProblem::NoLoader:
        return "Pictures cannot be loaded yet.";
    case ImageProblem::CannotOpen:
        return "The picture file is missing or cannot be read.";
    case ImageProblem::UnknownKind:
        return "The file is not a picture of any kind the program reads.";
    case ImageProblem::Unsupported:
        return "The picture is stored in a variant the program does not read.";
    case ImageProblem::TooLarge:
        return "The picture is too large to load.";
    case ImageProblem::ImplausibleSize:
        return "The picture claims far more pixels than its file can hold; the file is damaged.";
    case ImageProblem::Damaged:
        return "The picture file is damaged or ends early.";
    }
    // Reached only by a value that is no enumerator, such as a cast integer.
    return "";
}

ImageProblem checkDecodedSize(uint64_t width, uint64_t height, uint64_t fileLength)
{
    if (width == 0 || height == 0)
        return ImageProblem::Damaged;
    // Must precede the product below: with both sides at most 16384 it is at most 2^30, so it
    // cannot overflow.
    if (width > kMaxImageSide || height > kMaxImageSide)
        return ImageProblem::TooLarge;
    const uint64_t decoded = width * height * 4;
    // 8192 x 8192 gives exactly the limit of 2^28 bytes and passes.
    if (decoded > kMaxDecodedImageBytes)
        return ImageProblem::TooLarge;
    // The division rounds up: 4096 x 4096 needs at least 1024 file bytes, and even 1 x 1 needs
    // one.
    if (fileLength < (decoded + kMaxDecodedBytesPerFileByte - 1) / kMaxDecodedBytesPerFileByte)
        return ImageProblem::ImplausibleSize;
    return ImageProblem::None;
}
