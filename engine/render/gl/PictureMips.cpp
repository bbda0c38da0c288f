/*
 * Builds a picture's whole mipmap chain in memory and later hands it to GL level by level. Decode
 * reads the file into RGBA and passes it to FromRgba, which halves the picture until it is 1x1.
 * Upload walks the same sizes again to create the texture. A picture that could not be read has no
 * levels, and Upload turns that into texture 0.
 */
#include "engine/render/gl/PictureMips.h"

#include <GLES3/gl3.h>

// stb_image is compiled here, its names kept to this file (the browser build has no libstb).
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_STATIC
#include <stb/stb_image.h>

#include <algorithm>

namespace engine {

PictureMips PictureMips::Decode(const std::filesystem::path& file) {
    int w = 0, h = 0, channels = 0;
    // The final 4 makes stb_image return RGBA whatever the file holds, which is the layout
    // FromRgba expects.
    unsigned char* pixels = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (pixels == nullptr) {
        PictureMips none;
        none.error = file.string() + ": " + (stbi_failure_reason() != nullptr ? stbi_failure_reason() : "unreadable");
        return none;
    }
    // FromRgba copies the pixels into its first level, so stb's buffer can be freed straight
    // after.
    PictureMips out = FromRgba(pixels, w, h);
    stbi_image_free(pixels);
    return out;
}

PictureMips PictureMips::FromRgba(const uint8_t* rgba, int width, int height) {
    PictureMips out;
    // Null pixels or an empty size give a result without levels and without an error text.
    if (rgba == nullptr || width <= 0 || height <= 0) return out;
    out.width = width;
    out.height = height;
    out.levels.emplace_back(rgba, rgba + static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
    int w = width, h = height;
    // Runs until both sides are 1, each side stopping at 1 by itself: 8x2 gives 4x1, 2x1 and 1x1.
    while (w > 1 || h > 1) {
        const int nw = std::max(1, w / 2), nh = std::max(1, h / 2);
        const std::vector<uint8_t>& above = out.levels.back();
        std::vector<uint8_t> level(static_cast<size_t>(nw) * static_cast<size_t>(nh) * 4);
        for (int y = 0; y < nh; ++y) {
            // An odd last row or column of the level above folds into its neighbour's average.
            const int y0 = std::min(2 * y, h - 1), y1 = std::min(2 * y + 1, h - 1);
            for (int x = 0; x < nw; ++x) {
                // In a level one pixel wide both columns are 0, so that pixel counts twice instead
                // of a read running past the row.
                const int x0 = std::min(2 * x, w - 1), x1 = std::min(2 * x + 1, w - 1);
                for (int c = 0; c < 4; ++c) {
                    const auto at = [&](int px, int py) {
                        return static_cast<int>(above[(static_cast<size_t>(py) * static_cast<size_t>(w) +
                                                       static_cast<size_t>(px)) * 4 + static_cast<size_t>(c)]);
                    };
                    const int sum = at(x0, y0) + at(x1, y0) + at(x0, y1) + at(x1, y1);
                    // Adding 2 rounds to the nearest value where plain division would round down:
                    // 1, 2, 2, 2 sum to 7 and give 2, not 1.
                    level[(static_cast<size_t>(y) * static_cast<size_t>(nw) + static_cast<size_t>(x)) * 4 +
                          static_cast<size_t>(c)] = static_cast<uint8_t>((sum + 2) / 4);
                }
            }
        }
        // `above` refers into `levels`, and push_back may move its elements, so the new level is
        // added only once it is finished.
        out.levels.push_back(std::move(level));
        w = nw;
        h = nh;
    }
    return out;
}

// The caller owns the returned texture, which is left bound to GL_TEXTURE_2D.
unsigned PictureMips::Upload() const {
    if (levels.empty()) return 0;
    GLuint texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    int w = width, h = height;
    for (size_t i = 0; i < levels.size(); ++i) {
        glTexImage2D(GL_TEXTURE_2D, static_cast<GLint>(i), GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     levels[i].data());
        // Must halve exactly as FromRgba does, or glTexImage2D would read a level with the wrong
        // dimensions.
        w = std::max(1, w / 2);
        h = std::max(1, h / 2);
    }
    // This filter samples nothing useful unless every level down to 1x1 exists, which is why the
    // chain is always complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    return texture;
}

}  // namespace engine
