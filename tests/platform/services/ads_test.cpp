// House adverts: what is on screen, online and offline, and the recording double.
#include "platform/services/ads.h"

#include <gtest/gtest.h>

#include <set>

namespace platform {
namespace {

// Drives the house advert service and checks the banner and interstitial state it reports back.
// The fixture's service asks for reachability through a lambda that reads the fixture's network
// field, so a test goes offline or online by assigning that field between calls. Other tests build
// their own service, with one reader per table row or with none. The last tests check the
// recording double, which keeps each call as text for other tests to compare.
class HouseAds : public ::testing::Test {
protected:
    // Starts online, so tests that never touch it see adverts appear.
    Reachability network = Reachability::LocalNetwork;
    // The lambda captures the fixture, not the value, so a later change to network counts at the
    // next show call. Declared after network, so the field exists before the service and outlives
    // it.
    HouseAdService ads{[this] { return network; }};
};

TEST_F(HouseAds, StartsWithNothingOnScreen) {
    EXPECT_FALSE(ads.smallBanner().visible);
    EXPECT_FALSE(ads.largeBanner().visible);
    EXPECT_FALSE(ads.interstitialOpen());
    EXPECT_EQ(ads.interstitialSource(), InterstitialSource::None);
}

TEST_F(HouseAds, BannersShowAndHideAtTheirPositions) {
    ads.showSmallBanner(BannerPosition::TopLeft);
    ads.showLargeBanner(BannerPosition::Bottom);
    EXPECT_TRUE(ads.smallBanner().visible);
    EXPECT_EQ(ads.smallBanner().position, BannerPosition::TopLeft);
    EXPECT_TRUE(ads.largeBanner().visible);
    EXPECT_EQ(ads.largeBanner().position, BannerPosition::Bottom);

    // Showing a visible banner again needs no hide first; the new position replaces the old one.
    ads.showSmallBanner(BannerPosition::Top);  // moves it
    EXPECT_EQ(ads.smallBanner().position, BannerPosition::Top);

    ads.hideSmallBanner();
    EXPECT_FALSE(ads.smallBanner().visible);
    EXPECT_TRUE(ads.largeBanner().visible) << "the banners are independent";
    ads.hideLargeBanner();
    EXPECT_FALSE(ads.largeBanner().visible);
}

// Opens the second interstitial first, so if the later showInterstitial() wrongly took over, the
// source would change from Second to First.
TEST_F(HouseAds, InterstitialsRememberTheirSourceUntilClosed) {
    ads.showInterstitial2();
    EXPECT_TRUE(ads.interstitialOpen());
    EXPECT_EQ(ads.interstitialSource(), InterstitialSource::Second);
    ads.showInterstitial();  // one at a time: the open one stays
    EXPECT_EQ(ads.interstitialSource(), InterstitialSource::Second);
    ads.closeInterstitial();
    EXPECT_FALSE(ads.interstitialOpen());
    // The same call that was ignored above takes effect now, because closing made room for it.
    ads.showInterstitial();
    EXPECT_EQ(ads.interstitialSource(), InterstitialSource::First);
}

TEST_F(HouseAds, NothingShowsWhileOffline) {
    const struct {
        Reachability network;
        bool shows;
    } cases[] = {{Reachability::None, false}, {Reachability::Carrier, true}, {Reachability::LocalNetwork, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(toString(c.network)));
        // A fresh service for each row, since a banner that is already up would stay up and hide
        // the effect of the next row's network.
        HouseAdService service([&] { return c.network; });
        service.showSmallBanner(BannerPosition::Top);
        service.showLargeBanner(BannerPosition::Center);
        service.showInterstitial();
        EXPECT_EQ(service.smallBanner().visible, c.shows);
        EXPECT_EQ(service.largeBanner().visible, c.shows);
        EXPECT_EQ(service.interstitialOpen(), c.shows);
    }
}

TEST_F(HouseAds, ReachabilityIsAskedAtEachShow) {
    ads.showSmallBanner(BannerPosition::Bottom);
    network = Reachability::None;
    ads.showLargeBanner(BannerPosition::Top);
    EXPECT_TRUE(ads.smallBanner().visible) << "a banner already up stays up";
    EXPECT_FALSE(ads.largeBanner().visible);
    ads.hideSmallBanner();  // hiding works offline
    EXPECT_FALSE(ads.smallBanner().visible);
    // Carrier is enough to show adverts again, and the new value is picked up without rebuilding
    // the service.
    network = Reachability::Carrier;
    ads.showInterstitial2();
    EXPECT_EQ(ads.interstitialSource(), InterstitialSource::Second);
}

// A null reader gives the same result as Reachability::None: the show call is ignored and the
// banner stays hidden.
TEST(HouseAdsWithoutReader, TreatsAMissingReaderAsOffline) {
    HouseAdService ads{nullptr};
    ads.showSmallBanner(BannerPosition::Top);
    EXPECT_FALSE(ads.smallBanner().visible);
}

TEST(RecordingAds, RecordsEveryCallInOrder) {
    RecordingAdService ads;
    ads.showSmallBanner(BannerPosition::Top);
    ads.showLargeBanner(BannerPosition::BottomRight);
    ads.hideSmallBanner();
    ads.hideLargeBanner();
    ads.showInterstitial();
    ads.showInterstitial2();
    EXPECT_EQ(ads.calls(), (std::vector<std::string>{"showSmallBanner(Top)", "showLargeBanner(BottomRight)",
                                                     "hideSmallBanner", "hideLargeBanner", "showInterstitial",
                                                     "showInterstitial2"}));
}

TEST(RecordingAds, EveryPositionHasItsOwnName) {
    const BannerPosition all[] = {BannerPosition::Top,        BannerPosition::TopLeft,     BannerPosition::TopRight,
                                  BannerPosition::Bottom,     BannerPosition::BottomLeft, BannerPosition::BottomRight,
                                  BannerPosition::Center};
    // The set drops duplicates, so its size reaches 7 only if all seven names differ. It holds
    // views, so toString() must return text that outlives the call. A new position has to be added
    // to the array by hand to be covered.
    std::set<std::string_view> names;
    for (BannerPosition p : all) names.insert(toString(p));
    EXPECT_EQ(names.size(), std::size(all));
    EXPECT_EQ(toString(InterstitialSource::Second), "second");
}

}  // namespace
}  // namespace platform
