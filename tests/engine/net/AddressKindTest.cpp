// Which redirects a request may follow, by the kind of address it started at and the one it is sent to.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>

#include <string>

#include "engine/net/AddressKind.h"

namespace {

using engine::AddressKind;

AddressKind KindOfText(const std::string& text) {
    sockaddr_in6 v6{};
    sockaddr_in v4{};
    if (::inet_pton(AF_INET, text.c_str(), &v4.sin_addr) == 1) {
        // A plain sockaddr pointer carries no type, so the family field is what tells which of the
        // two structures lies behind it.
        v4.sin_family = AF_INET;
        return engine::KindOf(reinterpret_cast<const sockaddr*>(&v4));
    }
    EXPECT_EQ(::inet_pton(AF_INET6, text.c_str(), &v6.sin6_addr), 1) << text;
    v6.sin6_family = AF_INET6;
    return engine::KindOf(reinterpret_cast<const sockaddr*>(&v6));
}

TEST(AddressKindTest, ConnectedAddressesAreSortedIntoPublicPrivateAndLinkLocal) {
    const struct {
        const char* address;
        AddressKind kind;
    } cases[] = {
        {"93.184.216.34", AddressKind::Public},    {"169.254.169.254", AddressKind::LinkLocal},
        {"169.254.0.1", AddressKind::LinkLocal},   {"127.0.0.1", AddressKind::Private},
        {"10.1.2.3", AddressKind::Private},        {"172.16.0.1", AddressKind::Private},
        {"172.31.255.255", AddressKind::Private},  {"172.32.0.1", AddressKind::Public},
        {"192.168.1.1", AddressKind::Private},     {"100.64.0.1", AddressKind::Private},
        {"0.0.0.0", AddressKind::Private},         {"::1", AddressKind::Private},
        {"fe80::1", AddressKind::LinkLocal},       {"febf::1", AddressKind::LinkLocal},
        {"fd00::1", AddressKind::Private},         {"::ffff:169.254.169.254", AddressKind::LinkLocal},
        {"::ffff:10.0.0.1", AddressKind::Private}, {"2001:db8::1", AddressKind::Public},
    };
    for (const auto& c : cases) EXPECT_EQ(KindOfText(c.address), c.kind) << c.address;
}

// User part, port, brackets and query are cut from the host, whose letter case is kept. A name is
// not looked up, so it stays Unknown, apart from localhost in either case.
TEST(AddressKindTest, TheHostOfAnAddressIsReadAsALiteralOrLeftUnknown) {
    const struct {
        const char* url;
        const char* host;
        AddressKind kind;
    } cases[] = {
        {"http://127.0.0.1:8765/feed.txt", "127.0.0.1", AddressKind::Private},
        {"https://user@[fe80::2]:443/x", "fe80::2", AddressKind::LinkLocal},
        {"http://LocalHost/x", "LocalHost", AddressKind::Private},
        {"https://games.example.com/games/", "games.example.com", AddressKind::Unknown},
        {"https://8.8.8.8?q", "8.8.8.8", AddressKind::Public},
        {"no scheme", "", AddressKind::Unknown},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(engine::UrlHost(c.url), c.host) << c.url;
        EXPECT_EQ(engine::KindOfUrlHost(c.url), c.kind) << c.url;
    }
}

// A link-local target is refused even from a link-local origin, and an Unknown origin is treated
// like a public one.
TEST(AddressKindTest, RedirectsNeverLeadIntoLinkLocalAndIntoPrivateOnlyFromPrivate) {
    using K = AddressKind;
    const struct {
        K origin, target;
        bool allowed;
    } cases[] = {
        {K::Public, K::Public, true},        {K::Public, K::Private, false},
        {K::Public, K::LinkLocal, false},    {K::Private, K::Private, true},
        {K::Private, K::Public, true},       {K::Private, K::LinkLocal, false},
        {K::LinkLocal, K::LinkLocal, false}, {K::LinkLocal, K::Private, false},
        {K::Unknown, K::Private, false},     {K::Unknown, K::Public, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(engine::RedirectAllowed(c.origin, c.target), c.allowed)
            << static_cast<int>(c.origin) << " -> " << static_cast<int>(c.target);
}

}  // namespace
