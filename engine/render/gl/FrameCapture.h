#pragma once

#include <cstdint>
#include <filesystem>
#include <glm/vec2.hpp>
#include <string>
#include <vector>

namespace engine {

/// Reads back what was drawn and writes it as a picture. Needs a current GL context.
class FrameCapture {
public:
    /// The bound framebuffer's `size` pixels as RGBA, top row first.
    static std::vector<uint8_t> ReadPixels(glm::ivec2 size);
    /// Writes RGBA pixels (top row first) as a PNG; false with a message naming the file on failure.
    static bool WritePng(const std::filesystem::path& file, glm::ivec2 size, const std::vector<uint8_t>& rgba,
                         std::string& error);
};

}  // namespace engine
