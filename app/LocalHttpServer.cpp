/*
 * Accepts loopback connections on one thread and answers each on a detached thread of its own,
 * following a table of routes that callers may change while it runs. One mutex guards the routes,
 * the request log, the stop flag and the count of running handlers. One condition variable serves
 * both directions of shutdown: it wakes handlers that are waiting, and it tells the destructor
 * when the last of them has finished.
 */
#include "app/LocalHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace app {

namespace {

int BindLoopback(uint16_t& port) {
    const int s = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (s < 0) return -1;
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(s, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        ::close(s);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return s;
}

void SendAll(int s, const std::string& data) {
    size_t sent = 0;
    while (sent < data.size()) {
        // A send may take only part of the data, hence the loop. MSG_NOSIGNAL turns a client that
        // has gone into an error return instead of a SIGPIPE that would end the process.
        const ssize_t n = ::send(s, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return;
        sent += static_cast<size_t>(n);
    }
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    m_listen = BindLoopback(m_port);
    if (m_listen < 0 || ::listen(m_listen, 64) != 0) {
        // The destructor does not run when a constructor throws, so the socket has to be closed
        // here.
        if (m_listen >= 0) ::close(m_listen);
        throw std::runtime_error("local HTTP server: cannot listen on 127.0.0.1");
    }
    // Started last, once the socket listens and the port is known.
    m_acceptor = std::thread([this] { AcceptLoop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    // Wakes held and slow handlers, and the accept loop if it is pausing after an error.
    m_stopped.notify_all();
    ::shutdown(m_listen, SHUT_RDWR);
    // Joined before the handlers are waited for, so that no new one can be added to the count.
    m_acceptor.join();
    ::close(m_listen);
    std::unique_lock lock(m_mutex);
    m_stopped.wait(lock, [this] { return m_activeHandlers == 0; });
}

std::string LocalHttpServer::baseUrl() const {
    return "http://127.0.0.1:" + std::to_string(m_port) + "/";
}

void LocalHttpServer::Serve(const std::string& path, std::string bytes) {
    std::lock_guard lock(m_mutex);
    // Replaces the whole route, so an earlier hold or redirect is cleared too.
    m_routes[path] = Route{true, std::move(bytes), false, 0, {}, false};
}

void LocalHttpServer::Redirect(const std::string& path, std::string location) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = Route{false, {}, false, 0, std::move(location), false};
}

void LocalHttpServer::Down(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // Changes only this flag: bytes already given stay, and an unknown path gets a new entry.
    m_routes[path].down = true;
}

void LocalHttpServer::Slow(const std::string& path, double seconds) {
    std::lock_guard lock(m_mutex);
    m_routes[path].delay = seconds;
}

void LocalHttpServer::Hold(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_routes[path].held = true;
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    return m_requests;
}

int LocalHttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(m_mutex);
    return static_cast<int>(std::count(m_requests.begin(), m_requests.end(), path));
}

uint16_t LocalHttpServer::UnusedPort() {
    uint16_t port = 0;
    const int s = BindLoopback(port);
    if (s >= 0) ::close(s);
    // Stays 0 when no socket could be bound.
    return port;
}

void LocalHttpServer::AcceptLoop() {
    for (;;) {
        // Called without the lock, so setters and handlers can work while it blocks.
        const int client = ::accept4(m_listen, nullptr, nullptr, SOCK_CLOEXEC);
        std::unique_lock lock(m_mutex);
        // Tested before the error case, because shutting down the listening socket makes accept
        // fail as well.
        if (m_stopping) {
            if (client >= 0) ::close(client);
            return;
        }
        if (client < 0) {  // out of descriptors, say: wait a moment instead of spinning
            m_stopped.wait_for(lock, std::chrono::milliseconds(10));
            continue;
        }
        // Counted before the thread exists, so the destructor cannot see 0 while a handler is
        // about to start.
        ++m_activeHandlers;
        std::thread([this, client] {
            Handle(client);
            std::lock_guard done(m_mutex);
            // Notified with the mutex held: the destructor cannot return from its wait and destroy
            // the condition variable during the call.
            if (--m_activeHandlers == 0) m_stopped.notify_all();
        }).detach();
    }
}

void LocalHttpServer::Handle(int s) {
    // Read the request head (the body of a GET is ignored).
    std::string head;
    char buffer[2048];
    while (head.find("\r\n\r\n") == std::string::npos && head.size() < 16384) {
        pollfd p{s, POLLIN, 0};
        // The 5 seconds apply to each wait for more data, not to the whole request.
        if (::poll(&p, 1, 5000) <= 0) break;
        const ssize_t n = ::recv(s, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        head.append(buffer, static_cast<size_t>(n));
    }
    std::string path;
    if (head.rfind("GET ", 0) == 0) {
        // For "GET /a HTTP/1.0" the next space is at index 6, so the path is the 2 characters from
        // index 4. Any other method leaves the path empty.
        const size_t end = head.find(' ', 4);
        if (end != std::string::npos) path = head.substr(4, end - 4);
    }
    Route route;
    {
        std::unique_lock lock(m_mutex);
        // Logged before any wait, so a held or slow request is already counted while it is
        // pending.
        m_requests.push_back(path);
        // Works on a copy, so the answer is sent without the lock and later changes to the route
        // do not touch this request.
        if (auto it = m_routes.find(path); it != m_routes.end()) route = it->second;
        if (route.held) {
            // Waiting releases the mutex, so other connections are served meanwhile.
            m_stopped.wait(lock, [this] { return m_stopping; });
            route.down = true;
        } else if (route.delay > 0) {
            m_stopped.wait_for(lock, std::chrono::duration<double>(route.delay),
                               [this] { return m_stopping; });
            if (m_stopping) route.down = true;
        }
    }
    // A route that is down skips both branches, and the connection closes without a byte sent.
    if (!route.down && !route.location.empty()) {
        SendAll(s, "HTTP/1.0 302 Found\r\nLocation: " + route.location +
                       "\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
    } else if (!route.down) {
        const bool found = route.served && !path.empty();
        const std::string& body = found ? route.bytes : std::string("not found\n");
        SendAll(s, std::string(found ? "HTTP/1.0 200 OK\r\n" : "HTTP/1.0 404 Not Found\r\n") +
                       "Content-Type: application/octet-stream\r\nContent-Length: " +
                       std::to_string(body.size()) + "\r\nConnection: close\r\n\r\n");
        SendAll(s, body);
    }
    ::shutdown(s, SHUT_WR);
    ::close(s);
}

}  // namespace app
