#pragma once

#include <filesystem>

namespace engine {

/// Linked GL programs kept between runs as the driver's own binaries, so that every start after the
/// first skips compiling GLSL: on a software renderer the first compile of a run alone costs about
/// 10 ms, a binary loads in about 1. One file per program, named by a hash of the driver's identity
/// (vendor, renderer, version) and of the program's two sources, so a driver update or a changed
/// shader simply misses. A file that is damaged, truncated or refused by the driver is ignored: the
/// program is compiled as without a cache and its file written anew. Files are written to a temporary
/// name and renamed in, so a run that dies mid-write leaves the old file or none; a folder that cannot
/// be written only means no cache. Not in a browser build (WebGL has no program binaries).
/// Main thread: the one that owns the GL context.
class ProgramCache {
public:
    /// Where programs are kept from now on; empty (the default) keeps none. Created when first written.
    static void SetFolder(std::filesystem::path folder);
    static const std::filesystem::path& folder();
    /// `$XDG_CACHE_HOME/haulroad/programs` if that variable is an absolute path, else
    /// `$HOME/.cache/haulroad/programs`, else empty.
    static std::filesystem::path DefaultFolder();

    /// A program linked from the kept binary of these sources; 0 (and nothing left behind) when there
    /// is no usable one.
    static unsigned Load(const char* vertexSource, const char* fragmentSource);
    /// Keeps the binary of `program`, linked from these sources with the retrievable hint set.
    static void Save(unsigned program, const char* vertexSource, const char* fragmentSource);
    /// The file the binary of these sources is kept in (empty without a folder). Needs the context.
    static std::filesystem::path FileOf(const char* vertexSource, const char* fragmentSource);
};

}  // namespace engine
