#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <glm/vec3.hpp>
#include <memory>

// stb_image is compiled into each test file that reads pictures, with file-local names, so several
// such files link into one program.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>
#undef STB_IMAGE_IMPLEMENTATION

namespace testing_support {

/// A PNG file read whole into 8-bit pixels of `channels` each (3: RGB, 4: RGBA), rows from the top.
/// `pixels` is null when the file is missing or unreadable. Owns its pixels; no shared state.
struct PngPicture {
    int width = 0, height = 0, channels = 0;
    std::unique_ptr<uint8_t, void (*)(void*)> pixels{nullptr, stbi_image_free};

    static PngPicture Read(const std::filesystem::path& file, int channels) {
        PngPicture pic;
        pic.channels = channels;
        int inFile = 0;
        pic.pixels.reset(stbi_load(file.string().c_str(), &pic.width, &pic.height, &inFile, channels));
        return pic;
    }

    /// The colour at a pixel (its first three channels).
    glm::ivec3 At(int x, int y) const {
        const uint8_t* p = pixels.get() + (static_cast<size_t>(y) * width + x) * channels;
        return {p[0], p[1], p[2]};
    }
};

}  // namespace testing_support
