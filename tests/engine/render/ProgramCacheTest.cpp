/*
 * Checks that linked GL programs are kept on disk and used again, against a real driver in an
 * offscreen window. The fixture points the cache at a temporary folder; BuildAndDraw then builds a
 * program, tells whether it came from the cache and reads back a pixel to show that it works. The
 * tests compare first and second builds, damage the stored file in several ways and take the
 * folder away. Cache folder and GL context are shared state, so SetUp must have run before any
 * build.
 */
#include "engine/render/gl/ProgramCache.h"

#include <GLES3/gl3.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/gl/ShaderProgram.h"
#include "engine/render/sdl/GameWindow.h"
#include "tests/support/TempFolder.h"

namespace {

// One triangle covers the whole screen without a vertex buffer: ids 0, 1 and 2 give (-1,-1),
// (3,-1) and (-1,3).
const char* kVertex = R"(#version 300 es
void main() {
    vec2 p = vec2(float((gl_VertexID & 1) * 4 - 1), float((gl_VertexID & 2) * 2 - 1));
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

const char* kFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color; }
)";

// Same interface as the first shader but with red and blue swapped, so a binary picked up by
// mistake would show in the pixel.
const char* kOtherFragment = R"(#version 300 es
precision mediump float;
uniform vec4 u_color;
out vec4 o_color;
void main() { o_color = u_color.bgra; }
)";

std::vector<char> Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Write(const std::filesystem::path& file, const std::vector<char>& bytes) {
    // Truncating matters: a shorter damaged version must not keep the tail of the good file.
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The file: a 32-byte header (magic, version, key, format, length, checksum of the driver's blob),
// then the blob.
constexpr size_t kHeader = 32;
// The checksum fills the last 8 bytes of the header, 24 to 31.
constexpr size_t kChecksumAt = 24;

// Has to give the same sum as the cache, or the case with a forged checksum would fail at the
// checksum and never reach the driver. The cast to unsigned char keeps bytes of 0x80 and above
// from being sign-extended into the upper bits.
uint64_t Fnv(const char* data, size_t size) {
    uint64_t h = 1469598103934665603ull;
    for (size_t i = 0; i < size; ++i) {
        h ^= static_cast<unsigned char>(data[i]);
        h *= 1099511628211ull;
    }
    return h;
}

class ProgramCacheTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::WindowConfig config;
        config.offscreen = true;
        config.vsync = false;
        config.width = 16;
        config.height = 16;
        std::string error;
        window = engine::GameWindow::Open(config, error);
        if (window == nullptr) GTEST_SKIP() << "no offscreen window here: " << error;
        GLint formats = 0;
        glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
        // A driver may report no binary formats, and then no program could be stored or loaded.
        if (formats == 0) GTEST_SKIP() << "this GL driver has no program binaries";
        engine::ProgramCache::SetFolder(folder.path() / "programs");
    }
    // The folder is a static setting that outlives the fixture, so it is reset before the next
    // test.
    void TearDown() override { engine::ProgramCache::SetFolder({}); }

    /// Builds a program of the sources and draws the whole framebuffer with it in `color`; the
    /// pixel it drew, or nothing when the build failed.
    struct Built {
        bool ok = false;
        bool fromCache = false;
        std::array<unsigned char, 4> pixel{};
    };
    Built BuildAndDraw(const char* fragment = kFragment, std::array<float, 4> color = {1.0f, 0.5f, 0.0f, 1.0f}) {
        Built b;
        engine::ShaderProgram program;
        std::string error;
        b.ok = program.Build(kVertex, fragment, error);
        EXPECT_TRUE(b.ok) << error;
        if (!b.ok) return b;
        b.fromCache = program.fromCache();
        const glm::ivec2 size = window->drawableSize();
        glViewport(0, 0, size.x, size.y);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // glUniform4f writes to the program in use, so this comes before the colour is set.
        program.Use();
        glUniform4f(program.Uniform("u_color"), color[0], color[1], color[2], color[3]);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        // The triangle covers the whole viewport, so the centre pixel is enough.
        glReadPixels(size.x / 2, size.y / 2, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, b.pixel.data());
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
        return b;
    }

    testing_support::TempFolder folder;
    std::unique_ptr<engine::GameWindow> window;
};

TEST_F(ProgramCacheTest, TheSecondBuildLinksFromTheKeptBinaryAndDrawsTheSame) {
    const Built first = BuildAndDraw();
    ASSERT_TRUE(first.ok);
    EXPECT_FALSE(first.fromCache);
    const std::filesystem::path file = engine::ProgramCache::FileOf(kVertex, kFragment);
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    // A file no longer than the header would hold no program.
    EXPECT_GT(std::filesystem::file_size(file), kHeader);

    const Built second = BuildAndDraw();
    ASSERT_TRUE(second.ok);
    EXPECT_TRUE(second.fromCache);
    EXPECT_EQ(second.pixel, first.pixel);
    // Red 1.0 and blue 0.0 map exactly to 255 and 0. Green is 0.5, which may round either way, so
    // it is only compared between builds.
    EXPECT_EQ(first.pixel[0], 255);
    EXPECT_EQ(first.pixel[2], 0);

    // Another program has a file of its own and does not pick up this one's binary.
    EXPECT_NE(engine::ProgramCache::FileOf(kVertex, kOtherFragment), file);
    const Built other = BuildAndDraw(kOtherFragment);
    EXPECT_FALSE(other.fromCache);
    EXPECT_EQ(other.pixel[0], 0);  // blue and red swapped
    EXPECT_EQ(other.pixel[2], 255);
    // Nothing half-written stays behind.
    size_t files = 0;
    // Two programs leave two .bin files; a leftover temporary file would fail the extension check
    // or the count.
    for (const auto& entry : std::filesystem::directory_iterator(folder.path() / "programs")) {
        EXPECT_EQ(entry.path().extension(), ".bin") << entry.path();
        ++files;
    }
    EXPECT_EQ(files, 2u);
}

TEST_F(ProgramCacheTest, ADamagedOrRefusedFileIsCompiledAnewAndWrittenOver) {
    struct Damage {
        const char* name;
        std::function<void(std::vector<char>&)> apply;
    };
    // The cases range from files too short for a header to a well-formed file with a useless blob,
    // so each stage of checking has something to reject.
    const std::vector<Damage> damages = {
        {"empty", [](std::vector<char>& f) { f.clear(); }},
        {"header only", [](std::vector<char>& f) { f.resize(kHeader); }},
        {"cut in half", [](std::vector<char>& f) { f.resize(f.size() / 2); }},
        {"a flipped byte in the blob", [](std::vector<char>& f) { f[kHeader + (f.size() - kHeader) / 2] ^= 0x5a; }},
        {"wrong magic", [](std::vector<char>& f) { f[0] = 'X'; }},
        {"a wrong length", [](std::vector<char>& f) { f[20] ^= 0x7f; }},
        // The file's own checks pass, so the driver is handed bytes it must refuse.
        {"a blob the driver refuses",
         [](std::vector<char>& f) {
             // Fills the blob with a fixed pattern and keeps its length, so the header's length
             // field stays true.
             for (size_t i = kHeader; i < f.size(); ++i) f[i] = static_cast<char>(i * 37);
             const uint64_t sum = Fnv(f.data() + kHeader, f.size() - kHeader);
             // The sum is stored lowest byte first, as the header has it.
             for (int i = 0; i < 8; ++i) f[kChecksumAt + i] = static_cast<char>(sum >> (8 * i));
         }},
    };
    const Built clean = BuildAndDraw();
    ASSERT_TRUE(clean.ok);
    const std::filesystem::path file = engine::ProgramCache::FileOf(kVertex, kFragment);
    const std::vector<char> good = Read(file);
    ASSERT_GT(good.size(), kHeader);
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.name);
        // Each case starts from the good bytes, so damages do not add up.
        std::vector<char> bytes = good;
        damage.apply(bytes);
        Write(file, bytes);
        const Built rebuilt = BuildAndDraw();
        ASSERT_TRUE(rebuilt.ok);
        EXPECT_FALSE(rebuilt.fromCache);
        EXPECT_EQ(rebuilt.pixel, clean.pixel);
        // Written over with a good binary, which the next start uses.
        EXPECT_TRUE(BuildAndDraw().fromCache);
    }
}

TEST_F(ProgramCacheTest, WithoutAUsableFolderProgramsAreCompiledAsBefore) {
    // No folder at all.
    engine::ProgramCache::SetFolder({});
    EXPECT_TRUE(engine::ProgramCache::FileOf(kVertex, kFragment).empty());
    EXPECT_FALSE(BuildAndDraw().fromCache);
    // The second build shows that nothing was kept from the first, in memory or on disk.
    EXPECT_FALSE(BuildAndDraw().fromCache);
    // A folder that cannot be made: a file stands where it should be.
    Write(folder.path() / "blocked", {'x'});
    engine::ProgramCache::SetFolder(folder.path() / "blocked" / "programs");
    const Built built = BuildAndDraw();
    EXPECT_TRUE(built.ok);
    EXPECT_FALSE(built.fromCache);
    EXPECT_FALSE(BuildAndDraw().fromCache);
}

}  // namespace
