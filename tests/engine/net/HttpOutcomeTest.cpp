// The checks every HTTP transport shares: the browser's fetch client has no test of its own here, so
// what it relies on is pinned down through the shared pieces.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/HttpDeliveries.h"
#include "engine/net/HttpOutcome.h"

namespace {

using engine::HttpDeliveries;
using engine::HttpError;
using engine::HttpOutcome;
using engine::HttpRequest;
using engine::HttpResponse;

// Nothing is sent in these checks, so the address only has to be recognisable when it turns up
// again in the response.
HttpRequest Capped(size_t cap) {
    HttpRequest r;
    r.url = "http://127.0.0.1:1/a";
    r.maxBytes = cap;
    return r;
}

TEST(HttpOutcomeTest, AnAnswerPassesTheCapThenTheStatus) {
    struct Case {
        long status;
        size_t bytes;
        HttpError error;
        std::string errorText;
    };
    const std::vector<Case> cases = {
        {200, 0, HttpError::None, ""},
        {200, 16, HttpError::None, ""},  // exactly the cap
        {299, 3, HttpError::None, ""},
        {199, 3, HttpError::Status, "HTTP status 199"},
        {300, 3, HttpError::Status, "HTTP status 300"},
        {404, 3, HttpError::Status, "HTTP status 404"},
        {0, 3, HttpError::Status, "HTTP status 0"},
        {200, 17, HttpError::TooLarge, "answer larger than 16 bytes"},
        {500, 17, HttpError::TooLarge, "answer larger than 16 bytes"},  // the cap is told first
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.status << " with " << c.bytes << " bytes");
        const HttpResponse r = HttpOutcome::Answered(Capped(16), c.status, std::string(c.bytes, 'x'));
        EXPECT_EQ(r.error, c.error);
        EXPECT_EQ(r.errorText, c.errorText);
        // The status survives a failure: 500 with 17 bytes is reported as TooLarge but still
        // carries 500.
        EXPECT_EQ(r.status, c.status);
        EXPECT_EQ(r.url, "http://127.0.0.1:1/a");
        EXPECT_EQ(r.body.size(), r.ok() ? c.bytes : 0u) << "a failed answer hands over no body";
    }
}

// Seconds become milliseconds, so 0.3 gives 300. Above 300 s the result stays at 300000, while
// zero, negative and NaN inputs get 30000 instead of an endless or instant time-out. NaN needs a
// case of its own because every ordering comparison with it is false, so a plain clamp could let
// it through.
TEST(HttpOutcomeTest, EveryTimeOutIsBounded) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<std::pair<double, long>> cases = {
        {0.3, 300},    {5, 5000},  {300, 300000}, {301, 300000}, {1e12, 300000},
        {inf, 300000}, {0, 30000}, {-1, 30000},   {-inf, 30000}, {nan, 30000},
    };
    for (const auto& [seconds, ms] : cases) EXPECT_EQ(HttpOutcome::TimeoutMs(seconds), ms) << seconds << " s";
}

TEST(HttpOutcomeTest, OnlyAllowedAddressesGoOut) {
    // An empty optional means the request may go out; a refusal is a complete response, ready to
    // deliver.
    EXPECT_FALSE(HttpOutcome::RefuseAddress(HttpRequest{"https://example.com/feed.txt"}).has_value());
    for (const std::string& url :
         {std::string("ftp://127.0.0.1/x"), std::string("http://"), std::string("")}) {
        const std::optional<HttpResponse> r = HttpOutcome::RefuseAddress(HttpRequest{url});
        ASSERT_TRUE(r.has_value()) << url;
        EXPECT_EQ(r->error, HttpError::BadAddress);
        EXPECT_EQ(r->errorText, "only http and https addresses are requested");
        EXPECT_EQ(r->url, url);
    }
}

/// Posted deliveries wait here until the test runs them, as the main thread's queue would.
struct Queue {
    std::vector<std::function<void()>> posted;
    HttpDeliveries::Poster Poster() {
        // The poster keeps a bare pointer to this queue, so the queue must outlive any book that
        // posts through it. The tests declare it first for that reason.
        return [this](std::function<void()> f) { posted.push_back(std::move(f)); };
    }
    void Drain() {
        // The list is moved out before it runs, so a delivery that posts another one does not grow
        // the vector being walked. The new one waits for the next Drain.
        auto now = std::move(posted);
        posted.clear();
        for (auto& f : now) f();
    }
};

TEST(HttpDeliveriesTest, AnAnswerIsDeliveredOnceAndOnlyToWhoeverIsStillThere) {
    Queue queue;
    auto book = std::make_shared<HttpDeliveries>(queue.Poster());
    std::vector<std::string> got;
    bool secondAlive = true;
    const auto record = [&](const char* who) {
        // `who` is captured by value because it is a parameter of `record`, gone by the time the
        // callback runs; `got` outlives the callbacks and is taken by reference.
        return [&got, who](HttpResponse&& r) { got.push_back(who + (": " + r.body)); };
    };
    // A null liveness check means the receiver counts as present, so this request is never an
    // orphan.
    const auto first = book->Add(HttpRequest{"http://a/1"}, nullptr, record("first"));
    const auto second = book->Add(
        HttpRequest{"http://a/2"}, [&] { return secondAlive; }, record("second"));
    const auto third = book->Add(HttpRequest{"http://a/3"}, nullptr, record("third"));
    EXPECT_EQ(book->Size(), 3u);
    ASSERT_NE(book->Find(second), nullptr);
    EXPECT_EQ(book->Find(second)->url, "http://a/2");

    book->Post(first, HttpResponse{"http://a/1", HttpError::None, 200, "one", ""});
    EXPECT_TRUE(got.empty()) << "an answer waits for the main thread's delivery";
    // Both answers are posted before the queue runs, so the book itself must let only the first
    // through: "one" arrives and "again" does not.
    book->Post(first, HttpResponse{"http://a/1", HttpError::None, 200, "again", ""});
    EXPECT_TRUE(book->Remove(third));
    EXPECT_FALSE(book->Remove(third));
    book->Post(third, HttpResponse{"http://a/3", HttpError::None, 200, "three", ""});
    // The owner goes away while its request is open. Orphans finds it by asking the liveness
    // check, and the answer posted next must end the request without calling back.
    secondAlive = false;
    EXPECT_EQ(book->Orphans(), std::vector<engine::HttpRequestId>{second});
    book->Post(second, HttpResponse{"http://a/2", HttpError::None, 200, "two", ""});
    queue.Drain();

    EXPECT_EQ(got, std::vector<std::string>{"first: one"});
    EXPECT_EQ(book->Size(), 0u) << "a delivery to someone gone still ends the request";
    EXPECT_EQ(book->Find(first), nullptr);
}

TEST(HttpDeliveriesTest, ARefusedAddressIsAnsweredInTheNextDeliveryAndNeverStarts) {
    Queue queue;
    auto book = std::make_shared<HttpDeliveries>(queue.Poster());
    std::optional<HttpResponse> got;
    const auto done = [&](HttpResponse&& r) { got = std::move(r); };
    EXPECT_TRUE(book->Admit(HttpRequest{"https://example.com/feed.txt"}, nullptr, done).start);
    const HttpDeliveries::Admission refused = book->Admit(HttpRequest{"file:///etc/passwd"}, nullptr, done);
    EXPECT_FALSE(refused.start);
    EXPECT_NE(refused.id, 0u);
    // An answer inside Admit would reach the caller before it had the request's id, so even a
    // refusal goes through the queue.
    EXPECT_FALSE(got.has_value()) << "the refusal came back inside the request";
    queue.Drain();
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(got->error, HttpError::BadAddress);
    EXPECT_EQ(got->url, "file:///etc/passwd");
    EXPECT_EQ(book->Size(), 1u) << "only the allowed request still waits";
}

TEST(HttpDeliveriesTest, AnAnswerPostedForAClientThatIsGoneIsDropped) {
    Queue queue;
    bool called = false;
    {
        // The inner scope holds the only shared_ptr, so the book is destroyed with one delivery
        // still queued.
        auto book = std::make_shared<HttpDeliveries>(queue.Poster());
        const auto id = book->Add(HttpRequest{"http://a/1"}, nullptr, [&](HttpResponse&&) { called = true; });
        book->Post(id, HttpResponse{});
    }
    // The delivery stays queued after the book is gone; it is dropped when it runs, without
    // touching the dead book.
    ASSERT_EQ(queue.posted.size(), 1u);
    queue.Drain();
    EXPECT_FALSE(called);
}

}  // namespace
