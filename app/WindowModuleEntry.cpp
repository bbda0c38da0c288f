// The window module's side of app/WindowModule.h: the table the executable asks for.
#include <cstdio>

#include "app/Screenshot.h"
#include "app/WindowModule.h"
#include "engine/platform/StopSignal.h"

namespace app {
namespace {

// Every way out has its own status: 2 for bad words, 1 when the picture was not written, the stop
// signal's status after a signal, and 0 once the file is there.
int Screenshot(const std::vector<std::string>& args, void (*usage)()) {
    // The screenshot's own words, shared with the golden-image list.
    ScreenshotOptions options;
    std::string error;
    // A missing scene or output file leaves `error` empty, so only the usage text is printed then.
    if (!ParseScreenshotArgs(args, options, error) || options.scene.empty() || options.out.empty()) {
        if (!error.empty()) std::fprintf(stderr, "haulroad: screenshot: %s\n", error.c_str());
        usage();
        return 2;
    }
    const ScreenshotResult result = TakeScreenshot(options);
    // Asked before the result's own status, so an interrupted run is reported as stopped by the
    // signal, whatever the result says.
    if (engine::StopSignal::Received()) {
        std::fprintf(stderr, "haulroad: screenshot: stopped by signal %d\n", engine::StopSignal::Number());
        return engine::StopSignal::ExitStatus();
    }
    if (result.status != ScreenshotResult::Status::Written) {
        std::fprintf(stderr, "haulroad: screenshot: %s\n", result.message.c_str());
        return 1;
    }
    std::printf("wrote %s\n", result.message.c_str());
    return 0;
}

// The initialisers go by position and must keep the field order of WindowModule.
constexpr WindowModule kModule{&RunPlay, &Screenshot, &RunTouchPlay};

}  // namespace
}  // namespace app

// C linkage keeps the name unmangled, so it stays equal to kEntryName.
extern "C" __attribute__((visibility("default"))) const app::WindowModule* haulroad_window_module() {
    return &app::kModule;
}
