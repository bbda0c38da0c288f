#pragma once

#include <cstddef>
#include <optional>
#include <string>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpResponse.h"

namespace engine {

/// How a request ends, the same whichever transport ran it (libcurl on a worker, the page's fetch):
/// the address check made before anything is sent, the limits a transfer runs under, and the checks
/// an answer passes before its body is handed over, with the error texts callers log. Every response
/// built here carries the request's address and the given status. Pure functions; any thread.
class HttpOutcome {
public:
    /// The refusal of an address that is not requested (not http or https, or characters no address
    /// may hold); nothing when the address may be requested.
    static std::optional<HttpResponse> RefuseAddress(const HttpRequest& request);
    /// The refusal of an address the transport found it may not follow (a redirect elsewhere).
    static HttpResponse BadAddress(const HttpRequest& request, long status = 0);
    /// A time-out of the request in whole milliseconds, never unbounded: 0 s or less means 30 s, more
    /// than 300 s means 300 s, so a frame that waits for the network always ends.
    static long TimeoutMs(double seconds);
    /// Whether a body of `bytes` stays within the request's size cap.
    static bool Fits(const HttpRequest& request, size_t bytes);
    /// The answer passed the request's size cap.
    static HttpResponse TooLarge(const HttpRequest& request, long status = 0);
    /// No answer within `seconds` (the connect or the total time-out, whichever ran out).
    static HttpResponse TimedOut(const HttpRequest& request, double seconds, long status = 0);
    /// Any other failure on the way, with the transport's own description.
    static HttpResponse Failed(const HttpRequest& request, HttpError error, std::string text,
                               long status = 0);
    /// What the server answered: the body when it fits the cap and the status is 2xx, otherwise the
    /// matching error with an empty body.
    static HttpResponse Answered(const HttpRequest& request, long status, std::string body);
};

}  // namespace engine
