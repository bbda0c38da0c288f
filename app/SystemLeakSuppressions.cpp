// For sanitizer builds of the programs that make a GL context (haulroad, the window tests).
// Mesa keeps a few allocations for the life of the process (its driver configuration and EGL's
// display list) and is unloaded when SDL shuts video down, so LeakSanitizer would report them from
// "unknown modules" and fail every run that made a GL context. Keeping the driver libraries loaded
// lets the sanitizer name them, and the suppressions below name only those libraries (and D-Bus,
// which SDL's X11 video opens and never frees): a leak in the game's own code is still reported.
// Other builds compile this to nothing.
#if defined(__SANITIZE_ADDRESS__)
#include <dlfcn.h>

#include <initializer_list>

namespace {

struct KeepGlDriversLoaded {
    KeepGlDriversLoaded() {
        for (const char* lib :
             {"libEGL_mesa.so.0", "libglapi.so.0", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
              "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            dlopen(lib, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
    }
} g_keepGlDriversLoaded;

}  // namespace

extern "C" const char* __lsan_default_suppressions() {
    return "leak:libEGL_mesa.so\n"
           "leak:libglapi.so\n"
           "leak:swrast_dri.so\n"
           "leak:libLLVM-15.so\n"
           "leak:libdbus-1.so\n";
}

#endif
