// Service wrappers that forward every call to the real service and record it in the trace.
#pragma once

#include "platform/services/ads.h"
#include "platform/services/analytics.h"
#include "platform/services/trace.h"
#include "platform/services/url.h"

namespace platform {

// Forwards events to inner and records each as an "analytics" line {"event"}.
// inner and trace must outlive it.
class TracingAnalytics : public AnalyticsLog {
public:
    TracingAnalytics(AnalyticsLog& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    void logEvent(std::string_view name) override;

private:
    AnalyticsLog& inner_;
    Trace& trace_;
};

// Forwards advert calls to inner and records each as an "advert" line {"call", "position"}.
// inner and trace must outlive it.
class TracingAdService : public AdService {
public:
    TracingAdService(AdService& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    void hideSmallBanner() override;
    void hideLargeBanner() override;
    void showSmallBanner(BannerPosition position) override;
    void showLargeBanner(BannerPosition position) override;
    void showInterstitial() override;
    void showInterstitial2() override;

private:
    void note(std::string_view call);
    void note(std::string_view call, BannerPosition position);

    AdService& inner_;
    Trace& trace_;
};

// Forwards links to inner and records each as a "url" line {"url", "opened"}.
// inner and trace must outlive it.
class TracingUrlOpener : public UrlOpener {
public:
    TracingUrlOpener(UrlOpener& inner, Trace& trace) : inner_(inner), trace_(trace) {}
    bool open(std::string_view url) override;

private:
    UrlOpener& inner_;
    Trace& trace_;
};

}  // namespace platform
