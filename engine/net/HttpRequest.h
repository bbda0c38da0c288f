#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

/// Identifies a request of one client; 0 is none.
using HttpRequestId = uint64_t;

/// One HTTP GET: the address and the limits it runs under. The caller sets the size cap for what it
/// expects (a settings text, a feed, a picture); an answer past it is an error, not a truncated body.
struct HttpRequest {
    std::string url;
    /// Largest body accepted, in bytes.
    size_t maxBytes = 64 * 1024;
    /// Seconds to establish the connection, and for the whole request (both real time; 0 or less
    /// means 30, more than 300 means 300: a request always ends).
    double connectTimeout = 5;
    double totalTimeout = 15;
    /// Redirects followed at most (only to http and https addresses).
    int maxRedirects = 3;
};

}  // namespace engine
