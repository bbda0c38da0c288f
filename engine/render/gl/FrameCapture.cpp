#include "engine/render/gl/FrameCapture.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>

namespace engine {

std::vector<uint8_t> FrameCapture::ReadPixels(glm::ivec2 size) {
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> pixels(row * static_cast<size_t>(size.y));
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL's rows start at the bottom; pictures start at the top.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < size.y; ++y)
        std::copy_n(pixels.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(y)), row,
                    flipped.begin() + static_cast<ptrdiff_t>(row * static_cast<size_t>(size.y - 1 - y)));
    // The default framebuffer may keep no alpha; a picture of the screen is opaque.
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    return flipped;
}

bool FrameCapture::WritePng(const std::filesystem::path& file, glm::ivec2 size,
                            const std::vector<uint8_t>& rgba, std::string& error) {
    // Encoded in memory, then written with every call checked: stb's own file writing ignores a failed
    // write, so a full disk gave a cut file and success.
    std::string png;
    const auto append = [](void* context, void* data, int bytes) {
        static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<size_t>(bytes));
    };
    if (stbi_write_png_to_func(append, &png, size.x, size.y, 4, rgba.data(), size.x * 4) == 0 || png.empty()) {
        error = "cannot encode the picture for " + file.string();
        return false;
    }
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr) {
        error = "cannot write " + file.string() + ": " + std::strerror(errno);
        return false;
    }
    const bool written = std::fwrite(png.data(), 1, png.size(), out) == png.size() && std::fflush(out) == 0;
    const int err = errno;
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed) {
        error = "cannot write " + file.string() + ": " + std::strerror(written ? errno : err);
        return false;
    }
    return true;
}

}  // namespace engine
