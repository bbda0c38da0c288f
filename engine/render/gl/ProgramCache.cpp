/*
 * Stores linked GL programs on disk and loads them again, so that a later run can skip compiling.
 * The file name is a hash of the driver's strings and both shader sources, and a header in the
 * file lets Load reject anything that does not fit. Load returns 0 for every kind of miss, and
 * Save gives up silently, so callers must be able to compile from source. Both do nothing until
 * SetFolder has set a folder. Load, Save and FileOf with a folder set need a current GL context.
 */
#include "engine/render/gl/ProgramCache.h"

#include <GLES3/gl3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace engine {

namespace {

// Created on first use, so it exists whenever it is asked for. An empty path means the cache is
// off.
std::filesystem::path& Folder() {
    static std::filesystem::path folder;
    return folder;
}

constexpr char kMagic[4] = {'H', 'R', 'P', 'B'};
constexpr uint32_t kVersion = 1;
// Far larger than any program of this game (a few KB): a header claiming more is damaged.
constexpr uint32_t kMaxBinary = 16u << 20;

// Written and read as raw memory, in the machine's own byte order. A change to the fields or their
// order calls for a new kVersion, so that older files are refused.
struct Header {
    char magic[4];
    uint32_t version;
    uint64_t key;
    uint32_t format;
    uint32_t length;
    uint64_t checksum;
};

// Passing the previous result as `h` continues one hash over several pieces of data, as KeyOf
// does.
uint64_t Fnv(const void* data, size_t size, uint64_t h = 1469598103934665603ull) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        h ^= p[i];
        h *= 1099511628211ull;
    }
    return h;
}

uint64_t FnvText(const char* text, uint64_t h) {
    // glGetString returns null on an error; that hashes like an empty string instead of crashing
    // strlen.
    const char* s = text != nullptr ? text : "";
    // The terminating zero too, so that ("ab", "c") and ("a", "bc") differ.
    return Fnv(s, std::strlen(s) + 1, h);
}

uint64_t KeyOf(const char* vertexSource, const char* fragmentSource) {
    uint64_t h = 1469598103934665603ull;
    // A program binary only suits the driver that made it. With these strings in the key, a driver
    // that reports a new version looks for another file name and misses.
    for (GLenum what : {GL_VENDOR, GL_RENDERER, GL_VERSION})
        h = FnvText(reinterpret_cast<const char*>(glGetString(what)), h);
    h = FnvText(vertexSource, h);
    return FnvText(fragmentSource, h);
}

bool Supported() {
#ifdef __EMSCRIPTEN__
    // WebGL has no program binaries.
    return false;
#else
    GLint formats = 0;
    // GL ES 3 allows a driver to offer no binary formats at all, and then there is nothing to save
    // or load.
    glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
    return formats > 0;
#endif
}

std::string Hex(uint64_t v) {
    // Sixteen digits and the terminating zero. Padding keeps names equally long: 255 becomes
    // 00000000000000ff.
    char text[17];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(v));
    return text;
}

}  // namespace

void ProgramCache::SetFolder(std::filesystem::path folder) {
    Folder() = std::move(folder);
}

const std::filesystem::path& ProgramCache::folder() {
    return Folder();
}

std::filesystem::path ProgramCache::DefaultFolder() {
    const char* cacheHome = std::getenv("XDG_CACHE_HOME");
    // A relative or empty XDG_CACHE_HOME is passed over in favour of HOME; with neither usable the
    // result is an empty path.
    if (cacheHome != nullptr && std::filesystem::path(cacheHome).is_absolute())
        return std::filesystem::path(cacheHome) / "haulroad" / "programs";
    const char* home = std::getenv("HOME");
    if (home != nullptr && *home != '\0') return std::filesystem::path(home) / ".cache" / "haulroad" / "programs";
    return {};
}

std::filesystem::path ProgramCache::FileOf(const char* vertexSource, const char* fragmentSource) {
    if (Folder().empty()) return {};
    return Folder() / (Hex(KeyOf(vertexSource, fragmentSource)) + ".bin");
}

unsigned ProgramCache::Load(const char* vertexSource, const char* fragmentSource) {
    if (Folder().empty() || !Supported()) return 0;
    const uint64_t key = KeyOf(vertexSource, fragmentSource);
    std::ifstream in(Folder() / (Hex(key) + ".bin"), std::ios::binary);
    if (!in) return 0;
    Header h{};
    // The length is checked before it sizes the buffer, so a damaged header cannot ask for more
    // than 16 MiB. The key is compared as well, in case the file's name and content do not belong
    // together.
    if (!in.read(reinterpret_cast<char*>(&h), sizeof h) || std::memcmp(h.magic, kMagic, 4) != 0 ||
        h.version != kVersion || h.key != key || h.length == 0 || h.length > kMaxBinary)
        return 0;
    std::vector<char> binary(h.length);
    // A file cut short fails the read and altered bytes fail the checksum; both count as a miss.
    if (!in.read(binary.data(), static_cast<std::streamsize>(binary.size())) ||
        Fnv(binary.data(), binary.size()) != h.checksum)
        return 0;
#ifdef __EMSCRIPTEN__
    return 0;
#else
    const GLuint program = glCreateProgram();
    glProgramBinary(program, h.format, binary.data(), static_cast<GLsizei>(binary.size()));
    GLint ok = 0;
    // The driver may still refuse a binary it made earlier, and the link status is where it says
    // so.
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    // A refused binary may leave an error behind; it is not the caller's.
    while (glGetError() != GL_NO_ERROR) {
    }
    if (ok == GL_TRUE) return program;
    glDeleteProgram(program);
    return 0;
#endif
}

void ProgramCache::Save(unsigned program, const char* vertexSource, const char* fragmentSource) {
#ifdef __EMSCRIPTEN__
    (void)program, (void)vertexSource, (void)fragmentSource;
#else
    if (Folder().empty() || !Supported()) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > kMaxBinary) return;
    std::vector<char> binary(static_cast<size_t>(length));
    GLsizei written = 0;
    GLenum format = 0;
    glGetProgramBinary(program, length, &written, &format, binary.data());
    // An error left pending by earlier GL calls also ends up here; it costs only this save.
    if (glGetError() != GL_NO_ERROR || written <= 0) return;
    // The driver may write fewer bytes than it announced, and the header's length and checksum
    // must cover just those.
    binary.resize(static_cast<size_t>(written));
    Header h{};
    std::memcpy(h.magic, kMagic, 4);
    h.version = kVersion;
    h.key = KeyOf(vertexSource, fragmentSource);
    h.format = format;
    h.length = static_cast<uint32_t>(binary.size());
    h.checksum = Fnv(binary.data(), binary.size());
    std::error_code ec;
    std::filesystem::create_directories(Folder(), ec);
    if (ec) return;
    const std::filesystem::path file = Folder() / (Hex(h.key) + ".bin");
    // Unique per process, so two games starting at once do not write into one temporary.
    const std::filesystem::path temporary = file.string() + "." + std::to_string(::getpid()) + ".tmp";
    {
        // The inner block closes the stream before the rename. Stream errors stick, so the one
        // test after flush also catches a failed open or write.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(&h), sizeof h);
        out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        if (!out.flush()) {
            out.close();
            std::filesystem::remove(temporary, ec);
            return;
        }
    }
    // The temporary lies in the same folder, so the rename replaces the file in one step and a
    // game reading meanwhile sees the old file or the whole new one.
    std::filesystem::rename(temporary, file, ec);
    if (ec) std::filesystem::remove(temporary, ec);
#endif
}

}  // namespace engine
