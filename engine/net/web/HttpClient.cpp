// The browser build's HttpClient: the same contract as the libcurl one (engine/net/HttpClient.h), on
// the page's fetch(). The browser runs the transfers; their completions come back on the main thread
// between frames and are posted like the worker's, so delivery stays in the engine's frame. The
// browser follows redirects itself (its own limit) and applies its own connection time-out; the
// total time-out and the size cap are kept here, and the answer passes the same checks as the
// libcurl client's (engine/net/HttpOutcome.h).
#include "engine/net/HttpClient.h"

#include <emscripten.h>

#include <string_view>
#include <unordered_map>

#include "engine/net/HttpDeliveries.h"
#include "engine/net/HttpOutcome.h"

namespace engine {

struct HttpClient::Core {
    std::shared_ptr<HttpDeliveries> deliveries;
    /// The page's handle for this client's callbacks.
    int token = 0;
};

namespace {

/// A finished fetch: id, kind (the HttpError: 0 none, 3 timed out, 4 too large, 5 status, 6 network),
/// status, body, the browser's message.
using Completion = std::function<void(HttpRequestId, int, int, std::string_view, const char*)>;

/// Live clients by token, so a late fetch of a destroyed client finds nothing.
std::unordered_map<int, Completion>& Clients() {
    static std::unordered_map<int, Completion> clients;
    return clients;
}
int g_nextToken = 1;

// clang-format off
EM_JS(void, haulroad_fetch, (int token, double id, const char* url, double maxBytes, double timeoutMs), {
    var address = UTF8ToString(url);
    var aborter = typeof AbortController !== "undefined" ? new AbortController() : null;
    var timedOut = false;
    var timer = setTimeout(function() { timedOut = true; if (aborter) aborter.abort(); }, timeoutMs);
    Module.haulroadFetches = Module.haulroadFetches || {};
    Module.haulroadFetches[token + ":" + id] = aborter;
    var finish = function(kind, status, bytes, text) {
        clearTimeout(timer);
        delete Module.haulroadFetches[token + ":" + id];
        var n = bytes ? bytes.length : 0;
        var ptr = n > 0 ? _malloc(n) : 0;
        if (n > 0) HEAPU8.set(bytes, ptr);
        var msg = stringToNewUTF8(text || "");
        Module._haulroad_fetch_done(token, id, kind, status, ptr, n, msg);
        if (ptr) _free(ptr);
        _free(msg);
    };
    fetch(address, { redirect: "follow", credentials: "omit", signal: aborter ? aborter.signal : undefined })
        .then(function(response) {
            var length = Number(response.headers.get("Content-Length") || 0);
            if (length > maxBytes) { if (aborter) aborter.abort(); finish(4, response.status, null, ""); return; }
            return response.arrayBuffer().then(function(buffer) {
                if (buffer.byteLength > maxBytes) { finish(4, response.status, null, ""); return; }
                if (response.status < 200 || response.status > 299) { finish(5, response.status, null, ""); return; }
                finish(0, response.status, new Uint8Array(buffer), "");
            });
        })
        .catch(function(err) {
            if (timedOut) finish(3, 0, null, "");
            else if (err && err.name === "AbortError") return;  // cancelled: nobody waits for it
            else finish(6, 0, null, String(err && err.message || err));
        });
});

EM_JS(void, haulroad_fetch_cancel, (int token, double id), {
    var key = token + ":" + id;
    if (Module.haulroadFetches && Module.haulroadFetches[key]) {
        Module.haulroadFetches[key].abort();
        delete Module.haulroadFetches[key];
    }
});
// clang-format on

}  // namespace

HttpClient::HttpClient(Poster post) : m_core(std::make_shared<Core>()) {
    m_core->deliveries = std::make_shared<HttpDeliveries>(std::move(post));
    m_core->token = g_nextToken++;
    std::weak_ptr<Core> weak = m_core;
    Clients()[m_core->token] = [weak](HttpRequestId id, int kind, int status, std::string_view body, const char* text) {
        std::shared_ptr<Core> core = weak.lock();
        if (core == nullptr) return;
        const HttpRequest* request = core->deliveries->Find(id);
        if (request == nullptr) return;
        HttpResponse r;
        switch (kind) {
            case 0:
            case 5:  // a status other than 2xx, which Answered tells
                r = HttpOutcome::Answered(*request, status, std::string(body));
                break;
            case 3:
                r = HttpOutcome::TimedOut(*request, request->totalTimeout, status);
                break;
            case 4:
                r = HttpOutcome::TooLarge(*request, status);
                break;
            default:
                // The browser tells a refused connection, a bad name and a blocked cross-origin request
                // apart to nobody but its console.
                r = HttpOutcome::Failed(*request, HttpError::Network,
                                        text != nullptr && *text != '\0' ? text : "the request failed",
                                        status);
                break;
        }
        core->deliveries->Post(id, std::move(r));
    };
}

HttpClient::~HttpClient() {
    for (HttpRequestId id : m_core->deliveries->Ids())
        haulroad_fetch_cancel(m_core->token, static_cast<double>(id));
    m_core->deliveries->Clear();
    Clients().erase(m_core->token);
}

HttpRequestId HttpClient::Get(const HttpRequest& request, Component& owner,
                              std::function<void(HttpResponse&&)> done) {
    return Get(request, HttpDeliveries::WhileAlive(owner), std::move(done));
}

HttpRequestId HttpClient::Get(const HttpRequest& request, std::function<bool()> alive,
                              std::function<void(HttpResponse&&)> done) {
    Core& core = *m_core;
    const HttpDeliveries::Admission admitted =
        core.deliveries->Admit(request, std::move(alive), std::move(done));
    const HttpRequestId id = admitted.id;
    if (!admitted.start) return id;
    haulroad_fetch(core.token, static_cast<double>(id), request.url.c_str(),
                   static_cast<double>(request.maxBytes),
                   static_cast<double>(HttpOutcome::TimeoutMs(request.totalTimeout)));
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    if (m_core->deliveries->Remove(id)) haulroad_fetch_cancel(m_core->token, static_cast<double>(id));
}

void HttpClient::DropOrphans() {
    for (HttpRequestId id : m_core->deliveries->Orphans()) Cancel(id);
}

size_t HttpClient::Pending() const {
    return m_core->deliveries->Size();
}

void HttpClient::WaitIdle(const std::function<bool()>&) {
    // A page cannot block for the network: answers arrive between frames.
}

void HttpClient::AbandonAll() {
    for (HttpRequestId id : m_core->deliveries->Ids()) Cancel(id);
}

}  // namespace engine

/// The page's fetch is done (see Completion).
extern "C" EMSCRIPTEN_KEEPALIVE void haulroad_fetch_done(int token, double id, int kind, int status,
                                                         const char* body, int length, const char* text) {
    auto it = engine::Clients().find(token);
    if (it == engine::Clients().end()) return;
    const std::string_view bytes(body != nullptr ? body : "", body != nullptr ? static_cast<size_t>(length) : 0);
    it->second(static_cast<engine::HttpRequestId>(id), kind, status, bytes, text);
}
