#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/core/Engine.h"
#include "tests/support/TempFolder.h"

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif
#else
constexpr bool kPooled = true;
#endif

class Ticker : public engine::Component {
public:
    std::string_view TypeName() const override { return "Ticker"; }
    void Update() override { ++ticks; }
    int ticks = 0;
};

class Bulky : public engine::Component {
public:
    std::string_view TypeName() const override { return "Bulky"; }
    char payload[200] = {};
};

TEST(ComponentPoolTest, ComponentsMadeInARowSitSideBySideAndAFreedSlotIsReused) {
    if (!kPooled) GTEST_SKIP() << "components come from the global heap under AddressSanitizer";
    testing_support::TempFolder folder;
    engine::Engine e{engine::EngineConfig{folder.path(), true}};
    std::vector<Ticker*> tickers;
    e.SetBuildOrder({{"S", [&](engine::Scene& s) {
                          // Objects, their names and other components are made in between.
                          for (int i = 0; i < 50; ++i) {
                              engine::GameObject& g = s.CreateObject("object with a long name " + std::to_string(i));
                              g.AddComponent<Bulky>();
                              tickers.push_back(&g.AddComponent<Ticker>());
                          }
                      }}});
    e.LoadSceneNow("S");
    const auto at = [](const void* p) { return reinterpret_cast<std::uintptr_t>(p); };
    // Within one block of the pool each is one slot after the last: at most 16 bytes of slack.
    int adjacent = 0;
    for (size_t i = 1; i < tickers.size(); ++i) {
        const std::uintptr_t step = at(tickers[i]) - at(tickers[i - 1]);
        if (step >= sizeof(Ticker) && step < sizeof(Ticker) + 16) ++adjacent;
    }
    EXPECT_GE(adjacent, 45) << "of 49 neighbours";

    // A destroyed component's memory goes back at the end of the frame, and the next of its size
    // takes that slot.
    Ticker* gone = tickers[20];
    e.DestroyImmediate(*gone);
    e.RunFrame();
    Ticker& next = e.CreateObject("late").AddComponent<Ticker>();
    EXPECT_EQ(&next, gone);
    e.RunFrame();
    EXPECT_EQ(next.ticks, 1);
    EXPECT_EQ(tickers[19]->ticks, 2);
}

}  // namespace
