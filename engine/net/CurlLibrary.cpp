/*
 * Loads libcurl at run time and fills a table of its functions, once per process. The first call
 * to Get opens the library, looks up the functions and runs libcurl's global initialization; later
 * calls return that same table or that same failure.
 */
#include "engine/net/CurlLibrary.h"

#include <dlfcn.h>

#include <mutex>

namespace engine {

namespace {

// Stores the symbol's address in a pointer of the type the table declares; on a miss it writes the
// reason and returns false.
template <typename Fn>
bool Resolve(void* library, const char* name, Fn& out, std::string& error) {
    out = reinterpret_cast<Fn>(dlsym(library, name));
    if (out == nullptr) error = std::string(CurlLibrary::kSoname) + " has no " + name;
    return out != nullptr;
}

}  // namespace

const CurlLibrary* CurlLibrary::Get(std::string& error) {
    static std::once_flag once;
    static CurlLibrary table;
    static bool loaded = false;
    static std::string failure;
    // Threads arriving during the first call wait here until it ends, so the statics can be read
    // below without a lock.
    std::call_once(once, [] {
        // RTLD_NOW makes unresolved symbols fail here rather than in the middle of a request;
        // RTLD_LOCAL keeps libcurl's symbols out of later lookups by other libraries.
        void* library = dlopen(kSoname, RTLD_NOW | RTLD_LOCAL);
        if (library == nullptr) {
            const char* why = dlerror();
            failure = std::string("cannot load ") + kSoname + (why != nullptr ? std::string(": ") + why : "");
            return;
        }
        CurlLibrary& t = table;
        // The chain stops at the first missing function, so the message names that one.
        const bool all = Resolve(library, "curl_global_init", t.global_init, failure) &&
                         Resolve(library, "curl_easy_init", t.easy_init, failure) &&
                         Resolve(library, "curl_easy_setopt", t.easy_setopt, failure) &&
                         Resolve(library, "curl_easy_getinfo", t.easy_getinfo, failure) &&
                         Resolve(library, "curl_easy_strerror", t.easy_strerror, failure) &&
                         Resolve(library, "curl_easy_cleanup", t.easy_cleanup, failure) &&
                         Resolve(library, "curl_multi_init", t.multi_init, failure) &&
                         Resolve(library, "curl_multi_setopt", t.multi_setopt, failure) &&
                         Resolve(library, "curl_multi_add_handle", t.multi_add_handle, failure) &&
                         Resolve(library, "curl_multi_remove_handle", t.multi_remove_handle, failure) &&
                         Resolve(library, "curl_multi_perform", t.multi_perform, failure) &&
                         Resolve(library, "curl_multi_info_read", t.multi_info_read, failure) &&
                         Resolve(library, "curl_multi_poll", t.multi_poll, failure) &&
                         Resolve(library, "curl_multi_wakeup", t.multi_wakeup, failure) &&
                         Resolve(library, "curl_multi_cleanup", t.multi_cleanup, failure);
        if (!all) return;  // the library stays mapped: unloading what may have run is not worth it
        // Must succeed before other libcurl functions are used; running inside call_once keeps it
        // to a single call.
        if (t.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
            failure = std::string(kSoname) + ": curl_global_init failed";
            return;
        }
        loaded = true;
    });
    // A failure is repeated to each later caller, with no new attempt to load.
    if (!loaded) {
        error = failure;
        return nullptr;
    }
    return &table;
}

}  // namespace engine
