#pragma once

#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace app {

/// A small HTTP/1.0 server on 127.0.0.1 at an ephemeral port, for tests and the scenario runner. It
/// answers GET of a path with the bytes given for it (404 for unknown paths), can close a path's
/// connections without answering ("down"), or answer a path only after a delay, and remembers every
/// path asked for, or hold a path's connections unanswered for as long as it runs (a server slower
/// than any time-out, whatever the machine's speed). Each connection is served on its own thread; the
/// setters and queries are thread safe. Destroying the server closes it and ends slow and held
/// answers at once.
class LocalHttpServer {
public:
    /// Starts listening; throws std::runtime_error when no socket can be bound.
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    /// "http://127.0.0.1:PORT/".
    std::string baseUrl() const;
    uint16_t port() const { return m_port; }

    /// GET `path` (it starts with "/") answers 200 with `bytes`; clears down and slow for it.
    void Serve(const std::string& path, std::string bytes);
    /// GET `path` gets its connection closed with no answer.
    void Down(const std::string& path);
    /// GET `path` answers 302 with `location` as its Location header.
    void Redirect(const std::string& path, std::string location);
    /// GET `path` waits `seconds` before answering (what Serve gave it, or 404).
    void Slow(const std::string& path, double seconds);
    /// GET `path` gets no answer while the server runs; its connection closes when the server goes.
    void Hold(const std::string& path);
    /// The paths requested so far, in arrival order (query strings included).
    std::vector<std::string> requests() const;
    /// How often `path` was requested.
    int RequestCount(const std::string& path) const;

    /// A port on 127.0.0.1 where nothing listens (bound, then closed), for refused connections.
    static uint16_t UnusedPort();

private:
    struct Route {
        bool served = false;
        std::string bytes;
        bool down = false;
        double delay = 0;
        std::string location;
        bool held = false;
    };
    void AcceptLoop();
    void Handle(int socket);

    int m_listen = -1;
    uint16_t m_port = 0;
    mutable std::mutex m_mutex;
    std::condition_variable m_stopped;
    bool m_stopping = false;
    std::map<std::string, Route> m_routes;
    std::vector<std::string> m_requests;
    int m_activeHandlers = 0;  // detached connection threads still running
    std::thread m_acceptor;
};

}  // namespace app
