#pragma once

#include <string>

namespace engine {

/// Why a request failed.
enum class HttpError {
    None,
    BadAddress,  // not an http or https address, or characters no address may hold
    Refused,     // nothing accepted the connection
    TimedOut,    // the connect or total time-out passed
    TooLarge,    // the body passed the request's size cap
    Status,      // the server answered with a status other than 2xx
    Network,     // anything else on the way (name resolution, a broken connection, too many redirects)
};

/// The outcome of a request, delivered on the main thread. `body` is empty unless ok().
struct HttpResponse {
    std::string url;
    HttpError error = HttpError::None;
    /// The HTTP status when the server answered (0 otherwise).
    long status = 0;
    std::string body;
    /// A short English description of the failure ("connection refused", "HTTP status 404").
    std::string errorText;

    bool ok() const { return error == HttpError::None; }
};

}  // namespace engine
