// Service wrappers that forward every call to the real service and record it in the trace.
#include "platform/services/tracing_services.h"

#include <string>

namespace platform {

void TracingAnalytics::logEvent(std::string_view name) {
    trace_.record("analytics", {{"event", std::string(name)}});
    inner_.logEvent(name);
}

void TracingAdService::note(std::string_view call) { trace_.record("advert", {{"call", std::string(call)}}); }

void TracingAdService::note(std::string_view call, BannerPosition position) {
    trace_.record("advert", {{"call", std::string(call)}, {"position", std::string(toString(position))}});
}

void TracingAdService::hideSmallBanner() {
    note("hideSmallBanner");
    inner_.hideSmallBanner();
}

void TracingAdService::hideLargeBanner() {
    note("hideLargeBanner");
    inner_.hideLargeBanner();
}

void TracingAdService::showSmallBanner(BannerPosition position) {
    note("showSmallBanner", position);
    inner_.showSmallBanner(position);
}

void TracingAdService::showLargeBanner(BannerPosition position) {
    note("showLargeBanner", position);
    inner_.showLargeBanner(position);
}

void TracingAdService::showInterstitial() {
    note("showInterstitial");
    inner_.showInterstitial();
}

void TracingAdService::showInterstitial2() {
    note("showInterstitial2");
    inner_.showInterstitial2();
}

bool TracingUrlOpener::open(std::string_view url) {
    // Recorded after the call so the line says whether the link actually opened.
    const bool opened = inner_.open(url);
    trace_.record("url", {{"url", std::string(url)}, {"opened", opened}});
    return opened;
}

}  // namespace platform
