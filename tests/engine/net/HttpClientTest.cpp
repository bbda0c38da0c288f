/*
 * Runs the HTTP client against a small server in the same process and checks what comes back, in
 * which frame, and what is dropped. The fixture's scene holds one component that owns the
 * requests; they are made either with a callback or from a routine that awaits the answer. In both
 * forms the answer is delivered while a frame runs, so a test must step the engine before it
 * looks. Destroying the owner, deactivating its object or raising a stop signal abandons requests,
 * which shows as no callback and nothing pending.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <optional>
#include <string>
#include <vector>

#include "app/LocalHttpServer.h"
#include "engine/core/Engine.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpTask.h"
#include "engine/platform/StopSignal.h"
#include "tests/support/TempFolder.h"

namespace {

using engine::HttpError;
using engine::HttpRequest;
using engine::HttpResponse;

/// Fetches from a routine and keeps what came back.
class Fetcher : public engine::Component {
public:
    std::string_view TypeName() const override { return "Fetcher"; }
    // Empty until the routine has resumed, so a test checks "resumed" before it reads the answer.
    std::optional<HttpResponse> answer;
    bool resumed = false;

    // Takes the request by value: the routine's frame keeps its own copy, which outlives the
    // temporary that callers pass in.
    engine::Routine Fetch(HttpRequest request) {
        HttpResponse r = co_await engine::HttpTask(engine().http(), request);
        resumed = true;
        answer = std::move(r);
    }
};

class HttpClientTest : public ::testing::Test {
protected:
    HttpClientTest() {
        // The members are constructed before this body runs, so the builder can already use the
        // engine and store the handle during the load.
        e.SetBuildOrder(
            {{"S", [this](engine::Scene& s) { fetcher = s.CreateObject("F").AddComponent<Fetcher>(); }}});
        e.LoadSceneNow("S");
    }
    // Pass the path without a leading slash, since baseUrl() already ends in one: "held" here
    // reaches what was served as "/held".
    HttpRequest At(const std::string& path, size_t cap = 1024) {
        HttpRequest r;
        r.url = server.baseUrl() + path;
        r.maxBytes = cap;
        r.connectTimeout = 2;
        r.totalTimeout = 2;
        return r;
    }
    /// Requests through the callback form and runs frames until the answer is there.
    HttpResponse Get(const HttpRequest& request) {
        std::optional<HttpResponse> got;
        e.http().Get(request, *fetcher.Get(), [&](HttpResponse&& r) { got = std::move(r); });
        // Stops at the first frame that delivers and gives up after five. A missing answer then
        // becomes an ordinary failed response with its own text, not a read of an empty optional.
        for (int i = 0; i < 5 && !got; ++i) e.RunFrame();
        return got.value_or(HttpResponse{"", HttpError::Network, 0, "", "no answer delivered"});
    }

    // The order matters: members are destroyed in reverse, so the engine and its client go before
    // the server they talk to and the folder they were given.
    testing_support::TempFolder folder;
    app::LocalHttpServer server;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    engine::Handle<Fetcher> fetcher;
};

TEST_F(HttpClientTest, AnswersAndFailuresComeBackOnTheMainThreadWithClearErrors) {
    server.Serve("/settings.txt", " 7\n");
    server.Serve("/big", std::string(2000, 'x'));
    server.Serve("/fits", std::string(1024, 'y'));
    server.Serve("/held", "late");
    server.Hold("/held");
    server.Down("/down");
    const std::string refused =
        "http://127.0.0.1:" + std::to_string(app::LocalHttpServer::UnusedPort()) + "/x";

    struct Case {
        HttpRequest request;
        HttpError error;
        std::string errorText;
        std::string body;
    };
    // Has a shorter limit than the other cases, and the expected error text repeats that 0.3.
    HttpRequest quick = At("held");
    quick.totalTimeout = 0.3;
    // The cap is inclusive: a body of 1024 bytes passes with a cap of 1024, while 2000 bytes fail
    // and leave the body empty. An empty text beside an error means that the wording is left open,
    // though some text must be there.
    std::vector<Case> cases = {
        {At("settings.txt"), HttpError::None, "", " 7\n"},
        {At("fits"), HttpError::None, "", std::string(1024, 'y')},
        {At("big"), HttpError::TooLarge, "answer larger than 1024 bytes", ""},
        {quick, HttpError::TimedOut, "timed out after 0.3 s", ""},
        {At("missing"), HttpError::Status, "HTTP status 404", ""},
        {At("down"), HttpError::Network, "", ""},
        {HttpRequest{refused}, HttpError::Refused, "connection refused", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.request.url);
        const HttpResponse r = Get(c.request);
        EXPECT_EQ(r.error, c.error) << r.errorText;
        if (!c.errorText.empty()) {
            EXPECT_EQ(r.errorText, c.errorText);
        }
        if (c.error != HttpError::None) {
            EXPECT_FALSE(r.errorText.empty());
        }
        EXPECT_EQ(r.body, c.body);
        // The response names the address that was asked for, also when the request failed.
        EXPECT_EQ(r.url, c.request.url);
    }
    EXPECT_EQ(e.http().Pending(), 0u);
}

TEST_F(HttpClientTest, OnlyHttpAndHttpsAddressesAreRequested) {
    for (const std::string& url : std::vector<std::string>{
             "ftp://127.0.0.1/feed.txt", "file:///etc/passwd", "gopher://127.0.0.1/",
             server.baseUrl() + "a b", server.baseUrl() + "a\r\nHost: x", std::string("")}) {
        SCOPED_TRACE(url);
        const HttpResponse r = Get(HttpRequest{url});
        EXPECT_EQ(r.error, HttpError::BadAddress);
        EXPECT_EQ(r.errorText, "only http and https addresses are requested");
    }
    // Two of the addresses point at the running server, so an empty list shows that they were
    // turned down before anything was sent.
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(HttpClientTest, ARoutineAwaitsItsRequestAndResumesWithTheAnswer) {
    server.Serve("/feed.txt", "com.a.b_4\ncom.c.d_4");
    fetcher->StartCoroutine(fetcher->Fetch(At("feed.txt")));
    // The routine has run up to its co_await and no further: an answer is not handed over between
    // frames, however quickly it arrives.
    EXPECT_FALSE(fetcher->resumed);
    e.RunFrame();  // the virtual clock waits for the answer; it arrives in this frame
    ASSERT_TRUE(fetcher->resumed);
    ASSERT_TRUE(fetcher->answer->ok()) << fetcher->answer->errorText;
    EXPECT_EQ(fetcher->answer->body, "com.a.b_4\ncom.c.d_4");
    EXPECT_EQ(fetcher->answer->status, 200);
}

TEST_F(HttpClientTest, ARequestWhoseOwnerIsGoneIsDroppedWithoutACallback) {
    server.Serve("/held", "late");
    server.Hold("/held");
    server.Serve("/now", "now");
    bool called = false;
    e.http().Get(At("now"), *fetcher.Get(), [&](HttpResponse&&) { called = true; });
    fetcher->StartCoroutine(fetcher->Fetch(At("held")));
    // No frame has run since the two requests were made, so the owner goes before either answer
    // could be delivered.
    e.DestroyImmediate(fetcher->gameObject());
    e.RunFor(0.5);
    EXPECT_FALSE(called);
    EXPECT_EQ(fetcher.Get(), nullptr);
    EXPECT_EQ(e.http().Pending(), 0u);

    // A routine dropped by deactivating its object abandons its request too.
    auto& other = e.CreateObject("G").AddComponent<Fetcher>();
    engine::Handle<Fetcher> g(other);
    other.StartCoroutine(other.Fetch(At("now")));
    // The component itself lives on here, which is why its flag can still be read through the
    // handle afterwards.
    other.gameObject().SetActive(false);
    e.RunFor(0.2);
    EXPECT_FALSE(g->resumed);
    EXPECT_EQ(e.http().Pending(), 0u);
}

// A stop signal while the promotion server hung kept the game waiting for the request's time-out
// (18 s); now the frame gives up at once, the requests are abandoned and nothing is called back.
TEST_F(HttpClientTest, AStopSignalAbandonsTheRequestsInFlight) {
    server.Serve("/hang", "never in time");
    server.Slow("/hang", 120);
    HttpRequest hanging = At("hang");
    // With an answer after 120 s and a limit of 60 s, neither can end the request during the test,
    // which leaves the signal as the cause.
    hanging.totalTimeout = 60;
    bool called = false;
    e.http().Get(hanging, *fetcher.Get(), [&](HttpResponse&&) { called = true; });
    fetcher->StartCoroutine(fetcher->Fetch(hanging));
    engine::StopSignal::Raise(SIGTERM);
    e.RunFrame();
    e.RunFrame();
    // The signal is not tied to one engine, so it is cleared here or later tests in the same
    // process would find it still raised. The engine keeps its own request to quit.
    engine::StopSignal::Reset();
    EXPECT_TRUE(e.quitRequested());
    EXPECT_FALSE(called);
    EXPECT_FALSE(fetcher->resumed);
    EXPECT_EQ(e.http().Pending(), 0u);
}

// Redirects to the server's own side of the network still work with the address check in the way.
TEST_F(HttpClientTest, ARedirectWithinTheServersOwnNetworkIsFollowed) {
    server.Serve("/fits", "here");
    server.Redirect("/moved", server.baseUrl() + "fits");
    // Reaches the same server by name, so a host given as a name and not as a literal address has
    // to pass as well.
    server.Redirect("/localhost", "http://localhost:" + std::to_string(server.port()) + "/fits");
    for (const char* path : {"moved", "localhost"}) {
        const HttpResponse r = Get(At(path));
        EXPECT_TRUE(r.ok()) << path << ": " << r.errorText;
        // The body comes from "/fits", which shows that the redirect was followed to its target.
        EXPECT_EQ(r.body, "here") << path;
    }
}

}  // namespace
