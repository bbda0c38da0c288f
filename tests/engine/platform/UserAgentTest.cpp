/*
 * Checks how a browser's user agent string and its number of touch points are turned into one of
 * three platforms, and what each platform is called. A table pairs real-looking strings with the
 * expected platform, and an iPad counts as an iPhone.
 */
#include "engine/platform/UserAgent.h"

#include <gtest/gtest.h>

namespace {

TEST(UserAgent, TellsAndroidIPhoneAndTheRestApart) {
    using P = engine::DevicePlatform;
    struct Case {
        const char* ua;
        int touchPoints;
        P want;
    };
    // The same Macintosh string appears twice, and 5 or 0 touch points alone decide the result.
    // The Windows Phone string contains "Android" too, so finding that word is not enough.
    const Case cases[] = {
        {"Mozilla/5.0 (Linux; Android 13; Pixel 7) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Mobile "
         "Safari/537.36",
         5, P::Android},
        {"Mozilla/5.0 (iPhone; CPU iPhone OS 17_1 like Mac OS X) AppleWebKit/605.1.15 (KHTML, like Gecko) "
         "Version/17.1 Mobile/15E148 Safari/604.1",
         5, P::IPhone},
        {"Mozilla/5.0 (iPad; CPU OS 16_0 like Mac OS X) AppleWebKit/605.1.15 Mobile/15E148", 5, P::IPhone},
        // iPadOS asks for the desktop page and reads as a Mac; only its touch screen tells.
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.1 Safari/605.1.15", 5,
         P::IPhone},
        {"Mozilla/5.0 (Macintosh; Intel Mac OS X 10_15_7) AppleWebKit/605.1.15 Version/17.1 Safari/605.1.15", 0,
         P::Other},
        {"Mozilla/5.0 (Windows Phone 10.0; Android 6.0.1; Microsoft; Lumia 950) AppleWebKit/537.36 Mobile", 5,
         P::Other},
        {"Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 (KHTML, like Gecko) Chrome/120.0 Safari/537.36", 0,
         P::Other},
        {"", 0, P::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::PlatformFromUserAgent(c.ua, c.touchPoints), c.want) << c.ua << " / " << c.touchPoints;
    // Compares the text, not the pointers.
    EXPECT_STREQ(engine::DevicePlatformName(P::IPhone), "iPhone");
    EXPECT_STREQ(engine::DevicePlatformName(P::Android), "Android");
    EXPECT_STREQ(engine::DevicePlatformName(P::Other), "Other");
}

}  // namespace
