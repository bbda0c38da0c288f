/*
 * Runs a text script against its own engine on a virtual clock, where a line either acts on the
 * device, store, server, ads or scene, or checks a result. RunFile reads the text, RunText splits
 * it and passes the lines in order to RunLine, which sends "expect" lines to RunExpectation and
 * the others to RunCommand. The first outcome other than kOk ends the script. Commands that step
 * frames need a start line before them, while settings such as platform and memory are taken only
 * before it. The local server is made on first use and shared by later lines.
 */
#include "app/ScenarioRunner.h"

#include "app/CowWalker.h"
#include "kits/input/Joystick.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <glm/geometric.hpp>

#include "app/LocalHttpServer.h"
#include "app/ScenarioScript.h"
#include "engine/bindings/FieldPath.h"
#include "engine/core/Engine.h"
#include "engine/platform/DeviceClock.h"
#include "engine/platform/RegularFile.h"
#include "engine/platform/StopSignal.h"
#include "engine/store/PersistentStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameBindings.h"
#include "kits/ads/AdNetwork.h"
#include "game/menu/WorldClockAnswer.h"
#include "kits/vehicle/Autopilot.h"
#include "kits/vehicle/VehicleController.h"
#include "kits/vehicle/VehicleSceneManager.h"

namespace app {

namespace {

/// Outcome of one line: 0 go on, 1 failed expectation, 2 malformed.
constexpr int kOk = 0;
// Also the outcome of a command whose target is not in the scene, and of a finished script whose
// store could not be saved.
constexpr int kFailed = 1;
// Also the outcome when the script, or a file it serves, cannot be read.
constexpr int kMalformed = 2;

// 16 shifted left by 20 bits is 16 MiB, or 16777216 bytes. The same limit holds for files given to
// serve.
constexpr size_t kMaxScriptBytes = 16u << 20;

// The usage texts are built from the limits the commands check, so a changed limit shows up in the
// message too.
const std::string kWaitUsage = "wait SECONDS takes 0 to " + std::to_string(scenario_script::kMaxRunSeconds);
const std::string kDriveUsage =
    "drive [SECONDS] takes 0 to " + std::to_string(scenario_script::kMaxRunSeconds);
const std::string kFramesUsage =
    "frames N takes a whole number from 0 to " + std::to_string(scenario_script::kMaxFrames);

using scenario_script::IsQuoted;
using scenario_script::ParseDouble;
using scenario_script::ParseInt;
using scenario_script::ParseIntIn;
using scenario_script::Unquote;

/// A literal of a script line: integers, decimals, yes/no, none, "quoted text" or a bare word.
engine::Value ParseValue(const std::string& s) {
    int64_t i = 0;
    double d = 0;
    // Quotes are looked at first, so a quoted 5 or "none" stays text instead of turning into a
    // number or an empty value.
    if (IsQuoted(s)) return Unquote(s);
    // Whole numbers are tried before decimals, so 5 becomes an integer and is not taken as the
    // decimal 5.0.
    if (ParseInt(s, i)) return i;
    if (ParseDouble(s, d)) return d;
    if (s == "yes" || s == "true") return true;
    if (s == "no" || s == "false") return false;
    if (s == "none") return engine::Value{};
    return s;
}

// A handle that points at nothing counts as none just as an empty value does, so an unset object
// field matches "none".
bool IsNone(const engine::Value& v) {
    if (std::holds_alternative<std::monostate>(v)) return true;
    if (auto* h = std::get_if<engine::Handle<engine::GameObject>>(&v)) return !*h;
    if (auto* h = std::get_if<engine::Handle<engine::Component>>(&v)) return !*h;
    return false;
}

// The type of the value found picks the comparison, not the way the script wrote the expected one.
// Numbers match across integer and decimal, within 0.001 once a decimal is involved: a field of
// 2.0004 matches 2, one of 2.01 does not. A type with no rule for the expected literal gives
// false.
bool Matches(const engine::Value& found, const std::string& expected) {
    // A bare none is settled before the types are looked at; to match the text none, the script
    // puts it in quotes.
    if (expected == "none") return IsNone(found);
    const engine::Value want = ParseValue(expected);
    if (auto* b = std::get_if<bool>(&found)) {
        if (auto* wb = std::get_if<bool>(&want)) return *b == *wb;
        // A flag can be written as a number: true equals 1 and false equals 0, while 2 matches
        // neither.
        if (auto* wi = std::get_if<int64_t>(&want)) return (*b ? 1 : 0) == *wi;
        return false;
    }
    if (auto* i = std::get_if<int64_t>(&found)) {
        if (auto* wi = std::get_if<int64_t>(&want)) return *i == *wi;
        if (auto* wd = std::get_if<double>(&want)) return std::fabs(static_cast<double>(*i) - *wd) <= 0.001;
        if (auto* wb = std::get_if<bool>(&want)) return *i == (*wb ? 1 : 0);
        return false;
    }
    if (auto* d = std::get_if<double>(&found)) {
        if (auto* wi = std::get_if<int64_t>(&want)) return std::fabs(*d - static_cast<double>(*wi)) <= 0.001;
        if (auto* wd = std::get_if<double>(&want)) return std::fabs(*d - *wd) <= 0.001;
        return false;
    }
    // Text is compared with the words as written, not with the parsed literal, so a field holding
    // 007 is matched by 007 and not by 7.
    if (auto* s = std::get_if<std::string>(&found)) return *s == Unquote(expected);
    // An object or component is matched by its object's name.
    if (engine::GameObject* g = engine::FieldPath::ObjectOf(found)) return g->name() == Unquote(expected);
    return false;
}

/// A date and time as a script writes it: the round-trip form ("2026-12-23T14:05:09.1234567+01:00"), or
/// shorter ISO forms (seconds or minutes last, an offset or "Z"; without one, UTC; a date alone is
/// midnight UTC).
std::optional<engine::DateTime> ParseScriptDateTime(const std::string& text) {
    // The full round-trip form is tried first; what follows splits a shorter text into a body and
    // an offset.
    if (auto t = engine::DateTime::ParseRoundTrip(text)) return t;
    std::string body = text;
    std::string zone = "+00:00";
    if (!body.empty() && body.back() == 'Z') {
        body.pop_back();
    } else if (body.size() > 6 && (body[body.size() - 6] == '+' || body[body.size() - 6] == '-') &&
               body[body.size() - 3] == ':') {
        // The colon test keeps the hyphens of a plain date from passing for an offset. In
        // "2026-12-23" the sixth character from the end is a hyphen, but the third from the end is
        // a hyphen as well, not a colon. In "2026-12-23T14:05+01:00" both fit, so "+01:00" is cut
        // off and "2026-12-23T14:05" remains.
        zone = body.substr(body.size() - 6);
        body.resize(body.size() - 6);
    }
    // The offset is put back behind the body for each pattern, so one list serves texts with and
    // without one: "2026-12-23" is tried as "2026-12-23+00:00". A text that fits none of the
    // patterns gives no value.
    for (const char* pattern : {"yyyy-MM-dd'T'HH:mm:ss.fffffff", "yyyy-MM-dd'T'HH:mm:ss.fff",
                                "yyyy-MM-dd'T'HH:mm:ss", "yyyy-MM-dd'T'HH:mm", "yyyy-MM-dd"})
        if (auto t = engine::DateTime::ParseExact(body + zone, std::string(pattern) + "zzz")) return t;
    return std::nullopt;
}

/// The path the runner's stand-in network time service answers at.
constexpr const char* kTimeServicePath = "/time";

/// The autopilot drives the active player vehicle, in frames of 1/60 s, until a zone takes control
/// away (control was on and turns off), the vehicle has stopped at its destination, or `seconds` pass.
void DriveWithAutopilot(engine::Engine& e, double seconds) {
    constexpr double kFrame = 1.0 / 60.0;
    kits::Autopilot pilot(e);
    bool hadControl = false;
    // Rounded to the nearest whole frame, so 2.5 s is 150 frames and 0.01 s, at 0.6 of a frame, is
    // 1.
    const auto frames = static_cast<int64_t>(std::llround(seconds * 60.0));
    for (int64_t i = 0; i < frames && !e.quitRequested(); ++i) {
        // Looked up again in each frame, since a frame can change or remove the active vehicle.
        kits::VehicleController* v = kits::VehicleSceneManager::Of(e).activePlayerVehicle.Get();
        // Remembers that control was on at some time, so a vehicle still waiting for control at
        // the start does not end the drive.
        if (v != nullptr && v->canControl) hadControl = true;
        if (v != nullptr && hadControl && !v->canControl) break;
        // The pilot acts before the frame that uses its input. Arrival alone is not enough: frames
        // go on until the speed, in either direction, is under 0.5.
        if (pilot.Update(kFrame) == kits::Autopilot::State::Arrived && v != nullptr &&
            std::fabs(v->speed) < 0.5f)
            break;
        e.RunFrame(kFrame);
    }
}

/// The autopilot's thumb on the joystick walks the cow on screen towards the truck, in frames of
/// 1/60 s, until it has walked in or `seconds` pass; the stick is released either way.
void WalkCowIn(engine::Engine& e, double seconds) {
    constexpr double kFrame = 1.0 / 60.0;
    CowWalker walker(e);
    const auto frames = static_cast<long>(std::llround(seconds * 60.0));
    bool walked = false;
    for (long i = 0; i < frames && !e.quitRequested(); ++i) {
        const CowWalker::State state = walker.Update();
        // States before the first step are waited through; only after some walking does another
        // state mean that the walk is over.
        if (state == CowWalker::State::Walking) walked = true;
        if (walked && state != CowWalker::State::Walking) break;
        e.RunFrame(kFrame);
    }
    // Stands after the loop so that each way out of it, including a quit request, passes here. A
    // stick left pushed would still steer in the frames of later commands.
    for (kits::Joystick* stick : kits::Joystick::Shown(e)) stick->Release();
}

}  // namespace

// Adds nothing to the parser's line. With one base and no constructors it is an aggregate, which
// lets RunText build it straight from a moved ScriptLine.
struct ScenarioRunner::Line : scenario_script::ScriptLine {};

ScenarioRunner::ScenarioRunner(Options options) : m_options(std::move(options)) {
    report = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
    std::filesystem::path folder = m_options.storeFolder;
    if (folder.empty()) {
        // mkdtemp writes the folder's final name over the X's, so it needs a string it can change.
        // m_tempFolder is set only for a folder made here, and the destructor therefore leaves a
        // folder given in the options alone.
        std::string templ = (std::filesystem::temp_directory_path() / "haulroad-scenario-XXXXXX").string();
        if (mkdtemp(templ.data()) != nullptr) m_tempFolder = templ;
        folder = m_tempFolder;
    }
    engine::EngineConfig config;
    config.storeFolder = folder;
    config.virtualClock = true;
    m_engine = std::make_unique<engine::Engine>(config);
    m_engine->log().SetEcho(m_options.echoLog);
    game::Boot(*m_engine);
    // Applied after Boot, so the options have the last word on platform values that both of them
    // set.
    m_options.device.ApplyTo(*m_engine);
}

ScenarioRunner::~ScenarioRunner() {
    // The engine goes first, while the server and the store folder it works with still exist; the
    // folder is removed once nothing is left to write to it.
    m_engine.reset();
    m_server.reset();
    if (!m_tempFolder.empty()) {
        // The overload with an error code reports a failed removal through ec instead of throwing,
        // which in a destructor would end the program.
        std::error_code ec;
        std::filesystem::remove_all(m_tempFolder, ec);
    }
}

engine::Engine& ScenarioRunner::engine() {
    return *m_engine;
}

LocalHttpServer& ScenarioRunner::server() {
    // Made by the first caller, so a script that never needs a server runs without one. Later
    // calls get the same server with the answers set so far.
    if (!m_server) m_server = std::make_unique<LocalHttpServer>();
    return *m_server;
}

// A file that cannot be read counts as malformed, not as a failed expectation, since nothing was
// checked.
int ScenarioRunner::RunFile(const std::filesystem::path& file) {
    engine::RegularFile::Options options;
    options.maxBytes = kMaxScriptBytes;
    std::string text;
    std::string error;
    switch (engine::RegularFile::Read(file, options, text, error)) {
        case engine::RegularFile::Status::Missing:
            report("cannot read scenario " + file.string() + ": no such file");
            return kMalformed;
        case engine::RegularFile::Status::Failed:
            report("cannot read scenario: " + error);
            return kMalformed;
        case engine::RegularFile::Status::Ok:
            break;
    }
    // Set before the script runs, because serve looks for relative files in this folder.
    m_scriptFolder = file.parent_path();
    return RunText(text, file.string());
}

int ScenarioRunner::RunText(const std::string& text, const std::string& name) {
    // A split error does not stop the lines that were read before it: they run first and the error
    // is reported after them.
    scenario_script::SplitResult script = scenario_script::Split(text);
    // A script with an error and no lines is not called empty here; it falls through to the error
    // report at the end.
    if (script.lines.empty() && script.error.empty()) {
        report(name + ": no commands: an empty script checks nothing");
        return kMalformed;
    }
    for (scenario_script::ScriptLine& scriptLine : script.lines) {
        Line line{std::move(scriptLine)};
        // $SERVER stands for the runner's own server ("http://127.0.0.1:PORT/") in any argument.
        if (line.text.find("$SERVER") != std::string::npos) {
            for (size_t at = line.text.find("$SERVER"); at != std::string::npos;
                 at = line.text.find("$SERVER", at)) {
                const std::string base = server().baseUrl();
                // 7 is the length of "$SERVER".
                line.text.replace(at, 7, base);
                // Steps over the inserted address, so the search goes on with the text behind it
                // and finds further uses in the same line.
                at += base.size();
            }
            // The words were cut from the text before the replacement, so they are cut again;
            // otherwise commands would still see "$SERVER".
            scenario_script::Tokenize(line.text, line.words);
        }
        const int result = RunLine(line);
        if (result != kOk) return result;
        // Looked at after the line's own outcome, so a line that failed is reported as such even
        // if a signal arrived while it ran. The signal's exit status takes the place of the three
        // outcomes.
        if (engine::StopSignal::Received()) {
            report(name + ": stopped by signal " + std::to_string(engine::StopSignal::Number()) +
                   " at line " + std::to_string(line.number));
            return engine::StopSignal::ExitStatus();
        }
    }
    if (!script.error.empty()) {
        report(name + ":" + std::to_string(script.errorLine) + ": malformed: " + script.error);
        return kMalformed;
    }
    engine::PersistentStore& store = m_engine->store();
    // Reached only when all lines passed. Flushing first makes writes that are still pending count
    // among the failed saves tested next.
    store.Flush();
    if (store.FailedSaves() > 0) {
        report(name + ": progress could not be saved (" + std::to_string(store.FailedSaves()) +
               " failed saves): " + store.LastSaveError());
        return kFailed;
    }
    return kOk;
}

// Reports a mistake in the script itself and returns the outcome, so that callers can report and
// leave in one statement.
int ScenarioRunner::Malformed(const Line& line, const std::string& why) {
    report("line " + std::to_string(line.number) + ": malformed: " + scenario_script::Shorten(line.text) +
           "\n  " + why);
    return kMalformed;
}

// Reports a well-formed line that the game did not satisfy: first the line as the expectation,
// then what was there instead.
int ScenarioRunner::Failed(const Line& line, const std::string& found) {
    report("line " + std::to_string(line.number) + ": expected: " + scenario_script::Shorten(line.text) +
           "\n  found: " + found);
    return kFailed;
}

int ScenarioRunner::RunLine(const Line& line) {
    // Needs at least one word in the line.
    if (line.words[0] == "expect") return RunExpectation(line);
    return RunCommand(line);
}

// Compares the first word with one command after another, and each branch returns its own outcome,
// so the end is reached only by an unknown word. Branches test the number of words before they use
// them. A wrong form is malformed, while a well-formed command that the current scene cannot carry
// out is failed.
int ScenarioRunner::RunCommand(const Line& line) {
    auto& e = *m_engine;
    const auto& w = line.words;
    auto malformed = [&](const std::string& why) { return Malformed(line, why); };
    auto failed = [&](const std::string& found) { return Failed(line, found); };
    auto needRunning = [&]() { return m_started; };
    const std::string& cmd = w[0];

    if (cmd == "store") {
        if (w.size() >= 2 && w[1] == "clear" && w.size() == 2) {
            e.store().DeleteAll();
            return kOk;
        }
        if (w.size() < 4) return malformed("store int KEY N | store text KEY TEXT | store clear");
        if (w[1] == "int") {
            int64_t n = 0;
            // The range is that of the 32-bit number the store takes. Without it the cast below
            // would change the value: 2147483648 would be stored as -2147483648.
            if (w.size() != 4 || !ParseIntIn(w[3], INT32_MIN, INT32_MAX, n))
                return malformed("store int KEY N needs a whole number from -2147483648 to 2147483647");
            e.store().SetInt(w[2], static_cast<int32_t>(n));
            return kOk;
        }
        if (w[1] == "text") {
            // Takes the rest of the line behind the key instead of a single word, so a text with
            // blanks works without quotes.
            e.store().SetString(w[2], Unquote(line.RestAfter(3)));
            return kOk;
        }
        return malformed("store int|text|clear");
    }
    if (cmd == "serve") {
        // serve PATH FILE | serve PATH down | serve PATH slow SECONDS | serve PATH hold
        if (w.size() < 3 || Unquote(w[1]).empty() || Unquote(w[1])[0] != '/')
            return malformed("serve PATH FILE|down|slow SECONDS|hold (PATH starts with /)");
        const std::string path = Unquote(w[1]);
        // Quotes stay on the words until Unquote, so a file that is really called down or hold can
        // still be served by quoting its name.
        if (w[2] == "down" && w.size() == 3) {
            server().Down(path);
            return kOk;
        }
        if (w[2] == "hold" && w.size() == 3) {
            server().Hold(path);
            return kOk;
        }
        // Matched without counting the words, so that a forgotten number gets the usage text for
        // slow and is not taken for a file name.
        if (w[2] == "slow") {
            double seconds = 0;
            if (w.size() != 4 || !ParseDouble(w[3], seconds) || seconds < 0 ||
                seconds > scenario_script::kMaxRunSeconds)
                return malformed("serve PATH slow SECONDS (0 to " +
                                 std::to_string(scenario_script::kMaxRunSeconds) + ")");
            server().Slow(path, seconds);
            return kOk;
        }
        if (w.size() != 3) return malformed("serve PATH FILE|down|slow SECONDS|hold");
        std::filesystem::path file = Unquote(w[2]);
        // Relative names start at the script's folder, so a scenario finds its files from any
        // working directory. For a text run without a file the name is left as it is.
        if (file.is_relative() && !m_scriptFolder.empty()) file = m_scriptFolder / file;
        engine::RegularFile::Options options;
        options.maxBytes = kMaxScriptBytes;
        std::string bytes;
        std::string error;
        const auto status = engine::RegularFile::Read(file, options, bytes, error);
        if (status != engine::RegularFile::Status::Ok)
            return malformed("cannot read " +
                             (status == engine::RegularFile::Status::Missing ? file.string() : error));
        server().Serve(path, bytes);
        return kOk;
    }
    if (cmd == "clock") {
        // clock set ISO | clock advance HOURS: the device's own clock, before or after start.
        if (w.size() == 3 && w[1] == "set") {
            auto at = ParseScriptDateTime(Unquote(w[2]));
            if (!at)
                return malformed("clock set takes a date and time such as 2026-12-23T14:05:09.1234567+01:00");
            e.platform().deviceClock().Set(*at);
            return kOk;
        }
        double hours = 0;
        // Hours can have decimals: 1.5 moves the clock by 90 minutes.
        if (w.size() == 3 && w[1] == "advance" && ParseDouble(w[2], hours)) {
            e.platform().deviceClock().Advance(engine::TimeSpan::FromHours(hours));
            return kOk;
        }
        return malformed("clock set ISO | clock advance HOURS");
    }
    if (cmd == "timeserver") {
        // timeserver ISO|down: what the network time service on the runner's server answers; the game
        // takes its address from the next menu on.
        if (w.size() != 2) return malformed("timeserver ISO|down");
        if (w[1] == "down") {
            server().Down(kTimeServicePath);
        } else {
            auto at = ParseScriptDateTime(Unquote(w[1]));
            if (!at)
                return malformed("timeserver takes a date and time such as 2026-12-23T14:05+01:00, or down");
            // The pattern ends at the minutes, so a time of 14:05:09 is answered as 14:05 with its
            // offset.
            server().Serve(kTimeServicePath, game::WorldClockAnswerFor(*at, "yyyy-MM-dd'T'HH:mmzzz"));
        }
        // The base address ends in a slash and the path begins with one, so one is dropped to give
        // "/time" and not "//time". The address is set for down too, so that the game asks this
        // server and gets its failure.
        e.platform().timeServerUrl = server().baseUrl() + std::string(kTimeServicePath).substr(1);
        return kOk;
    }
    if (cmd == "app") {
        // app background | app foreground: the player leaves the game and comes back.
        // The ad network reports the same moves as the platform's application-state event.
        auto* network = e.FindSystem<kits::AdNetwork>();
        if (w.size() == 2 && w[1] == "background") {
            // Focus is lost before the pause, and the way back undoes the two in the opposite
            // order. The ad network hears of the move last, if the game has one.
            e.SetApplicationFocus(false);
            e.SetApplicationPaused(true);
            if (network != nullptr) network->SetAppState(kits::AppState::Background);
            return kOk;
        }
        if (w.size() == 2 && w[1] == "foreground") {
            e.SetApplicationPaused(false);
            e.SetApplicationFocus(true);
            if (network != nullptr) network->SetAppState(kits::AppState::Foreground);
            return kOk;
        }
        return malformed("app background|foreground");
    }
    if (cmd == "platform" || cmd == "appid" || (cmd == "promo" && w.size() >= 2 && w[1] == "server")) {
        // platform NAME | appid ID | promo server URL, before start: as the command-line options.
        const bool promo = cmd == "promo";
        // "promo server URL" has one word more than the other two forms, hence 3 against 2.
        if (w.size() != (promo ? 3u : 2u)) return malformed(promo ? "promo server URL" : cmd + " VALUE");
        if (m_started) return malformed(cmd + " must come before start");
        DeviceSettings settings;
        std::string error;
        if (!*settings.Parse(promo ? "promo server" : cmd, Unquote(w.back()), error)) return malformed(error);
        settings.ApplyTo(e);
        return kOk;
    }
    if (cmd == "memory") {
        int64_t mb = 0;
        // Zero is refused, and the upper end is the largest value that fits the int it is stored
        // in.
        if (w.size() != 2 || !ParseIntIn(w[1], 1, INT32_MAX, mb))
            return malformed("memory MB needs a whole number from 1 to 2147483647");
        if (m_started) return malformed("memory must come before start");
        e.platform().systemMemorySize = static_cast<int>(mb);
        return kOk;
    }
    if (cmd == "ads") return RunAdsCommand(line);
    if (cmd == "start") {
        if (w.size() > 2) return malformed("start [SCENE]");
        // Without a name, the first scene of the build order is used. An empty order gives an
        // empty name, which the index test below turns down unless it is known.
        std::string scene =
            w.size() == 2 ? Unquote(w[1]) : (e.buildOrder().empty() ? "" : e.buildOrder()[0].name);
        if (e.BuildIndexOf(scene) < 0) return malformed("no scene \"" + scene + "\" in the build order");
        // The first start loads at once. A later one asks for the load as the game would and runs
        // a frame, so that the request is handled before the next script line.
        if (!m_started) {
            e.LoadSceneNow(scene);
            m_started = true;
        } else {
            e.LoadScene(scene);
            e.RunFrame();
        }
        return kOk;
    }
    if (cmd == "wait") {
        double seconds = 0;
        if (w.size() != 2 || !ParseDouble(w[1], seconds) || seconds < 0 ||
            seconds > scenario_script::kMaxRunSeconds)
            return malformed(kWaitUsage);
        if (!needRunning()) return malformed("wait before start");
        // Half a second is 30 frames. A quit request ends the wait early, and the line still
        // counts as passed.
        const auto frames = static_cast<int64_t>(std::llround(seconds * 60.0));
        for (int64_t i = 0; i < frames && !e.quitRequested(); ++i) e.RunFrame(1.0 / 60.0);
        return kOk;
    }
    if (cmd == "drive") {
        // Used when the line gives no time.
        double seconds = 300;
        if (w.size() > 2 || (w.size() == 2 && (!ParseDouble(w[1], seconds) || seconds < 0 ||
                                               seconds > scenario_script::kMaxRunSeconds)))
            return malformed(kDriveUsage);
        if (!needRunning()) return malformed("drive before start");
        // The outcome is kOk however the drive ended: at the destination, at a zone or out of
        // time. Lines after it have to check where the truck is.
        DriveWithAutopilot(e, seconds);
        return kOk;
    }
    if (cmd == "joystick") {
        double h = 0, v = 0;
        if (w.size() != 3 || !ParseDouble(w[1], h) || !ParseDouble(w[2], v)) return malformed("joystick H V");
        if (!needRunning()) return malformed("joystick before start");
        int sticks = 0;
        // Sets each joystick that is an on-screen control and counts them. The axes stay as set
        // when the line ends, so frames run by later lines still see them.
        for (engine::Component* c : e.AllComponents())
            if (auto* stick = dynamic_cast<kits::Joystick*>(c); stick != nullptr && stick->screenControl) {
                stick->SetAxes(static_cast<float>(h), static_cast<float>(v));
                ++sticks;
            }
        // Failed and not malformed, because the line is right and the scene has no such stick.
        if (sticks == 0) return failed("no on-screen joystick in the scene");
        return kOk;
    }
    if (cmd == "walk") {
        double seconds = 120;
        if (w.size() > 2 || (w.size() == 2 && (!ParseDouble(w[1], seconds) || seconds < 0)))
            return malformed("walk [SECONDS]");
        if (!needRunning()) return malformed("walk before start");
        // As with drive, the line passes whether or not the cow got there.
        WalkCowIn(e, seconds);
        return kOk;
    }
    if (cmd == "frames") {
        int64_t n = 0;
        if (w.size() != 2 || !ParseIntIn(w[1], 0, scenario_script::kMaxFrames, n))
            return malformed(kFramesUsage);
        if (!needRunning()) return malformed("frames before start");
        // Counts exact frames of 1/60 s, for checks where wait's rounding from seconds would be in
        // the way.
        for (int64_t i = 0; i < n && !e.quitRequested(); ++i) e.RunFrame(1.0 / 60.0);
        return kOk;
    }
    if (cmd == "set") {
        if (w.size() < 3) return malformed("set TYPE.FIELD VALUE");
        std::string error;
        // The value is the rest of the line, so an unquoted text may hold blanks. A path that
        // cannot be assigned is a failure, with the reason taken from Assign.
        if (!engine::FieldPath::Assign(e, w[1], ParseValue(line.RestAfter(2)), error)) return failed(error);
        return kOk;
    }
    if (cmd == "call") {
        if (w.size() < 2) return malformed("call TYPE.OPERATION [ARGS]");
        // Split at the first dot: the part before it names the type and all that follows names the
        // operation.
        const size_t dot = w[1].find('.');
        if (dot == std::string::npos) return malformed("call TYPE.OPERATION");
        const std::string type = w[1].substr(0, dot);
        const std::string op = w[1].substr(dot + 1);
        engine::Component* target = e.FindComponentByType(type);
        if (target == nullptr) return failed("no " + type + " in the loaded scenes");
        const engine::TypeBinding* binding = e.bindings().Find(type);
        // A component missing from the scenes is a failure, but an operation the type does not
        // have is a mistake in the script.
        if (binding == nullptr || binding->FindOp(op) == nullptr) return malformed("no operation " + w[1]);
        std::vector<engine::Value> args;
        for (size_t i = 2; i < w.size(); ++i) args.push_back(ParseValue(w[i]));
        // Counted before the call, so the last log line is quoted only if this call added an
        // error. An older error would otherwise be given as the reason.
        const size_t errorsBefore = e.log().ErrorCount();
        if (!e.CallOperation(*target, op, args)) {
            const auto& lines = e.log().Lines();
            return malformed(e.log().ErrorCount() > errorsBefore ? lines.back().text : "call failed");
        }
        return kOk;
    }
    if (cmd == "tap") {
        if (w.size() != 2) return malformed("tap TYPE.FIELD");
        std::string error;
        auto r = engine::FieldPath::Resolve(e, w[1], error);
        if (!r) return failed(error);
        engine::GameObject* object = engine::FieldPath::ObjectOf(r->value);
        engine::Button* button = object != nullptr ? object->GetComponent<engine::Button>() : nullptr;
        // Covers an empty field as well as an object without a Button, and the message shows what
        // the field held.
        if (button == nullptr) return failed(w[1] + " is not a button (" + engine::ToString(r->value) + ")");
        button->Click();  // an inactive or non-interactable button ignores the tap, as on screen
        return kOk;
    }
    return malformed("unknown command \"" + cmd + "\"");
}

// Changes how the simulated ad network behaves or acts on the ad that is up. The settings are held
// by reference, so a change applies to the running network without a further step.
int ScenarioRunner::RunAdsCommand(const Line& line) {
    auto& e = *m_engine;
    const auto& w = line.words;
    auto malformed = [&](const std::string& why) { return Malformed(line, why); };
    kits::AdNetwork* network = e.FindSystem<kits::AdNetwork>();
    if (network == nullptr) return Failed(line, "no ad network in this game");
    kits::AdNetworkSettings& settings = network->settings();
    // A bare "ads" gives an empty word here, which matches no branch and ends in the usage text.
    const std::string sub = w.size() >= 2 ? w[1] : "";
    if (sub == "adapters") {
        if (m_started) return malformed("ads adapters must come before start");
        std::vector<kits::AdapterStatus> adapters;
        for (size_t i = 2; i < w.size(); ++i) {
            const size_t eq = w[i].find('=');
            // An entry without "=" gets an empty state, so the test below refuses it together with
            // misspelt states. An "=" in first place means an empty name and is refused too.
            const std::string state = eq == std::string::npos ? "" : w[i].substr(eq + 1);
            if (eq == 0 || (state != "ready" && state != "notready"))
                return malformed("ads adapters NAME=ready|notready ...");
            adapters.push_back({w[i].substr(0, eq),
                                state == "ready" ? kits::AdapterState::Ready : kits::AdapterState::NotReady});
        }
        // Replaces the whole list, and only once each entry has been accepted, so a malformed line
        // leaves the old list in place. With no entries the list becomes empty.
        settings.adapters = std::move(adapters);
        return kOk;
    }
    if (sub == "fill") {
        kits::AdFormat format{};
        // "all" is not a format name for the parser, so it is recognised first and writes the rate
        // to each format's slot.
        const bool all = w.size() == 4 && w[2] == "all";
        if (w.size() != 4 || (!all && !kits::ParseAdFormat(w[2], format)) || (w[3] != "yes" && w[3] != "no"))
            return malformed("ads fill banner|mrec|interstitial|rewarded|appopen|all yes|no");
        // A rate of 1.0 stands for yes and 0.0 for no; the script offers nothing between.
        const double rate = w[3] == "yes" ? 1.0 : 0.0;
        if (all)
            settings.fill.fill(rate);
        else
            settings.fill[static_cast<size_t>(format)] = rate;
        return kOk;
    }
    if (sub == "latency") {
        double seconds = 0;
        if (w.size() != 3 || !ParseDouble(w[2], seconds) || seconds < 0) return malformed("ads latency SECONDS");
        settings.latency = seconds;
        return kOk;
    }
    // These act on an ad that is on screen, so the game must have been started.
    if (w.size() == 2 && (sub == "watch" || sub == "close")) {
        if (!m_started) return malformed("ads " + sub + " before start");
        if (sub == "watch")
            network->WatchOnScreen();
        else
            network->CloseOnScreen();
        return kOk;
    }
    if (w.size() == 2 && sub == "showfail") {
        // Adds to a count, so two such lines ask for two failing shows.
        ++settings.failingShows;
        return kOk;
    }
    return malformed("ads adapters|fill|latency|watch|close|showfail ...");
}

// Compares one fact with the line and, when they differ, reports the value found. No frames are
// run here, so a script puts wait or frames before a check on something that takes time.
int ScenarioRunner::RunExpectation(const Line& line) {
    auto& e = *m_engine;
    const auto& w = line.words;
    auto malformed = [&](const std::string& why) { return Malformed(line, why); };
    auto failed = [&](const std::string& found) { return Failed(line, found); };
    if (w.size() < 2) return malformed("expect WHAT ...");
    const std::string& what = w[1];
    if (what == "requested") {
        // expect requested PATH N: the runner's server was asked for PATH N times.
        int64_t n = 0;
        if (w.size() != 4 || !ParseInt(w[3], n)) return malformed("expect requested PATH N");
        // Uses the member directly and not server(), which would make one: with no server yet, the
        // count is simply 0.
        const int count = m_server ? m_server->RequestCount(Unquote(w[2])) : 0;
        if (count != n) return failed("requested " + std::to_string(count) + " times");
        return kOk;
    }
    if (what == "opened") {
        if (w.size() != 3) return malformed("expect opened URL");
        const auto& opened = e.platform().urls().opened();
        // A match anywhere among the addresses opened so far is enough, although the failure
        // message names only the last.
        if (std::find(opened.begin(), opened.end(), Unquote(w[2])) == opened.end())
            return failed(opened.empty() ? "nothing opened" : "last opened " + opened.back());
        return kOk;
    }
    if (what == "shown" || what == "loads" || what == "onscreen") {
        kits::AdFormat format{};
        // The three checks share the format word and the word count; the fourth word is read as
        // yes or no, or as a number, further down.
        if (w.size() != 4 || !kits::ParseAdFormat(w[2], format))
            return malformed("expect " + what + " banner|mrec|interstitial|rewarded|appopen " +
                             (what == "onscreen" ? "yes|no" : "N"));
        kits::AdNetwork* network = e.FindSystem<kits::AdNetwork>();
        if (network == nullptr) return failed("no ad network in this game");
        if (what == "onscreen") {
            if (w[3] != "yes" && w[3] != "no") return malformed("expect onscreen FORMAT yes|no");
            const bool up = network->IsOnScreen(format);
            if (up != (w[3] == "yes")) return failed(up ? "yes" : "no");
            return kOk;
        }
        int64_t n = 0;
        if (!ParseInt(w[3], n)) return malformed("expect " + what + " FORMAT N");
        const int count = what == "shown" ? network->shown(format) : network->loads(format);
        // The count must be exactly N, so 3 loads do not satisfy an expected 2.
        if (count != n) return failed(std::to_string(count));
        return kOk;
    }
    if (what == "int") {
        int64_t n = 0;
        if (w.size() != 4 || !ParseInt(w[3], n)) return malformed("expect int KEY N");
        // A missing key reads as 0, so an expected 0 passes with or without it. The message marks
        // the missing key, and "expect haskey" tells the two cases apart.
        const bool has = e.store().HasKey(w[2]);
        const int32_t v = e.store().GetInt(w[2]);
        if (v != n) return failed(has ? std::to_string(v) : "0 (no key)");
        return kOk;
    }
    if (what == "text") {
        if (w.size() < 3) return malformed("expect text KEY TEXT");
        // With nothing behind the key the expected text is empty.
        const std::string want = Unquote(line.RestAfter(3));
        const std::string v = e.store().GetString(w[2]);
        if (v != want) return failed("\"" + v + "\"");
        return kOk;
    }
    if (what == "haskey") {
        if (w.size() != 4 || (w[3] != "yes" && w[3] != "no")) return malformed("expect haskey KEY yes|no");
        const bool has = e.store().HasKey(w[2]);
        if (has != (w[3] == "yes")) return failed(has ? "yes" : "no");
        return kOk;
    }
    if (what == "scene") {
        if (w.size() != 3) return malformed("expect scene NAME");
        // With no active scene the name compared is "(none)", which keeps the failure message
        // readable.
        const std::string name = e.activeScene() != nullptr ? e.activeScene()->name() : "(none)";
        if (name != Unquote(w[2])) return failed(name);
        return kOk;
    }
    if (what == "timescale") {
        double x = 0;
        if (w.size() != 3 || !ParseDouble(w[2], x)) return malformed("expect timescale X");
        // The same 0.001 of tolerance as for decimals in Matches.
        if (std::fabs(e.time().timeScale() - x) > 0.001) return failed(std::to_string(e.time().timeScale()));
        return kOk;
    }
    if (what == "active") {
        if (w.size() != 4 || (w[3] != "yes" && w[3] != "no"))
            return malformed("expect active TYPE.FIELD yes|no");
        std::string error;
        auto r = engine::FieldPath::Resolve(e, w[2], error);
        if (!r) return failed(error);
        engine::GameObject* object = engine::FieldPath::ObjectOf(r->value);
        // An empty field counts as not active, so "no" passes for it. An object that is on itself
        // but sits under a hidden parent is not active either.
        const bool active = object != nullptr && object->activeInHierarchy();
        if (active != (w[3] == "yes"))
            return failed(object == nullptr
                              ? "none"
                              : (active ? "yes" : "no") + std::string(" (\"") + object->name() + "\")");
        return kOk;
    }
    if (what == "label") {
        if (w.size() < 3) return malformed("expect label TYPE.FIELD TEXT");
        std::string want = line.RestAfter(3);
        // "" is the empty text; a quoted text may hold a colour tag's "#" without starting a comment.
        if (IsQuoted(want)) want = Unquote(want);
        std::string error;
        auto r = engine::FieldPath::Resolve(e, w[2], error);
        if (!r) return failed(error);
        engine::Text* text = nullptr;
        // The field may hold the text component itself. If it holds something else, the label is
        // looked for on the object the value belongs to.
        if (auto* h = std::get_if<engine::Handle<engine::Component>>(&r->value))
            text = dynamic_cast<engine::Text*>(h->Get());
        if (text == nullptr)
            if (engine::GameObject* g = engine::FieldPath::ObjectOf(r->value))
                text = g->GetComponent<engine::Text>();
        if (text == nullptr)
            return failed(w[2] + " is not a text label (" + engine::ToString(r->value) + ")");
        if (text->text != want) return failed("\"" + text->text + "\"");
        return kOk;
    }
    if (what == "near") {
        double metres = 0;
        if (w.size() != 5 || !ParseDouble(w[4], metres))
            return malformed("expect near TYPE.FIELD TYPE.FIELD METRES");
        engine::GameObject* objects[2] = {nullptr, nullptr};
        for (int k = 0; k < 2; ++k) {
            std::string error;
            auto r = engine::FieldPath::Resolve(e, w[2 + k], error);
            if (!r) return failed(error);
            objects[k] = engine::FieldPath::ObjectOf(r->value);
            if (objects[k] == nullptr) return failed(w[2 + k] + " is none");
        }
        // The straight-line distance in all three axes, so a difference in height counts too. A
        // distance equal to METRES passes.
        const float d = glm::length(objects[0]->position() - objects[1]->position());
        if (d > metres) return failed(fmt::format("{:.2f} m apart", d));
        return kOk;
    }
    if (what == "field") {
        if (w.size() < 4) return malformed("expect field TYPE.FIELD VALUE");
        std::string error;
        auto r = engine::FieldPath::Resolve(e, w[2], error);
        if (!r) return failed(error);
        const std::string want = line.RestAfter(3);
        // The expected text goes over with its quotes still on, as Matches needs them to tell a
        // quoted none or number from a bare one.
        if (!Matches(r->value, want)) return failed(engine::ToString(r->value));
        return kOk;
    }
    if (what == "log" || what == "logprefix" || what == "nolog") {
        if (w.size() < 3) return malformed("expect " + what + " TEXT");
        std::string text = line.RestAfter(2);
        // A script line cannot end in a blank, so an unquoted TEXT matches a log line whatever blanks
        // end it; "quoted text" matches exactly (" Prize reset " and the like).
        const bool exact = IsQuoted(text);
        if (exact) text = Unquote(text);
        auto equal = [&](const std::string& logged) {
            if (exact) return logged == text;
            // Only the logged copy is trimmed: a logged "Saved" with two blanks behind it matches
            // an unquoted Saved, but not the same word in quotes.
            std::string trimmed = logged;
            while (!trimmed.empty() && (trimmed.back() == ' ' || trimmed.back() == '\t')) trimmed.pop_back();
            return trimmed == text;
        };
        bool written = false;
        // Searches the whole log kept so far, so "nolog" also fails on a line written long before
        // this check.
        for (const auto& logged : e.log().Lines()) written = written || equal(logged.text);
        if (what == "log" && !written) return failed("no such log line");
        // A prefix is compared as written, without the trimming used for whole lines.
        if (what == "logprefix" && !e.log().ContainsPrefix(text)) return failed("no log line starting so");
        if (what == "nolog" && written) return failed("the line was written");
        return kOk;
    }
    return malformed("unknown expectation \"" + what + "\"");
}

}  // namespace app
