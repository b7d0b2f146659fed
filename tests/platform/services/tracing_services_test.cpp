// The tracing service wrappers: each call forwarded to the inner service and recorded.
#include "platform/services/tracing_services.h"

#include <gtest/gtest.h>

#include "platform/store/temp_dir.h"

namespace platform {
namespace {

using nlohmann::json;
using testing::TempDir;

// Puts each tracing wrapper around a recording double and checks both ends of a call: the double
// must receive it unchanged, and the trace file must gain one matching line. Each test builds its
// double first and hands it to the wrapper with the fixture's open trace. The clock is fixed, so
// the stamps are known in advance.
class TracingServices : public ::testing::Test {
protected:
    void SetUp() override {
        // If opening fails, this fatal assertion ends the set-up and the test body does not run.
        ASSERT_TRUE(trace.open(dir / "trace.jsonl"));
        trace.setClock([] { return TraceClock{3, 0.5, 0.75}; });
    }
    // Reads the file afresh on each call while the trace is still open, so it relies on records
    // being written out at once.
    std::vector<json> lines() const { return testing::readJsonLines(dir / "trace.jsonl"); }

    // Declared before trace, so the trace is destroyed first, while its folder object still
    // exists.
    TempDir dir;
    Trace trace;
};

TEST_F(TracingServices, AnalyticsForwardsAndRecords) {
    RecordingAnalytics inner;
    TracingAnalytics analytics(inner, trace);
    analytics.logEvent("level_start");
    analytics.logEvent("shop_open");
    // The calls reach this very object, so the wrapper refers to it rather than copying it, and it
    // must outlive the wrapper.
    EXPECT_EQ(inner.events(), (std::vector<std::string>{"level_start", "shop_open"}));
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["kind"], "analytics");
    EXPECT_EQ(got[0]["event"], "level_start");
    EXPECT_EQ(got[1]["event"], "shop_open");
    EXPECT_EQ(got[1]["frame"], 3);
}

TEST_F(TracingServices, AdvertsForwardAndRecord) {
    RecordingAdService inner;
    TracingAdService ads(inner, trace);
    ads.showSmallBanner(BannerPosition::Top);
    ads.showLargeBanner(BannerPosition::Center);
    ads.hideSmallBanner();
    ads.hideLargeBanner();
    ads.showInterstitial();
    ads.showInterstitial2();
    // The double puts the position inside the call text, as in "showSmallBanner(Top)", while the
    // trace splits it into call "showSmallBanner" and position "Top".
    const std::vector<std::string> expected{"showSmallBanner(Top)", "showLargeBanner(Center)", "hideSmallBanner",
                                            "hideLargeBanner",      "showInterstitial",        "showInterstitial2"};
    EXPECT_EQ(inner.calls(), expected);
    const auto got = lines();
    ASSERT_EQ(got.size(), 6u);
    EXPECT_EQ(got[0], json({{"kind", "advert"},
                            {"frame", 3},
                            {"game_time", 0.5},
                            {"real_time", 0.75},
                            {"call", "showSmallBanner"},
                            {"position", "Top"}}));
    EXPECT_EQ(got[1]["position"], "Center");
    const char* calls[] = {"showSmallBanner", "showLargeBanner",  "hideSmallBanner",
                           "hideLargeBanner", "showInterstitial", "showInterstitial2"};
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i]["kind"], "advert");
        EXPECT_EQ(got[i]["call"], calls[i]);
        // Only the first two calls show a banner, so only they carry a position; for the others
        // the field is absent, not empty.
        EXPECT_EQ(got[i].contains("position"), i < 2);
    }
}

// The wrapper returns the inner opener's answer and also traces it, so a refused link leaves a
// line too, with opened set to false.
TEST_F(TracingServices, UrlsForwardAndRecordWhetherTheyOpened) {
    RecordingUrlOpener inner;
    TracingUrlOpener opener(inner, trace);
    EXPECT_TRUE(opener.open("https://example.com/rate"));
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(opener.open("file:///etc/passwd"));
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(inner.opened(), std::vector<std::string>{"https://example.com/rate"});
    EXPECT_EQ(inner.refused(), std::vector<std::string>{"file:///etc/passwd"});
    const auto got = lines();
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0]["kind"], "url");
    EXPECT_EQ(got[0]["url"], "https://example.com/rate");
    EXPECT_EQ(got[0]["opened"], true);
    EXPECT_EQ(got[1]["opened"], false);
}

}  // namespace
}  // namespace platform
