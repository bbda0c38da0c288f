#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/Autoplay.h"
#include "app/ScenarioRunner.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: haulroad [play | autoplay [--levels A-B] | scenario FILE] [--store DIR] [--verbose]\n"
                 "  play       the game in a window (default when a display is present)\n"
                 "  autoplay   plays the career headless and prints what happens (default without a display)\n"
                 "  scenario   runs a scenario script headless; exit 1 on a failed expectation, 2 on a bad line\n");
}

bool ParseLevels(const std::string& text, int& first, int& last) {
    const size_t dash = text.find('-');
    try {
        if (dash == std::string::npos) {
            first = last = std::stoi(text);
        } else {
            first = std::stoi(text.substr(0, dash));
            last = std::stoi(text.substr(dash + 1));
        }
    } catch (...) {
        return false;
    }
    return first >= 0 && last <= 15 && first <= last;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string command;
    std::string file;
    std::string store;
    std::string levels;
    bool verbose = false;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--store" && i + 1 < args.size()) {
            store = args[++i];
        } else if (a == "--levels" && i + 1 < args.size()) {
            levels = args[++i];
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else if (command.empty()) {
            command = a;
        } else if (command == "scenario" && file.empty()) {
            file = a;
        } else {
            Usage();
            return 2;
        }
    }
    if (command.empty()) command = std::getenv("DISPLAY") != nullptr ? "play" : "autoplay";

    if (command == "scenario") {
        if (file.empty()) {
            Usage();
            return 2;
        }
        app::ScenarioRunner runner({store, verbose});
        return runner.RunFile(file);
    }
    if (command == "autoplay" || command == "play") {
        if (command == "play") std::fprintf(stderr, "haulroad: the window build is not part of this version; playing headless\n");
        app::AutoplayOptions options;
        options.storeFolder = store;
        options.echoLog = verbose;
        if (!levels.empty() && !ParseLevels(levels, options.firstLevel, options.lastLevel)) {
            std::fprintf(stderr, "haulroad: --levels takes A-B with 0 <= A <= B <= 15\n");
            return 2;
        }
        return app::RunAutoplay(options);
    }
    Usage();
    return 2;
}
