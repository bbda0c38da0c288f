#pragma once

#include <string_view>

struct sockaddr;

namespace engine {

/// Where an address leads, for deciding which redirects an HTTP request may follow.
enum class AddressKind {
    Public,
    /// This machine or a private network: 127/8, 10/8, 172.16/12, 192.168/16, 100.64/10, 0/8, ::1,
    /// fc00::/7 (and the same in IPv4-mapped IPv6).
    Private,
    /// 169.254/16 and fe80::/10: reached without routing, where cloud machines answer for their secrets.
    LinkLocal,
    /// Not an address literal (a host name still to be looked up).
    Unknown,
};

/// The kind of a connected-to address (AF_INET or AF_INET6; anything else is Unknown).
AddressKind KindOf(const sockaddr* address);
/// The kind of the host in an http(s) address when it is an IP literal or "localhost"; Unknown for a
/// name or anything unreadable.
AddressKind KindOfUrlHost(std::string_view url);
/// The host part of an http(s) address as written, without brackets, port or user; empty if none.
std::string_view UrlHost(std::string_view url);

/// Whether a request that started at a server of kind `origin` may follow a redirect to an address of
/// kind `target`: never into link-local addresses, and into private ones only when the request's own
/// server is private (or its kind is unknown: then it is treated as public).
bool RedirectAllowed(AddressKind origin, AddressKind target);

}  // namespace engine
