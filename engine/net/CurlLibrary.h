#pragma once

#include <curl/curl.h>

#include <string>

namespace engine {

/// libcurl, loaded into the process on the first HTTP request rather than at start-up: libcurl and
/// its TLS, Kerberos and LDAP libraries are a large part of what a run maps, and most runs (the
/// autoplay, the scenarios, a game without a promotion server) never ask the network for anything.
/// The members are libcurl's functions of the same names without the `curl_` prefix. Loaded once,
/// never unloaded; Get is thread-safe and the table is immutable afterwards. Native builds only (the
/// browser build asks the page's fetch()).
struct CurlLibrary {
    /// The library's soname, as Debian's libcurl4 installs it.
    static constexpr const char* kSoname = "libcurl.so.4";

    /// The loaded table (curl_global_init done), or nullptr with the reason in `error` when the
    /// library is missing or lacks a function. The outcome of the first call stays.
    static const CurlLibrary* Get(std::string& error);

    decltype(&::curl_global_init) global_init;
    decltype(&::curl_easy_init) easy_init;
    decltype(&::curl_easy_setopt) easy_setopt;
    decltype(&::curl_easy_getinfo) easy_getinfo;
    decltype(&::curl_easy_strerror) easy_strerror;
    decltype(&::curl_easy_cleanup) easy_cleanup;
    decltype(&::curl_multi_init) multi_init;
    decltype(&::curl_multi_setopt) multi_setopt;
    decltype(&::curl_multi_add_handle) multi_add_handle;
    decltype(&::curl_multi_remove_handle) multi_remove_handle;
    decltype(&::curl_multi_perform) multi_perform;
    decltype(&::curl_multi_info_read) multi_info_read;
    decltype(&::curl_multi_poll) multi_poll;
    decltype(&::curl_multi_wakeup) multi_wakeup;
    decltype(&::curl_multi_cleanup) multi_cleanup;
};

}  // namespace engine
