#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

/// A picture made ready for the GPU without a GL context: 8-bit RGBA levels from the full size down
/// to 1×1, each a 2×2 box filter of the one above (what glGenerateMipmap gives), so an upload makes
/// the driver compile nothing: llvmpipe's glGenerateMipmap costs over 100 ms on its first use, which
/// is the first frame. Decode and FromRgba run on any thread; Upload on the GL context's thread.
struct PictureMips {
    int width = 0;
    int height = 0;
    /// levels[0] is the picture itself; empty when it could not be read.
    std::vector<std::vector<uint8_t>> levels;
    /// Why the picture could not be read (empty when it was).
    std::string error;

    /// Reads a PNG (or any picture stb_image reads) and builds its levels.
    static PictureMips Decode(const std::filesystem::path& file);
    /// Builds the levels of `width`×`height` RGBA pixels in rows from the top.
    static PictureMips FromRgba(const uint8_t* rgba, int width, int height);

    /// A new texture holding every level, trilinear and clamped at the edges; 0 when empty.
    unsigned Upload() const;
};

}  // namespace engine
