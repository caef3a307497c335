// An image loader that keeps files in memory, registered for the duration
// of a test, so that image and material tests need no file system.
#pragma once

#include "scene/Image.h"

#include <map>
#include <string>
#include <vector>

class MemoryImageLoader : public ImageLoader {
public:
    struct File {
        std::vector<unsigned char> bytes;
        size_t width = 0;
        size_t height = 0;
        int format = kImageRGBA;
    };

    MemoryImageLoader() { setImageLoader(this); }
    ~MemoryImageLoader() { setImageLoader(nullptr); }

    // Stores a picture of the given size whose pixels are all the given RGBA colour.
    void addPicture(const std::string& path, size_t width, size_t height, const unsigned char rgba[4])
    {
        File file;
        file.width = width;
        file.height = height;
        file.format = kImageRGBA;
        for (size_t i = 0; i < width * height; ++i)
            file.bytes.insert(file.bytes.end(), rgba, rgba + 4);
        files[path] = file;
    }

    bool load(String path, unsigned char** pixels, size_t* width, size_t* height, int* format, size_t* byteSize,
        ImageProblem* problem = nullptr) override
    {
        auto found = files.find(path.c_str());
        if (found == files.end()) {
            if (problem)
                *problem = ImageProblem::CannotOpen;
            return false;
        }
        const File& file = found->second;
        *pixels = new unsigned char[file.bytes.size()];
        for (size_t i = 0; i < file.bytes.size(); ++i)
            (*pixels)[i] = file.bytes[i];
        *width = file.width;
        *height = file.height;
        *format = file.format;
        *byteSize = file.bytes.size();
        return true;
    }

    bool save(String path, const unsigned char* pixels, size_t width, size_t height, int format, size_t byteSize,
        String*) override
    {
        File file;
        file.bytes.assign(pixels, pixels + byteSize);
        file.width = width;
        file.height = height;
        file.format = format;
        files[path.c_str()] = file;
        return true;
    }

    // Any type a name can tell.
    bool writesExtension(const String& extension) const override { return !extension.isEmpty(); }

    std::map<std::string, File> files;
};
