/*
 * Turns the command line into one run of the game and its exit status. A leading `screenshot`
 * hands the remaining words straight to the window module; otherwise one loop gathers the options
 * of all other commands into locals, and the branch of the chosen command copies the ones it uses.
 * Windowed commands go through the table that WindowModule::Load returns, while scenario and
 * autoplay run from here. A failed recording is reported through a callback into a local string,
 * which has to be read after the engine is gone.
 */
#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/AudioOutput.h"
#include "app/Autoplay.h"
#include "app/ScenarioRunner.h"
#include "app/ScenarioScript.h"
#include "app/StartupTrace.h"
#include "engine/platform/StopSignal.h"
#ifdef HAULROAD_WINDOW
#include "app/WindowModule.h"
#endif
#ifdef HAULROAD_SDL_AUDIO
#include "engine/audio/sdl/SdlAudioOutput.h"
#endif

namespace {

// Kept a plain function without captures or arguments, because its address is also passed to the
// window module as the `usage` callback. The text goes to stderr, for --help too.
void Usage() {
    std::fprintf(
        stderr,
        "usage: haulroad [play [--scene NAME] [--frames N] | autoplay [--levels A-B] | scenario FILE |\n"
        "                touchplay [--levels A-B] [--control wheel|buttons|tilt] [--truck 0-3] [--draw-every N] |\n"
        "                screenshot --scene NAME [--after SECONDS] --out FILE.png] [--store DIR] "
        "[--verbose]\n"
        "                [--record-audio FILE.wav] [--time-server URL] [--size WxH] [--dpi N] [--safe-inset PX] [--fullscreen]\n"
        "                screenshot also: [--control wheel|buttons|tilt] [--call TYPE.OPERATION]\n"
        "                [--settle SECONDS] [--size WxH] [--dpi N] [--safe-inset PX]\n"
        "  play       the game in a window (default when a display is present)\n"
        "  autoplay   plays the career headless and prints what happens (default without a display)\n"
        "  scenario   runs a scenario script headless; exit 1 on a failed expectation, 2 on a bad line\n"
        "  touchplay  plays career levels in a window by touch alone and gives each one's time against par\n"
        "  screenshot renders one frame of a scene offscreen after SECONDS (default 1) to a PNG\n"
        "  --record-audio FILE.wav  also writes the game's sound mix to FILE.wav (16-bit stereo)\n"
        "  --platform android|iphone|other  the device kind the store links are made for\n"
        "  --appid ID           the game's own store identifier\n"
        "  --promo-server URL   the cross-promotion server (URL ends with /)\n"
        "  --time-server URL    the daily rewards' network time service (instead of the build's)\n");
}

/// "A" or "A-B", each a whole number written in digits only.
bool ParseLevels(const std::string& text, int& first, int& last) {
    namespace ss = app::scenario_script;
    // Without a dash both halves are the whole text, so "3" gives 3 to 3, while "2-5" gives 2 to
    // 5. "-5" and "2-" leave one half empty and are refused below.
    const size_t dash = text.find('-');
    const std::string a = dash == std::string::npos ? text : text.substr(0, dash);
    const std::string b = dash == std::string::npos ? text : text.substr(dash + 1);
    // Parsed into locals first, so `first` and `last` keep their old values unless the whole range
    // is good. "3--1" splits into "3" and "-1" and fails on the sign; "5-2" fails on the order.
    int64_t x = 0;
    int64_t y = 0;
    if (a.empty() || b.empty() || a[0] == '-' || b[0] == '-' || !ss::ParseIntIn(a, 0, 15, x) ||
        !ss::ParseIntIn(b, 0, 15, y) || x > y)
        return false;
    first = static_cast<int>(x);
    last = static_cast<int>(y);
    return true;
}

/// True when `file` can be written; says why not on stderr. Creates nothing that stays behind.
bool CanWrite(const std::filesystem::path& file) {
    // Has to be asked before the open, which creates a missing file; afterwards the two cases
    // could not be told apart.
    const bool existed = std::filesystem::exists(file);
    // There is no O_TRUNC, so this trial leaves the contents of an existing file alone. O_NONBLOCK
    // makes a named pipe without a reader fail at once instead of holding up the start.
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0644);
    if (fd < 0) {
        std::fprintf(stderr, "haulroad: --record-audio %s: %s\n", file.c_str(), std::strerror(errno));
        return false;
    }
    ::close(fd);
    // Removes only what the trial itself created; a file that was there before stays.
    if (!existed) ::unlink(file.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    app::StartupTrace::Mark("main");
    // Installed before any command starts, since the branches below ask StopSignal::Received()
    // after their run to choose the exit status.
    engine::StopSignal::Install();
    std::vector<std::string> args(argv + 1, argv + argc);
#ifdef HAULROAD_WINDOW
    // Recognised only as the first word, because everything after it belongs to the screenshot's
    // own parser and must not pass through the option loop below.
    if (!args.empty() && args[0] == "screenshot") {
        std::string error;
        const app::WindowModule* window = app::WindowModule::Load(error);
        if (window == nullptr) {
            std::fprintf(stderr, "haulroad: screenshot: %s\n", error.c_str());
            return 1;
        }
        return window->screenshot({args.begin() + 1, args.end()}, &Usage);
    }
#endif
    bool haveCommand = false;
    std::string command;
    std::string file;
    std::string store;
    std::string levels;
    // Tells an empty value from an absent option: `--levels ""` is refused, while no --levels at
    // all keeps the command's default range.
    bool levelsGiven = false;
    int frames = 0;  // play: quit after this many frames (0: play on)
    bool verbose = false;
    std::string scene;
    int width = 1280, height = 720;
    bool fullscreen = false;
    float dpi = 0, safeInset = 0;
    // A truck of -1 means that none was chosen; the option itself accepts only 0 to 3.
    int control = 0, truck = -1, drawEvery = 1;  // touchplay's
    app::AudioOutputOptions audio;
    app::DeviceSettings device;
    // Options may stand before or after the command, because the loop only collects them and
    // nothing runs until it has ended.
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        std::string error;
        if (i + 1 < args.size() && a.rfind("--", 0) == 0) {
            // Three outcomes: no value means the word is not a device option and the chain below
            // tries it, false means a bad value with its reason in `error`, and true means it was
            // taken, so its value is stepped over.
            if (auto parsed = device.Parse(a, args[i + 1], error)) {
                if (!*parsed) {
                    std::fprintf(stderr, "haulroad: %s\n", error.c_str());
                    return 2;
                }
                ++i;
                continue;
            }
        }
        // Options with a value match only when another word follows. As the last word, `--store`
        // falls through to the branch for unknown options, whose message also covers the missing
        // value.
        if (a == "--store" && i + 1 < args.size()) {
            store = args[++i];
        } else if (a == "--levels" && i + 1 < args.size()) {
            levels = args[++i];
            levelsGiven = true;
        } else if (a == "--scene" && i + 1 < args.size()) {
            scene = args[++i];
        } else if ((a == "--out" || a == "--after") && i + 1 < args.size()) {
            // The value must still be skipped, or it would be taken for the command or the
            // scenario file.
            ++i;  // a screenshot's, in a build without the window (it says so below)
        } else if (a == "--size" && i + 1 < args.size()) {
            // Both numbers must be read before the bounds count: "1280" alone converts one number,
            // not two, and is refused.
            if (std::sscanf(args[++i].c_str(), "%dx%d", &width, &height) != 2 || width < 64 || height < 64 ||
                width > 8192 || height > 8192) {
                std::fprintf(stderr, "haulroad: --size takes WxH, each 64..8192\n");
                return 2;
            }
        } else if (a == "--frames" && i + 1 < args.size()) {
            int64_t count = 0;
            // The lower bound is 1 because 0 is the default that means playing on. The increment
            // has happened by the time the message is built, so args[i] there is the value.
            if (!app::scenario_script::ParseIntIn(args[++i], 1, 1000000, count)) {
                std::fprintf(stderr, "haulroad: --frames takes a count from 1 to 1000000, not \"%s\"\n",
                             args[i].c_str());
                return 2;
            }
            frames = static_cast<int>(count);
        } else if (a == "--dpi" && i + 1 < args.size()) {
            dpi = std::strtof(args[++i].c_str(), nullptr);
            // Written as a negated range so that NaN, which fails both comparisons, is refused as
            // well. Text without a number becomes 0 and is below the range, so a dpi of 0 can only
            // mean that the option was not given.
            if (!(dpi >= 50 && dpi <= 1200)) {
                std::fprintf(stderr, "haulroad: --dpi takes a density of 50..1200 pixels per inch\n");
                return 2;
            }
        } else if (a == "--safe-inset" && i + 1 < args.size()) {
            safeInset = std::strtof(args[++i].c_str(), nullptr);
            if (!(safeInset >= 0 && safeInset <= 400)) {
                std::fprintf(stderr, "haulroad: --safe-inset takes 0..400 pixels\n");
                return 2;
            }
        } else if (a == "--control" && i + 1 < args.size()) {
            const std::string& mode = args[++i];
            // The numbers are handed on as TouchPlayOptions::mode; -1 only marks an unknown word
            // and never leaves this branch.
            control = mode == "wheel" ? 0 : mode == "buttons" ? 1 : mode == "tilt" ? 2 : -1;
            if (control < 0) {
                std::fprintf(stderr, "haulroad: --control takes wheel, buttons or tilt\n");
                return 2;
            }
        } else if ((a == "--truck" || a == "--draw-every") && i + 1 < args.size()) {
            int64_t n = 0;
            // Both options share this branch, and the flag picks the range, the wording and the
            // variable that is set: 0 to 3 for the truck, 1 to 600 for the drawing interval, where
            // 0 is refused.
            const bool isTruck = a == "--truck";
            if (!app::scenario_script::ParseIntIn(args[++i], isTruck ? 0 : 1, isTruck ? 3 : 600, n)) {
                std::fprintf(stderr, "haulroad: %s takes %s, not \"%s\"\n", a.c_str(),
                             isTruck ? "the garage's truck 0..3" : "a count of frames 1..600", args[i].c_str());
                return 2;
            }
            (isTruck ? truck : drawEvery) = static_cast<int>(n);
        } else if (a == "--fullscreen") {
            fullscreen = true;
        } else if (a == "--record-audio" && i + 1 < args.size()) {
            audio.recordFile = args[++i];
        } else if (a == "--verbose") {
            verbose = true;
        } else if (a == "-h" || a == "--help") {
            Usage();
            return 0;
        } else if (a.size() > 1 && a[0] == '-') {
            // A lone "-" is one character long and is not caught here; it counts as a plain word,
            // so `scenario -` takes it as the file.
            std::fprintf(stderr, "haulroad: unknown option or missing value: \"%s\"\n", a.c_str());
            Usage();
            return 2;
        } else if (!haveCommand) {
            // A flag of its own, because an empty word also counts as a command and should end as
            // an unknown one instead of choosing the default.
            haveCommand = true;
            command = a;
        } else if (command == "scenario" && file.empty()) {
            // Only scenario takes a second plain word, and the command has to come before it. Any
            // further word ends in the usage text.
            file = a;
        } else {
            Usage();
            return 2;
        }
    }
    // A build without the window may choose play here too; it then goes on to the headless branch
    // further down.
    if (!haveCommand) command = std::getenv("DISPLAY") != nullptr ? "play" : "autoplay";
    // Tried before any engine starts, so a bad path costs no playing time.
    if (!audio.recordFile.empty() && !CanWrite(audio.recordFile)) return 2;
    // A recording cut short (a full disk) fails the run, with the reason, once its engine is gone and
    // the file is closed.
    std::string recordingFailed;
    // The string is captured by reference, so copies of `audio` handed to a command still report
    // into this one. It must outlive every engine started below.
    audio.onRecordingFailed = [&recordingFailed](const std::string& reason) { recordingFailed = reason; };
    const auto withRecording = [&recordingFailed](int status) {
        // A failed recording turns a status of 0 into 1, but a status such as 2 or a signal's
        // stays, since it already tells of a failure.
        if (recordingFailed.empty()) return status;
        std::fprintf(stderr, "haulroad: %s\n", recordingFailed.c_str());
        return status == 0 ? 1 : status;
    };

    if (command == "scenario") {
        if (file.empty()) {
            Usage();
            return 2;
        }
        int status = 0;
        {
            // The inner block destroys the runner before withRecording reads the string, so a
            // failure reported while the runner closes down still counts.
            app::ScenarioRunner runner({store, verbose, device});
            if (!app::SetUpAudioOutput(runner.engine(), audio)) return 2;
            app::StartupTrace::Mark("scenario started");
            status = runner.RunFile(file);
        }
        // After a signal its status replaces the script's, whose run was cut short.
        return withRecording(engine::StopSignal::Received() ? engine::StopSignal::ExitStatus() : status);
    }
#ifdef HAULROAD_WINDOW
    // Closing the window and SIGINT/SIGTERM both end play normally, after the store is flushed.
    if (command == "play") {
        // The first five fields are filled by position and depend on their order in PlayOptions;
        // the rest are set by name.
        app::PlayOptions play{store, verbose, scene, audio, device};
        play.width = width;
        play.height = height;
        play.fullscreen = fullscreen;
        play.dpi = dpi;
        play.safeInset = safeInset;
        play.frames = frames;
        std::string error;
        const app::WindowModule* window = app::WindowModule::Load(error);
        if (window == nullptr) {
            std::fprintf(stderr, "haulroad: %s\n", error.c_str());
            return 1;
        }
        app::StartupTrace::Mark("window module loaded");
        const int status = window->play(play);
        app::StartupTrace::Mark("window closed");
        // RunPlay owns its engine as a local, so the engine is gone by now and the recording's
        // outcome is known.
        return withRecording(status);
    }
    if (command == "touchplay") {
        app::TouchPlayOptions touch;
        touch.storeFolder = store;
        touch.echoLog = verbose;
        touch.mode = control;
        touch.truck = truck;
        touch.drawEvery = drawEvery;
        touch.width = width;
        touch.height = height;
        touch.dpi = dpi;
        touch.safeInset = safeInset;
        touch.device = device;
        // The range is checked only by the commands that use it, before anything is loaded or
        // started.
        if (levelsGiven && !ParseLevels(levels, touch.firstLevel, touch.lastLevel)) {
            std::fprintf(stderr, "haulroad: --levels takes A-B with 0 <= A <= B <= 15\n");
            return 2;
        }
        std::string error;
        const app::WindowModule* window = app::WindowModule::Load(error);
        if (window == nullptr) {
            std::fprintf(stderr, "haulroad: %s\n", error.c_str());
            return 1;
        }
        return window->touchplay(touch);
    }
#else
    (void)control, (void)truck, (void)drawEvery;
    // Both are known commands, so they get the reason why they cannot run instead of the message
    // for an unknown one.
    if (command == "screenshot" || command == "touchplay") {
        (void)width, (void)height, (void)fullscreen, (void)dpi, (void)safeInset;
        std::fprintf(stderr,
                     "haulroad: this build has no window (it needs SDL2 and GL ES), so no screenshots or touch play\n");
        return 1;
    }
#endif
    // With the window built in, play has already returned above, so it arrives here only in a
    // build without one.
    if (command == "autoplay" || command == "play") {
        if (command == "play") {
            std::fprintf(stderr, "haulroad: this build has no window; playing headless, with sound\n");
            audio.device = true;  // and at the wall clock's pace, so it sounds as it plays
#ifdef HAULROAD_SDL_AUDIO
            // The opener is set only when SDL audio is built in; otherwise it keeps the default of
            // AudioOutputOptions.
            audio.openDevice = [](int rate, std::string& error) -> std::unique_ptr<engine::AudioSink> {
                return engine::SdlAudioOutput::Open(rate, error);
            };
#endif
        }
        app::AutoplayOptions options;
        options.storeFolder = store;
        options.echoLog = verbose;
        options.device = device;
        bool audioReady = true;
        // The sound needs an engine, which RunAutoplay supplies, so the set-up goes in as a
        // callback. It returns nothing, hence the outcome is kept in `audioReady` and read after
        // the run; both captured locals live until then.
        options.prepare = [&](engine::Engine& e) { audioReady = app::SetUpAudioOutput(e, audio); };
        if (levelsGiven && !ParseLevels(levels, options.firstLevel, options.lastLevel)) {
            std::fprintf(stderr, "haulroad: --levels takes A-B with 0 <= A <= B <= 15\n");
            return 2;
        }
        const int status = app::RunAutoplay(options);
        // The order decides which status wins: a signal first, then a failed sound set-up with 2,
        // and only then the run's own result, adjusted for the recording.
        if (engine::StopSignal::Received()) return withRecording(engine::StopSignal::ExitStatus());
        return audioReady ? withRecording(status) : 2;
    }
    // A `screenshot` that follows an option also ends here in a build with the window, because
    // only the first word is looked at for it.
    std::fprintf(stderr, "haulroad: unknown command \"%s\"\n", command.c_str());
    Usage();
    return 2;
}
