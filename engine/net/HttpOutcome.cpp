/*
 * Builds the response for each way a request can end. The failures all go through Failed, which
 * leaves the body empty; Answered alone fills it, once the size and status checks pass. No state
 * is kept between calls.
 */
#include "engine/net/HttpOutcome.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/net/UrlOpener.h"

namespace engine {

std::optional<HttpResponse> HttpOutcome::RefuseAddress(const HttpRequest& request) {
    if (UrlOpener::IsAllowed(request.url)) return std::nullopt;
    return BadAddress(request);
}

HttpResponse HttpOutcome::BadAddress(const HttpRequest& request, long status) {
    return Failed(request, HttpError::BadAddress, "only http and https addresses are requested", status);
}

long HttpOutcome::TimeoutMs(double seconds) {
    // Adding 0.5 before the cast rounds to the nearest millisecond: 0.0126 s gives 12.6 + 0.5 =
    // 13.1, so 13. An input of 1000 s is cut to 300000 ms.
    return static_cast<long>((seconds > 0 ? std::min(seconds, 300.0) : 30.0) * 1000 + 0.5);
}

bool HttpOutcome::Fits(const HttpRequest& request, size_t bytes) {
    // The cap is inclusive: a body of exactly maxBytes fits.
    return bytes <= request.maxBytes;
}

HttpResponse HttpOutcome::TooLarge(const HttpRequest& request, long status) {
    return Failed(request, HttpError::TooLarge, fmt::format("answer larger than {} bytes", request.maxBytes),
                  status);
}

HttpResponse HttpOutcome::TimedOut(const HttpRequest& request, double seconds, long status) {
    return Failed(request, HttpError::TimedOut, fmt::format("timed out after {:g} s", seconds), status);
}

HttpResponse HttpOutcome::Failed(const HttpRequest& request, HttpError error, std::string text, long status) {
    HttpResponse r;
    r.url = request.url;
    r.error = error;
    r.status = status;
    r.errorText = std::move(text);
    return r;
}

HttpResponse HttpOutcome::Answered(const HttpRequest& request, long status, std::string body) {
    // Size is checked before status, so an oversized 404 page is reported as TooLarge, still
    // carrying status 404.
    if (!Fits(request, body.size())) return TooLarge(request, status);
    if (status < 200 || status > 299)
        return Failed(request, HttpError::Status, fmt::format("HTTP status {}", status), status);
    HttpResponse r;
    r.url = request.url;
    r.status = status;
    r.body = std::move(body);
    return r;
}

}  // namespace engine
