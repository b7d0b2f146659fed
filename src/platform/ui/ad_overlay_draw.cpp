// AdOverlay::draw: the house banners and interstitial painted with ImGui, icons made from shapes.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/ui/ad_overlay.h"
#include "platform/window/fonts.h"

namespace platform {
namespace {

ImU32 col(const Color& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}
ImVec2 iv(glm::vec2 p) { return {p.x, p.y}; }
Color mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
const Color kBlack{0, 0, 0, 1};
const Color kWhite{1, 1, 1, 1};

// A stable number from a title's name, so its icon looks the same on every run.
std::uint32_t nameHash(std::string_view s) {
    std::uint32_t h = 2166136261u;
    for (unsigned char c : s) h = (h ^ c) * 16777619u;
    return h;
}

ImFont* font(float px, bool bold) {
    if (ImFont* f = uiFont(px, bold)) return f;
    return ImGui::GetFont();
}

// One line (or a wrapped block when wrap > 0) of text, clipped to `clip`.
void text(ImDrawList* dl, float px, bool bold, glm::vec2 at, const Color& c, const std::string& s, const Rect& clip,
          float wrap = 0.0f) {
    const ImVec4 fine(clip.x, clip.y, clip.right(), clip.bottom());
    dl->AddText(font(px, bold), px, iv(at), col(c), s.c_str(), s.c_str() + s.size(), wrap, &fine);
}

float textWidth(float px, bool bold, const std::string& s) {
    return font(px, bold)->CalcTextSizeA(px, FLT_MAX, 0.0f, s.c_str(), s.c_str() + s.size()).x;
}

// A pill with a centred label.
void pill(ImDrawList* dl, const Rect& r, const Color& fill, const Color& ink, const std::string& label, float px) {
    dl->AddRectFilled(iv(r.min()), iv(r.max()), col(fill), r.h * 0.5f);
    const float w = textWidth(px, true, label);
    text(dl, px, true, {r.center().x - w * 0.5f, r.center().y - px * 0.55f}, ink, label, r);
}

// The small "AD" tag every advert carries, in a corner of its rect.
void adBadge(ImDrawList* dl, const Rect& r, float s) {
    const float px = std::max(10.0f, 12.0f * s);
    const float w = textWidth(px, true, "AD") + 6.0f * s;
    const Rect b{r.right() - w - 3.0f * s, r.y + 3.0f * s, w, px + 2.0f * s};
    dl->AddRectFilled(iv(b.min()), iv(b.max()), IM_COL32(0, 0, 0, 150), 3.0f * s);
    text(dl, px, true, {b.x + 3.0f * s, b.y + 1.0f * s}, {1, 0.85f, 0.3f, 1}, "AD", b);
}

// A five-pointed star as triangles from its centre (it is not convex).
void star(ImDrawList* dl, glm::vec2 c, float outer, float turn, ImU32 u) {
    glm::vec2 pts[10];
    for (int i = 0; i < 10; ++i) {
        const float a = turn + static_cast<float>(i) * 0.6283185f;
        const float r = i % 2 == 0 ? outer : outer * 0.45f;
        pts[i] = c + glm::vec2(std::sin(a), -std::cos(a)) * r;
    }
    for (int i = 0; i < 10; ++i) dl->AddTriangleFilled(iv(c), iv(pts[i]), iv(pts[(i + 1) % 10]), u);
}

// The title's icon: its colours and one of a few emblems, picked by its place in the list so
// neighbouring titles never share one; its name varies the details.
void icon(ImDrawList* dl, const Rect& r, const HouseTitle& t, std::size_t emblem) {
    const std::uint32_t h = nameHash(t.name);
    const float round = r.w * 0.18f;
    // Landscape emblems run to the bottom edge, so only their top corners are rounded.
    const ImDrawFlags corners = emblem % 4 < 2 ? ImDrawFlags_RoundCornersTop : ImDrawFlags_RoundCornersAll;
    dl->AddRectFilled(iv(r.min()), iv(r.max()), col(t.primary), round, corners);
    dl->PushClipRect(iv(r.min()), iv(r.max()), true);
    const glm::vec2 c = r.center();
    const float u = r.w;
    const ImU32 accent = col(t.secondary), deep = col(mix(t.primary, kBlack, 0.45f)), light = col(mix(t.secondary, kWhite, 0.4f));
    switch (emblem % 4) {
        case 0: {  // a sun over a road running to the horizon
            dl->AddCircleFilled(ImVec2(c.x, r.y + u * 0.38f), u * 0.2f, accent, 32);
            dl->AddQuadFilled(ImVec2(c.x - u * 0.06f, r.y + u * 0.55f), ImVec2(c.x + u * 0.06f, r.y + u * 0.55f),
                              ImVec2(c.x + u * 0.4f, r.bottom()), ImVec2(c.x - u * 0.4f, r.bottom()), deep);
            for (int i = 0; i < 3; ++i) {
                const float y0 = r.y + u * (0.62f + 0.12f * static_cast<float>(i)), w0 = u * (0.01f + 0.008f * static_cast<float>(i));
                dl->AddRectFilled(ImVec2(c.x - w0, y0), ImVec2(c.x + w0, y0 + u * 0.06f), light);
            }
            break;
        }
        case 1: {  // mountain peaks under a small moon
            dl->AddCircleFilled(ImVec2(r.x + u * (0.25f + 0.5f * static_cast<float>((h >> 4) % 2)), r.y + u * 0.26f), u * 0.1f, light, 24);
            dl->AddTriangleFilled(ImVec2(r.x - u * 0.1f, r.bottom()), ImVec2(r.x + u * 0.38f, r.y + u * 0.35f),
                                  ImVec2(r.x + u * 0.85f, r.bottom()), accent);
            dl->AddTriangleFilled(ImVec2(r.x + u * 0.35f, r.bottom()), ImVec2(r.x + u * 0.72f, r.y + u * 0.5f),
                                  ImVec2(r.right() + u * 0.1f, r.bottom()), deep);
            break;
        }
        case 2: {  // a star on rings
            dl->AddCircle(iv(c), u * 0.36f, accent, 40, u * 0.05f);
            star(dl, c, u * 0.28f, static_cast<float>((h >> 8) % 5) * 0.12f, light);
            break;
        }
        default: {  // a target with a chevron through it
            const int rings = 2 + static_cast<int>((h >> 4) % 3);
            for (int i = rings; i > 0; --i)
                dl->AddCircleFilled(iv(c), u * 0.4f * static_cast<float>(i) / static_cast<float>(rings), i % 2 ? accent : deep, 40);
            const ImVec2 chevron[3] = {ImVec2(c.x - u * 0.18f, c.y - u * 0.2f), ImVec2(c.x + u * 0.12f, c.y),
                                       ImVec2(c.x - u * 0.18f, c.y + u * 0.2f)};
            dl->AddPolyline(chevron, 3, light, ImDrawFlags_None, u * 0.08f);
            break;
        }
    }
    dl->PopClipRect();
    // The title's initial, so icons of similar emblems still tell titles apart (too busy when tiny).
    if (u < 64.0f) return;
    const std::string initial = t.name.substr(0, 1);
    const float px = u * 0.22f;
    const glm::vec2 badge{r.right() - u * 0.17f, r.bottom() - u * 0.17f};
    dl->AddCircleFilled(iv(badge), u * 0.13f, IM_COL32(0, 0, 0, 160), 24);
    text(dl, px, true, badge - glm::vec2(textWidth(px, true, initial) * 0.5f, px * 0.55f), kWhite, initial, r);
}

// The strip behind a banner: the title's colour running into its accent.
void bannerBack(ImDrawList* dl, const Rect& r, const HouseTitle& t, float s) {
    const ImU32 a = col(t.primary), b = col(mix(t.primary, t.secondary, 0.45f));
    dl->AddRectFilledMultiColor(iv(r.min()), iv(r.max()), a, b, b, a);
    dl->AddRect(iv(r.min()), iv(r.max()), col(t.secondary), 0.0f, 0, std::max(1.0f, 1.5f * s));
}

void smallBanner(ImDrawList* dl, const Rect& r, const HouseTitle& t, std::size_t emblem, float s) {
    bannerBack(dl, r, t, s);
    const float pad = 5.0f * s;
    const Rect ic{r.x + pad, r.y + pad, r.h - 2 * pad, r.h - 2 * pad};
    icon(dl, ic, t, emblem);
    const float x = ic.right() + 8.0f * s;
    const Rect clip{x, r.y, r.right() - x - 30.0f * s, r.h};
    text(dl, 18.0f * s, true, {x, r.y + 6.0f * s}, kWhite, t.name, clip);
    text(dl, 14.0f * s, false, {x, r.y + 28.0f * s}, mix(kWhite, t.secondary, 0.25f), t.tagline, clip);
    adBadge(dl, r, s);
}

void largeBanner(ImDrawList* dl, const Rect& r, const HouseTitle& t, std::size_t emblem, float s) {
    bannerBack(dl, r, t, s);
    const Rect ic{r.center().x - 48.0f * s, r.y + 16.0f * s, 96.0f * s, 96.0f * s};
    icon(dl, ic, t, emblem);
    const float nameW = textWidth(24.0f * s, true, t.name);
    text(dl, 24.0f * s, true, {r.center().x - std::min(nameW, r.w - 16 * s) * 0.5f, ic.bottom() + 8.0f * s}, kWhite, t.name, r);
    const Rect tag{r.x + 14.0f * s, ic.bottom() + 40.0f * s, r.w - 28.0f * s, 40.0f * s};
    text(dl, 14.0f * s, false, {tag.x, tag.y}, mix(kWhite, t.secondary, 0.25f), t.tagline, tag, tag.w);
    pill(dl, {r.center().x - 70.0f * s, r.bottom() - 46.0f * s, 140.0f * s, 34.0f * s}, t.secondary,
         mix(t.primary, kBlack, 0.5f), "Play now", 18.0f * s);
    adBadge(dl, r, s);
}

void interstitial(ImDrawList* dl, const InterstitialLayout& l, const HouseTitle& t, std::size_t emblem, float s) {
    const Rect& sc = l.screen;
    // Opaque: the game under it is not playable, so it is not shown either.
    const ImU32 top = col(mix(t.primary, kBlack, 0.55f)), bottom = col(mix(t.primary, kBlack, 0.9f));
    dl->AddRectFilledMultiColor(iv(sc.min()), iv(sc.max()), top, top, bottom, bottom);
    const Rect& c = l.card;
    dl->AddRectFilled(iv(c.min()), iv(c.max()), col(mix(t.primary, kBlack, 0.3f)), 18.0f * s);
    dl->AddRect(iv(c.min()), iv(c.max()), col(t.secondary), 18.0f * s, 0, 3.0f * s);
    icon(dl, l.icon, t, emblem);
    text(dl, 48.0f * s, true, l.title.min(), kWhite, t.name, l.title);
    text(dl, 24.0f * s, false, l.blurb.min(), mix(kWhite, t.secondary, 0.2f), t.blurb, l.blurb, l.blurb.w);
    pill(dl, l.action, t.secondary, mix(t.primary, kBlack, 0.5f), "Play now", 24.0f * s);
    adBadge(dl, c, s * 1.4f);
    // The close button: a plain X on a dark disc, easy to find and to hit.
    const glm::vec2 x = l.close.center();
    const float r = l.close.w * 0.5f, arm = r * 0.42f;
    dl->AddCircleFilled(iv(x), r, IM_COL32(20, 20, 24, 230), 32);
    dl->AddCircle(iv(x), r, IM_COL32(255, 255, 255, 200), 32, 2.0f * s);
    dl->AddLine(ImVec2(x.x - arm, x.y - arm), ImVec2(x.x + arm, x.y + arm), IM_COL32(255, 255, 255, 255), 4.0f * s);
    dl->AddLine(ImVec2(x.x - arm, x.y + arm), ImVec2(x.x + arm, x.y - arm), IM_COL32(255, 255, 255, 255), 4.0f * s);
}

}  // namespace

void AdOverlay::draw(Engine& engine) {
    if (!ImGui::GetCurrentContext()) return;
    now_ = engine.time().realTime();
    const View v = view();
    const float s = canvasScaleFactor(screenSize(), kAdReference, ScaleMode::Fit);
    // After the UI in the same list: over every canvas, under the dev tools' windows.
    ImDrawList* dl = ImGui::GetBackgroundDrawList();
    auto place = [this](const HouseTitle* t) { return static_cast<std::size_t>(t - titles_.data()); };
    if (v.largeBanner && v.largeTitle) largeBanner(dl, *v.largeBanner, *v.largeTitle, place(v.largeTitle), s);
    if (v.smallBanner && v.smallTitle) smallBanner(dl, *v.smallBanner, *v.smallTitle, place(v.smallTitle), s);
    if (v.interstitial && v.interstitialTitle)
        interstitial(dl, *v.interstitial, *v.interstitialTitle, place(v.interstitialTitle), s);
}

}  // namespace platform
