#include "engine/net/HttpClient.h"

#include <fmt/format.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include "engine/net/AddressKind.h"
#include "engine/net/CurlLibrary.h"
#include "engine/net/HttpDeliveries.h"
#include "engine/net/HttpOutcome.h"

namespace engine {

/// Shared by the client (main thread) and its worker.
struct HttpClient::Core {
    struct Transfer {
        HttpRequestId id = 0;
        HttpRequest request;
        CURL* easy = nullptr;
        std::string body;
        bool tooLarge = false;
        // What the request's own server is (a literal, or learnt when it was first connected to), and
        // the address a redirect was refused for.
        AddressKind origin = AddressKind::Unknown;
        std::string refusedRedirect;
        Core* core = nullptr;
        char errorBuffer[CURL_ERROR_SIZE] = {};
    };

    // Main thread only, but for posting answers, which the worker does too.
    std::shared_ptr<HttpDeliveries> deliveries;

    // Shared with the worker, under `mutex`.
    std::mutex mutex;
    // Signalled when running falls to 0.
    std::condition_variable idle;
    std::vector<std::pair<HttpRequestId, HttpRequest>> queued;
    // Ids whose transfers the worker should end; they had already left the queue when they were
    // cancelled.
    std::vector<HttpRequestId> cancelled;
    size_t running = 0;  // queued or on the worker
    bool stopping = false;

    // Worker only (multi is made before the worker starts and ended after it stops); `curl` is set
    // with it, on the main thread.
    const CurlLibrary* curl = nullptr;
    CURLM* multi = nullptr;
    std::thread worker;
    std::unordered_map<HttpRequestId, std::unique_ptr<Transfer>> transfers;
    // Host name -> the kind of address it was found at, for requests whose first connection is reused.
    std::unordered_map<std::string, AddressKind> hostKinds;

    /// libcurl asks here for every new connection, before anything is sent, with the address it is about
    /// to connect to: the place to refuse a redirect into this machine's or the cloud's networks.
    static curl_socket_t OpenSocket(void* user, curlsocktype, curl_sockaddr* address) {
        auto& t = *static_cast<Transfer*>(user);
        const AddressKind kind = KindOf(&address->addr);
        long redirects = 0;
        t.core->curl->easy_getinfo(t.easy, CURLINFO_REDIRECT_COUNT, &redirects);
        if (redirects == 0) {
            // The request's own server, as configured: whatever it is, it may be reached.
            if (t.origin == AddressKind::Unknown || kind == AddressKind::Private) t.origin = kind;
            t.core->hostKinds[std::string(UrlHost(t.request.url))] = t.origin;
        } else if (!RedirectAllowed(t.origin, kind)) {
            char text[INET6_ADDRSTRLEN] = {};
            const void* raw = address->family == AF_INET6
                                  ? static_cast<const void*>(&reinterpret_cast<sockaddr_in6*>(&address->addr)->sin6_addr)
                                  : static_cast<const void*>(&reinterpret_cast<sockaddr_in*>(&address->addr)->sin_addr);
            ::inet_ntop(address->family, raw, text, sizeof text);
            t.refusedRedirect = text;
            return CURL_SOCKET_BAD;
        }
        return ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
    }

    // libcurl's body callback, which may run many times per response. It checks the size before
    // appending, so the body never grows past what HttpOutcome::Fits accepts.
    static size_t Write(char* data, size_t size, size_t count, void* user) {
        auto& t = *static_cast<Transfer*>(user);
        const size_t n = size * count;
        if (!HttpOutcome::Fits(t.request, t.body.size() + n)) {
            // The abort reaches Outcome as a plain write error; this flag lets it report the real
            // cause.
            t.tooLarge = true;
            return 0;  // anything but n aborts the transfer
        }
        t.body.append(data, n);
        return n;
    }

    void Begin(HttpRequestId id, HttpRequest request) {
        auto t = std::make_unique<Transfer>();
        t->id = id;
        t->request = std::move(request);
        t->core = this;
        t->origin = KindOfUrlHost(t->request.url);
        if (t->origin == AddressKind::Unknown) {
            const auto known = hostKinds.find(std::string(UrlHost(t->request.url)));
            if (known != hostKinds.end()) t->origin = known->second;
        }
        CURL* e = curl->easy_init();
        t->easy = e;
        curl->easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
        curl->easy_setopt(e, CURLOPT_PRIVATE, t.get());
        curl->easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
        curl->easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl->easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->request.maxRedirects > 0 ? 1L : 0L);
        curl->easy_setopt(e, CURLOPT_MAXREDIRS, static_cast<long>(std::max(0, t->request.maxRedirects)));
        // Never without a limit: a frame on the virtual clock waits for every request to end.
        curl->easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, HttpOutcome::TimeoutMs(t->request.connectTimeout));
        curl->easy_setopt(e, CURLOPT_TIMEOUT_MS, HttpOutcome::TimeoutMs(t->request.totalTimeout));
        curl->easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->request.maxBytes));
        curl->easy_setopt(e, CURLOPT_WRITEFUNCTION, &Core::Write);
        curl->easy_setopt(e, CURLOPT_WRITEDATA, t.get());
        curl->easy_setopt(e, CURLOPT_OPENSOCKETFUNCTION, &Core::OpenSocket);
        curl->easy_setopt(e, CURLOPT_OPENSOCKETDATA, t.get());
        curl->easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
        curl->easy_setopt(e, CURLOPT_USERAGENT, "haulroad");
        // Our own machine is never reached through a proxy.
        curl->easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl->multi_add_handle(multi, e);
        transfers.emplace(id, std::move(t));
    }

    // Ends a transfer, finished or not, and lowers running. An unknown id is ignored, so a cancel
    // that arrives after completion does not count the request down twice.
    void End(HttpRequestId id) {
        auto it = transfers.find(id);
        if (it == transfers.end()) return;
        // The easy handle has to leave the multi handle before it is cleaned up, and both come
        // before the Transfer they point into is freed.
        curl->multi_remove_handle(multi, it->second->easy);
        curl->easy_cleanup(it->second->easy);
        transfers.erase(it);
        std::lock_guard lock(mutex);
        --running;
        if (running == 0) idle.notify_all();
    }

    HttpResponse Outcome(Transfer& t, CURLcode code) const {
        long status = 0;
        curl->easy_getinfo(t.easy, CURLINFO_RESPONSE_CODE, &status);
        const auto& q = t.request;
        if (t.tooLarge || code == CURLE_FILESIZE_EXCEEDED) return HttpOutcome::TooLarge(q, status);
        if (!t.refusedRedirect.empty())
            return HttpOutcome::Failed(q, HttpError::BadAddress,
                                       "refused a redirect to " + t.refusedRedirect +
                                           ", a link-local or private address",
                                       status);
        if (code == CURLE_OPERATION_TIMEDOUT) {
            const bool connecting = status == 0 && t.body.empty() && std::strstr(t.errorBuffer, "onnect");
            return HttpOutcome::TimedOut(q, connecting ? q.connectTimeout : q.totalTimeout, status);
        }
        if (code == CURLE_COULDNT_CONNECT)
            return HttpOutcome::Failed(q, HttpError::Refused, "connection refused", status);
        if (code == CURLE_UNSUPPORTED_PROTOCOL) return HttpOutcome::BadAddress(q, status);
        if (code == CURLE_TOO_MANY_REDIRECTS)
            return HttpOutcome::Failed(q, HttpError::Network,
                                       fmt::format("more than {} redirects", q.maxRedirects), status);
        if (code != CURLE_OK)
            return HttpOutcome::Failed(
                q, HttpError::Network,
                t.errorBuffer[0] != '\0' ? std::string(t.errorBuffer) : curl->easy_strerror(code), status);
        return HttpOutcome::Answered(q, status, std::move(t.body));
    }

    // The worker's loop: take new work, move the transfers along, post what finished, then sleep
    // until there is network activity, a wakeup or the timeout.
    void Run() {
        for (;;) {
            std::vector<std::pair<HttpRequestId, HttpRequest>> start;
            std::vector<HttpRequestId> cancel;
            {
                std::lock_guard lock(mutex);
                // Checked before the queue is taken, so requests still waiting at shutdown are
                // never started.
                if (stopping) break;
                // Swapping empties the shared lists at once, so the libcurl calls below run
                // without the mutex and do not hold up the main thread.
                start.swap(queued);
                cancel.swap(cancelled);
            }
            for (auto& [id, request] : start) Begin(id, std::move(request));
            // These ids left the queue in an earlier round, so each has been begun already; one
            // that has finished since is ignored by End.
            for (HttpRequestId id : cancel) End(id);

            int active = 0;
            curl->multi_perform(multi, &active);
            int left = 0;
            while (CURLMsg* msg = curl->multi_info_read(multi, &left)) {
                if (msg->msg != CURLMSG_DONE) continue;
                Transfer* t = nullptr;
                curl->easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &t);
                // Copied because End frees the Transfer. The message itself must not be used after
                // End either, since removing the handle invalidates it.
                const HttpRequestId id = t->id;
                deliveries->Post(id, Outcome(*t, msg->data.result));
                End(id);  // after the post, so WaitIdle returns with the completion queued
            }
            // A wakeup sent while the worker is busy makes the next poll return at once, so new
            // work does not wait out the 100 ms.
            curl->multi_poll(multi, nullptr, 0, 100, nullptr);
        }
        // Transfers cut off by shutdown get no answer, but their handles must be gone before the
        // destructor cleans up the multi handle.
        for (auto& [id, t] : transfers) {
            curl->multi_remove_handle(multi, t->easy);
            curl->easy_cleanup(t->easy);
        }
        transfers.clear();
    }
};

HttpClient::HttpClient(Poster post) : m_core(std::make_shared<Core>()) {
    m_core->deliveries = std::make_shared<HttpDeliveries>(std::move(post));
}

// Stops the worker before touching what it uses: the flag is set, the wakeup cuts its poll short,
// and only after the join are the multi handle and the deliveries cleared. If no request ever
// started the worker, only the deliveries are cleared.
HttpClient::~HttpClient() {
    if (m_core->worker.joinable()) {
        {
            std::lock_guard lock(m_core->mutex);
            m_core->stopping = true;
        }
        m_core->curl->multi_wakeup(m_core->multi);
        m_core->worker.join();
    }
    if (m_core->multi != nullptr) m_core->curl->multi_cleanup(m_core->multi);
    m_core->deliveries->Clear();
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
    // Without the go-ahead no transfer is queued and running stays unchanged.
    if (!admitted.start) return id;
    // The first request that needs the network starts the worker. If libcurl cannot be loaded, no
    // thread is made and the failure is posted like any other answer, so the caller still just
    // gets an id.
    if (!core.worker.joinable()) {
        std::string unavailable;
        core.curl = CurlLibrary::Get(unavailable);
        if (core.curl == nullptr) {
            core.deliveries->Post(id, HttpOutcome::Failed(request, HttpError::Network, "no HTTP: " + unavailable, 0));
            return id;
        }
        const CurlLibrary* curl = core.curl;
        core.multi = curl->multi_init();
        // A feed of many games asks for many pictures at once; they queue here instead of all connecting.
        curl->multi_setopt(core.multi, CURLMOPT_MAX_HOST_CONNECTIONS, 6L);
        curl->multi_setopt(core.multi, CURLMOPT_MAX_TOTAL_CONNECTIONS, 16L);
        // curl and multi are set before the thread starts, so the worker can read them without the
        // mutex. The thread shares ownership of the core.
        core.worker = std::thread([self = m_core] { self->Run(); });
    }
    {
        std::lock_guard lock(core.mutex);
        core.queued.emplace_back(id, request);
        // Raised under the same lock as the queueing, so WaitIdle cannot see the request queued
        // but not counted.
        ++core.running;
    }
    core.curl->multi_wakeup(core.multi);
    return id;
}

void HttpClient::Cancel(HttpRequestId id) {
    Core& core = *m_core;
    // A null multi means no worker was ever started, so there is no transfer to end.
    if (!core.deliveries->Remove(id) || core.multi == nullptr) return;
    {
        std::lock_guard lock(core.mutex);
        // Still queued: it never starts. Otherwise the worker ends the transfer.
        auto it = std::find_if(core.queued.begin(), core.queued.end(),
                               [id](const auto& q) { return q.first == id; });
        if (it != core.queued.end()) {
            core.queued.erase(it);
            // The worker never saw this request, so its count is taken back here instead of in
            // End.
            if (--core.running == 0) core.idle.notify_all();
            return;
        }
        core.cancelled.push_back(id);
    }
    core.curl->multi_wakeup(core.multi);
}

void HttpClient::DropOrphans() {
    for (HttpRequestId id : m_core->deliveries->Orphans()) Cancel(id);
}

// Counts what the deliveries hold, which is separate from running, the number of transfers not yet
// ended.
size_t HttpClient::Pending() const {
    return m_core->deliveries->Size();
}

void HttpClient::WaitIdle(const std::function<bool()>& giveUp) {
    std::unique_lock lock(m_core->mutex);
    if (!giveUp) {
        m_core->idle.wait(lock, [this] { return m_core->running == 0; });
        return;
    }
    // A signal handler cannot wake a condition variable: look at the stop flag every few milliseconds.
    while (m_core->running != 0 && !giveUp())
        m_core->idle.wait_for(lock, std::chrono::milliseconds(10), [this] { return m_core->running == 0; });
}

void HttpClient::AbandonAll() {
    for (HttpRequestId id : m_core->deliveries->Ids()) Cancel(id);
}

}  // namespace engine
