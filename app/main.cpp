#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/AudioOutput.h"
#include "app/Autoplay.h"
#include "app/ScenarioRunner.h"
#ifdef HAULROAD_WINDOW
#include "app/Screenshot.h"
#include "app/WindowGame.h"
#endif

namespace {

void Usage() {
    std::fprintf(
        stderr,
        "usage: haulroad [play [--scene NAME] | autoplay [--levels A-B] | scenario FILE |\n"
        "                screenshot --scene NAME [--after SECONDS] --out FILE.png] [--store DIR] "
        "[--verbose]\n"
        "                [--record-audio FILE.wav] [--time-server URL]\n"
        "  play       the game in a window (default when a display is present)\n"
        "  autoplay   plays the career headless and prints what happens (default without a display)\n"
        "  scenario   runs a scenario script headless; exit 1 on a failed expectation, 2 on a bad line\n"
        "  screenshot renders one frame of a scene offscreen after SECONDS (default 1) to a PNG\n"
        "  --record-audio FILE.wav  also writes the game's sound mix to FILE.wav (16-bit stereo)\n"
        "  --platform android|iphone|other  the device kind the store links are made for\n"
        "  --appid ID           the game's own store identifier\n"
        "  --promo-server URL   the cross-promotion server (URL ends with /)\n"
        "  --time-server URL    the daily rewards' network time service (instead of the build's)\n");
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
    std::string scene;
    std::string out;
    double after = 1.0;
    app::AudioOutputOptions audio;
    app::DeviceSettings device;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string error;
        if (i + 1 < args.size() && a.rfind("--", 0) == 0) {
            if (auto parsed = device.Parse(a, args[i + 1], error)) {
                if (!*parsed) {
                    std::fprintf(stderr, "haulroad: %s\n", error.c_str());
                    return 2;
                }
                ++i;
                continue;
            }
        }
        if (a == "--store" && i + 1 < args.size()) {
            store = args[++i];
        } else if (a == "--levels" && i + 1 < args.size()) {
            levels = args[++i];
        } else if (a == "--scene" && i + 1 < args.size()) {
            scene = args[++i];
        } else if (a == "--out" && i + 1 < args.size()) {
            out = args[++i];
        } else if (a == "--after" && i + 1 < args.size()) {
            try {
                after = std::stod(args[++i]);
            } catch (...) {
                after = -1;
            }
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
        app::ScenarioRunner runner({store, verbose, device});
        if (!app::SetUpAudioOutput(runner.engine(), audio)) return 2;
        return runner.RunFile(file);
    }
#ifdef HAULROAD_WINDOW
    if (command == "play") return app::RunPlay({store, verbose, scene, audio, device});
    if (command == "screenshot") {
        if (scene.empty() || out.empty() || after < 0) {
            Usage();
            return 2;
        }
        app::ScreenshotOptions options;
        options.scene = scene;
        options.after = after;
        options.out = out;
        options.storeFolder = store;
        options.device = device;
        const app::ScreenshotResult result = app::TakeScreenshot(options);
        if (result.status != app::ScreenshotResult::Status::Written) {
            std::fprintf(stderr, "haulroad: screenshot: %s\n", result.message.c_str());
            return 1;
        }
        std::printf("wrote %s\n", result.message.c_str());
        return 0;
    }
#else
    if (command == "screenshot") {
        (void)after;
        std::fprintf(stderr,
                     "haulroad: this build has no window (it needs SDL2 and GL ES), so no screenshots\n");
        return 1;
    }
#endif
    if (command == "autoplay" || command == "play") {
        if (command == "play") {
            std::fprintf(stderr, "haulroad: this build has no window; playing headless, with sound\n");
            audio.device = true;  // and at the wall clock's pace, so it sounds as it plays
        }
        app::AutoplayOptions options;
        options.storeFolder = store;
        options.echoLog = verbose;
        options.device = device;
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
