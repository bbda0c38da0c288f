#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AudioOutput.h"
#include "app/Autoplay.h"
#include "app/ScenarioRunner.h"

namespace {

void Usage() {
    std::fprintf(stderr,
                 "usage: haulroad [play | autoplay [--levels A-B] | scenario FILE] [--store DIR] [--verbose]\n"
                 "                [--record-audio FILE.wav]\n"
                 "  play       the game in a window (default when a display is present)\n"
                 "  autoplay   plays the career headless and prints what happens (default without a display)\n"
                 "  scenario   runs a scenario script headless; exit 1 on a failed expectation, 2 on a bad line\n"
                 "  --record-audio FILE.wav  also writes the game's sound mix to FILE.wav (16-bit stereo)\n");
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
    app::AudioOutputOptions audio;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--store" && i + 1 < args.size()) {
            store = args[++i];
        } else if (a == "--levels" && i + 1 < args.size()) {
            levels = args[++i];
        } else if (a == "--record-audio" && i + 1 < args.size()) {
            audio.recordFile = args[++i];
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
        if (!app::SetUpAudioOutput(runner.engine(), audio)) return 2;
        return runner.RunFile(file);
    }
    if (command == "autoplay" || command == "play") {
        if (command == "play") {
            std::fprintf(stderr, "haulroad: the window build is not part of this version; playing headless, with sound\n");
            audio.device = true;  // and at the wall clock's pace, so it sounds as it plays
        }
        app::AutoplayOptions options;
        options.storeFolder = store;
        options.echoLog = verbose;
        bool audioReady = true;
        options.prepare = [&](engine::Engine& e) { audioReady = app::SetUpAudioOutput(e, audio); };
        if (!levels.empty() && !ParseLevels(levels, options.firstLevel, options.lastLevel)) {
            std::fprintf(stderr, "haulroad: --levels takes A-B with 0 <= A <= B <= 15\n");
            return 2;
        }
        const int status = app::RunAutoplay(options);
        return audioReady ? status : 2;
    }
    Usage();
    return 2;
}
