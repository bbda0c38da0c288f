#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/DeviceSettings.h"

namespace engine {
class Engine;
}

namespace app {

class LocalHttpServer;

/// Runs a scenario script headless on the virtual clock. Each line is one command; `#` starts a
/// comment. The first failed expectation ends the run with exit code 1, a malformed line with 2; both
/// print the line number, the line and what was found.
class ScenarioRunner {
public:
    struct Options {
        /// Store folder; a fresh temporary folder (removed afterwards) when empty.
        std::filesystem::path storeFolder;
        bool echoLog = false;
        /// The command line's device settings; a script's `platform`, `appid` and `promo server` add to them.
        DeviceSettings device;
    };

    explicit ScenarioRunner(Options options);
    ~ScenarioRunner();

    /// Runs the script in `file`; returns the exit code (0 passed, 1 failed expectation, 2 malformed).
    int RunFile(const std::filesystem::path& file);
    /// Runs script text; `name` is used in messages.
    int RunText(const std::string& text, const std::string& name = "scenario");
    /// Where messages go (stderr by default).
    std::function<void(const std::string&)> report;

    engine::Engine& engine();

private:
    struct Line;
    int RunLine(const Line& line);
    int RunCommand(const Line& line);
    int RunExpectation(const Line& line);
    /// The `ads ...` commands: the simulated ad network's settings and the viewer's actions.
    int RunAdsCommand(const Line& line);
    /// Report a line that cannot be run (exit 2) or an expectation that does not hold (exit 1).
    int Malformed(const Line& line, const std::string& why);
    int Failed(const Line& line, const std::string& found);

    /// The runner's own HTTP server on 127.0.0.1, started by the first `serve` or `$SERVER`.
    LocalHttpServer& server();

    Options m_options;
    std::unique_ptr<LocalHttpServer> m_server;
    /// Folder of the script being run: `serve PATH FILE` reads FILE relative to it.
    std::filesystem::path m_scriptFolder;
    std::filesystem::path m_tempFolder;
    std::unique_ptr<engine::Engine> m_engine;
    bool m_started = false;
    int m_memoryMB = 4096;
};

}  // namespace app
