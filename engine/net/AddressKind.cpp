/*
 * Sorts IP addresses by the network they lead to, and decides from two such kinds whether a
 * redirect may be followed. Socket addresses and URL literals both end as network-order bytes in
 * the same range tests, so an address gets one verdict by either route. No name is looked up and
 * no state is kept.
 */
#include "engine/net/AddressKind.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstring>
#include <string>

namespace engine {

namespace {

AddressKind KindOfV4(const uint8_t* a) {
    if (a[0] == 169 && a[1] == 254) return AddressKind::LinkLocal;
    if (a[0] == 127 || a[0] == 10 || a[0] == 0) return AddressKind::Private;
    // The mask keeps the top four bits: 31 & 0xf0 is 16, so 172.31 matches, while 32 & 0xf0 is 32
    // and 172.32 stays public.
    if (a[0] == 172 && (a[1] & 0xf0) == 16) return AddressKind::Private;
    if (a[0] == 192 && a[1] == 168) return AddressKind::Private;
    if (a[0] == 100 && (a[1] & 0xc0) == 64) return AddressKind::Private;
    return AddressKind::Public;
}

AddressKind KindOfV6(const uint8_t* a) {
    static constexpr uint8_t kMapped[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xff, 0xff};
    if (std::memcmp(a, kMapped, sizeof kMapped) == 0) return KindOfV4(a + 12);
    static constexpr uint8_t kLoopback[16] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1};
    static constexpr uint8_t kAny[16] = {};
    if (std::memcmp(a, kLoopback, 16) == 0 || std::memcmp(a, kAny, 16) == 0) return AddressKind::Private;
    if (a[0] == 0xfe && (a[1] & 0xc0) == 0x80) return AddressKind::LinkLocal;
    if ((a[0] & 0xfe) == 0xfc) return AddressKind::Private;
    return AddressKind::Public;
}

}  // namespace

AddressKind KindOf(const sockaddr* address) {
    if (address == nullptr) return AddressKind::Unknown;
    if (address->sa_family == AF_INET) {
        const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
        return KindOfV4(reinterpret_cast<const uint8_t*>(&v4->sin_addr));
    }
    if (address->sa_family == AF_INET6) {
        const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
        return KindOfV6(reinterpret_cast<const uint8_t*>(&v6->sin6_addr));
    }
    return AddressKind::Unknown;
}

std::string_view UrlHost(std::string_view url) {
    const size_t scheme = url.find("://");
    if (scheme == std::string_view::npos) return {};
    std::string_view rest = url.substr(scheme + 3);
    // The path goes first, so an '@' in a path or query is not taken for the end of the user part.
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const size_t at = rest.rfind('@'); at != std::string_view::npos) rest = rest.substr(at + 1);
    // Brackets come before the port cut, as IPv6 has colons of its own: "[::1]:8080" gives "::1".
    if (!rest.empty() && rest.front() == '[') {
        const size_t close = rest.find(']');
        return close == std::string_view::npos ? std::string_view{} : rest.substr(1, close - 1);
    }
    return rest.substr(0, rest.find(':'));
}

AddressKind KindOfUrlHost(std::string_view url) {
    // Copied because inet_pton needs a terminated string, which a view into the URL is not.
    std::string host(UrlHost(url));
    for (char& c : host)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (host == "localhost") return AddressKind::Private;
    uint8_t bytes[16] = {};
    if (::inet_pton(AF_INET, host.c_str(), bytes) == 1) return KindOfV4(bytes);
    if (::inet_pton(AF_INET6, host.c_str(), bytes) == 1) return KindOfV6(bytes);
    return AddressKind::Unknown;
}

bool RedirectAllowed(AddressKind origin, AddressKind target) {
    if (target == AddressKind::LinkLocal) return false;
    // A LinkLocal origin fails this too, just as a Public one does.
    if (target == AddressKind::Private) return origin == AddressKind::Private;
    return true;
}

}  // namespace engine
