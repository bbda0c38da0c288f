#pragma once

#include <filesystem>
#include <string_view>

namespace engine {

/// Where the game's data files (sounds, level layouts) are found, tried in this order:
///  1. the folder named by the environment variable HAULROAD_ASSETS, when it is set and not empty
///     (an installed or moved game, or a test that wants other files);
///  2. a folder "assets" beside the running executable (a packaged copy);
///  3. the "assets" folder of the source tree the executable was built from (development builds and
///     the tests, which run from the build folder).
/// The first that exists wins; when none does, the source tree's path is returned anyway, so load
/// errors name a sensible place. Thread-safe; reads the environment on every call.
class AssetFolder {
public:
    static std::filesystem::path Root();
    /// `relative` (for example "sounds/click.wav") under Root().
    static std::filesystem::path Resolve(std::string_view relative);
};

}  // namespace engine
