// UISystem::draw: the laid-out UI drawn through ImGui's background draw list.
#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.h"
#include "platform/render/camera.h"
#include "platform/ui/touch_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/minimap.h"
#include "platform/ui/objective_pointer.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/ui_system.h"
#include "platform/window/fonts.h"

namespace platform {
namespace {

// Paints the laid-out UI by adding shapes and text to one ImGui draw list, where what is added
// later covers what came before. UISystem::draw refreshes the layout, builds a UiPainter for the
// pass and walks the nodes, calling the painter method for the components it finds on them. The
// painter passes authored colours through the player's palette, picks fonts and scales text by the
// node's pixelScale. Text is measured with the fonts it is drawn with, so wrapping and alignment
// match the glyphs.
ImU32 col(const Color& c, float alpha = 1.0f) {
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, std::clamp(c.a * alpha, 0.0f, 1.0f)));
}
ImVec2 iv(glm::vec2 p) { return {p.x, p.y}; }

// How a button's state tints its image: greyed when dead, darker while held.
Color tinted(Color c, const Button* b) {
    if (!b) return c;
    if (!b->interactable) {
        // The average is squeezed into 0.2..0.8: white turns to 0.8 and black to 0.2, so a dead
        // button looks different at both ends.
        const float g = (c.r + c.g + c.b) / 3.0f * 0.6f + 0.2f;
        return {g, g, g, c.a * 0.55f};
    }
    if (b->held()) return {c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, c.a};
    return c;
}

// Corners of a rect turned by `degrees` (anticlockwise on screen) about its centre.
std::vector<glm::vec2> turnedCorners(const Rect& r, float degrees) {
    const glm::vec2 c = r.center();
    // Negated so that positive turns go anticlockwise: at 90 the middle of the top edge, (0, -1)
    // from the centre, lands at (-1, 0), the left side.
    const float a = glm::radians(-degrees);  // screen y is down
    const float cs = std::cos(a), sn = std::sin(a);
    std::vector<glm::vec2> out;
    // Callers index these: 0 top left, 1 top right, 2 bottom right, 3 bottom left. The arrow takes
    // its tip from 0 and 1, and the image quad pairs them with texture corners in this order.
    for (glm::vec2 p : {r.min(), glm::vec2(r.right(), r.y), r.max(), glm::vec2(r.x, r.bottom())}) {
        const glm::vec2 d = p - c;
        out.push_back(c + glm::vec2(d.x * cs - d.y * sn, d.x * sn + d.y * cs));
    }
    return out;
}

// Fills convex pieces that share edges; anti-aliasing each one would leave faint seams.
class SeamlessFill {
public:
    // Clears one flag and keeps the whole set for the destructor, so shapes drawn after the scope
    // get their smoothed edges back. The draw list has to outlive the object.
    explicit SeamlessFill(ImDrawList* dl) : dl_(dl), flags_(dl->Flags) { dl->Flags &= ~ImDrawListFlags_AntiAliasedFill; }
    ~SeamlessFill() { dl_->Flags = flags_; }
    SeamlessFill(const SeamlessFill&) = delete;
    SeamlessFill& operator=(const SeamlessFill&) = delete;

private:
    ImDrawList* dl_;
    ImDrawListFlags flags_;
};

// Pie wedges (each under a quarter turn, so convex) of a circle, clockwise from 12 o'clock.
void drawPie(ImDrawList* dl, glm::vec2 c, float radius, float amount, ImU32 color) {
    const SeamlessFill seamless(dl);
    // More of the circle gets more steps: amount 0.3 gives 14 segments and n = 4, used for the
    // full quarter wedge and again for the last one of about 0.31 radians.
    const int segments = std::max(4, static_cast<int>(48 * amount));
    const float end = amount * 6.2831853f;
    float a0 = 0.0f;
    while (a0 < end) {
        const float a1 = std::min(end, a0 + 1.5707963f);
        std::vector<ImVec2> pts{iv(c)};
        const int n = std::max(2, segments / 4 + 1);
        for (int i = 0; i <= n; ++i) {
            const float a = a0 + (a1 - a0) * static_cast<float>(i) / n;
            pts.push_back(ImVec2(c.x + std::sin(a) * radius, c.y - std::cos(a) * radius));
        }
        dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), color);
        a0 = a1;
    }
}

// A five-pointed star, point up: the inner pentagon and a triangle on each of its sides.
void drawStar(ImDrawList* dl, glm::vec2 c, float radius, ImU32 color) {
    const SeamlessFill seamless(dl);
    const float inner = radius * 0.42f;
    ImVec2 tips[5], joins[5];
    for (int k = 0; k < 5; ++k) {
        const float a = 1.2566371f * static_cast<float>(k);  // a fifth of a turn, clockwise from 12 o'clock
        const float b = a + 0.6283185f;
        tips[k] = ImVec2(c.x + std::sin(a) * radius, c.y - std::cos(a) * radius);
        joins[k] = ImVec2(c.x + std::sin(b) * inner, c.y - std::cos(b) * inner);
    }
    dl->AddConvexPolyFilled(joins, 5, color);
    // Tip k stands on the side between join k - 1 and join k; adding 4 before the modulo turns k =
    // 0 into join 4 and not -1.
    for (int k = 0; k < 5; ++k) dl->AddTriangleFilled(joins[(k + 4) % 5], tips[k], joins[k], color);
}

}  // namespace

// Everything one draw pass needs.
struct UiPainter {
    ImDrawList* dl;
    // Held by reference, as is textures: a painter must not outlive the functions it was built
    // from. UISystem::draw fills the fields by position, so their order matters.
    const std::function<void*(float)>& fonts;
    const std::function<void*(std::string_view)>& textures;
    glm::vec2 screen;  // window pixels
    SignalPalette palette;
    bool wrapText;

    // An authored colour as the player's palette shows it.
    ImU32 tint(const Color& c, float alpha = 1.0f) const { return col(signalColour(c, palette), alpha); }

    // Tries the supplied source first, then uiFont, and ends at ImGui's current font, so callers
    // use the result without a null test. Only uiFont gets to know about bold.
    ImFont* font(float px, bool bold = false) const {
        if (fonts)
            if (void* f = fonts(px)) return static_cast<ImFont*>(f);
        if (ImFont* f = uiFont(px, bold)) return f;
        return ImGui::GetFont();
    }

    // A crosshair: a ring with four ticks pointing in at the mark.
    void marker(const PlacedMarker& m) const {
        const ImU32 u = tint(m.style.color);
        const float r = m.sizePixels * 0.5f;
        // At 40 pixels r is 20: the ring lies at 14, the ticks run from 20 in to 8, and lines are
        // 2.4 thick. Small markers keep a thickness of at least 1.5.
        const float thick = std::max(1.5f, m.sizePixels * 0.06f);
        const glm::vec2 c = m.screen;
        dl->AddCircle(iv(c), r * 0.7f, u, 40, thick);
        for (glm::vec2 d : {glm::vec2(1, 0), glm::vec2(-1, 0), glm::vec2(0, 1), glm::vec2(0, -1)})
            dl->AddLine(iv(c + d * r), iv(c + d * (r * 0.4f)), u, thick);
    }

    // Sprite names for drawn shapes are handled first, then a partial radial fill, then what a
    // horizontal fill can take: texture, rounded box, turned quad or plain box. The order decides,
    // since a branch that matches returns or shuts out the ones below.
    void image(const UiImage& img, const UiNode& n, const Button* button) const {
        const Color c = tinted(img.color, button);
        const ImU32 u = tint(c);
        const Rect& r = n.rect;
        if (img.fillAmount <= 0.0f || c.a <= 0.0f) return;
        const std::string& s = img.sprite;
        if (s == "circle" || s == "ring") {
            const float radius = std::min(r.w, r.h) * 0.5f;
            if (s == "ring") dl->AddCircle(iv(r.center()), radius * 0.85f, u, 48, radius * 0.25f);
            else if (img.fillMethod == FillMethod::Radial && img.fillAmount < 1.0f) drawPie(dl, r.center(), radius, img.fillAmount, u);
            else dl->AddCircleFilled(iv(r.center()), radius, u, 48);
            return;
        }
        if (s == "star") {
            drawStar(dl, r.center(), std::min(r.w, r.h) * 0.5f, u);
            return;
        }
        if (s == "arrow") {
            std::vector<glm::vec2> q = turnedCorners(r, n.rotation);
            // The tip is the middle of the turned top edge and the base is the bottom edge, so an
            // unrotated arrow points up.
            const glm::vec2 tip = (q[0] + q[1]) * 0.5f;
            dl->AddTriangleFilled(iv(tip), iv(q[2]), iv(q[3]), u);
            return;
        }
        if (img.fillMethod == FillMethod::Radial && img.fillAmount < 1.0f) {
            const SeamlessFill seamless(dl);
            for (const auto& piece : radialFill(r, img.fillAmount)) {
                std::vector<ImVec2> pts;
                for (glm::vec2 p : piece) pts.push_back(iv(p));
                dl->AddConvexPolyFilled(pts.data(), static_cast<int>(pts.size()), u);
            }
            return;
        }
        const Rect f = horizontalFill(r, img.fillAmount);
        // The names "white" and "rounded" are drawn here and not looked up. A null texture falls
        // through to the coloured shapes below.
        void* tex = (!s.empty() && s != "white" && s != "rounded" && textures) ? textures(s) : nullptr;
        if (tex) {
            const std::vector<glm::vec2> q = turnedCorners(f, n.rotation);
            // fillAmount as the right-hand u crops the picture and does not squeeze it: at 0.25
            // the left quarter of the texture is sampled.
            dl->AddImageQuad(tex, iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3]), ImVec2(0, 0), ImVec2(img.fillAmount, 0),
                             ImVec2(img.fillAmount, 1), ImVec2(0, 1), u);
        } else if (s == "rounded") {
            dl->AddRectFilled(iv(f.min()), iv(f.max()), u, std::min(r.w, r.h) * 0.25f);
        } else if (std::fabs(n.rotation) > 0.01f) {
            const std::vector<glm::vec2> q = turnedCorners(f, n.rotation);
            dl->AddQuadFilled(iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3]), u);
        } else {
            dl->AddRectFilled(iv(f.min()), iv(f.max()), u);
        }
    }

    // One run of text at (x, baseline-top y); returns its width.
    float run(const TextRun& r, float px, float x, float y, std::string_view text) const {
        ImFont* f = font(px, r.bold);
        const char* b = text.data();
        const char* e = text.data() + text.size();
        // Marks where this run's vertices begin; the shear below must not touch glyphs and shapes
        // already in the list.
        const int firstVertex = dl->VtxBuffer.Size;
        const ImU32 u = tint(r.color);
        dl->AddText(f, px, ImVec2(x, y), u, b, e);
        if (r.italic) {
            // No italic face is loaded: lean the glyphs by shearing their vertices.
            const float base = y + px;
            // The shift grows with the height above the base: at 20 pixels the top of the box
            // moves 4 to the right and the base stays. The width returned does not count the lean.
            for (int i = firstVertex; i < dl->VtxBuffer.Size; ++i) dl->VtxBuffer[i].pos.x += (base - dl->VtxBuffer[i].pos.y) * 0.2f;
        }
        return f->CalcTextSizeA(px, FLT_MAX, 0.0f, b, e).x;
    }

    void text(const Text& t, const UiNode& n) const {
        const float scale = n.pixelScale.y;
        const Rect& r = n.rect;
        // Picks its font as run() does, bold included; if the two differed, pieces would be placed
        // and wrapped by widths that the drawn text does not have.
        const TextMeasure measure = [this](const TextRun& run, float px, std::string_view s) {
            return font(px, run.bold)->CalcTextSizeA(px, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
        };
        const std::vector<TextLine> lines = layoutTextLines(t.runs(), scale, t.fontSize, wrapText && t.wrap ? r.w : 0.0f, measure);
        float total = 0.0f;
        for (const TextLine& l : lines) total += l.height;
        // The enum is read as a 3 by 3 grid, row by row, so its order matters: 5 gives column 2
        // and row 1, right and centred.
        const int a = static_cast<int>(t.alignment);
        const int col3 = a % 3, row3 = a / 3;  // 0 left/top, 1 centre, 2 right/bottom
        float y = row3 == 0 ? r.y : row3 == 1 ? r.y + (r.h - total) * 0.5f : r.bottom() - total;
        for (const TextLine& l : lines) {
            float x = col3 == 0 ? r.x : col3 == 1 ? r.x + (r.w - l.width) * 0.5f : r.right() - l.width;
            for (const TextPiece& p : l.pieces) {
                const float px = p.run.size * scale;
                // Smaller runs sit on the line's baseline.
                x += run(p.run, px, x, y + (l.height / 1.15f - px) * 0.8f, p.text);
            }
            y += l.height;
        }
    }

    void hint(const Button& b, const UiNode& n) const {
        const std::string label = b.hintLabel();
        if (label.empty()) return;
        const float px = 14.0f * n.pixelScale.y;
        ImFont* f = font(px);
        const ImVec2 size = f->CalcTextSizeA(px, FLT_MAX, 0.0f, label.c_str());
        const ImVec2 at(n.rect.right() - size.x - px * 0.4f, n.rect.y + px * 0.2f);
        dl->AddRectFilled(ImVec2(at.x - 3, at.y - 1), ImVec2(at.x + size.x + 3, at.y + size.y + 1), IM_COL32(0, 0, 0, 140), 3.0f);
        dl->AddText(f, px, at, b.interactable ? IM_COL32(255, 255, 255, 230) : IM_COL32(160, 160, 160, 160), label.c_str());
    }

    // The focus of pad and keyboard navigation: a gold ring just outside the element.
    void focusRing(const UiNode& n) const {
        const float gap = 5.0f * n.pixelScale.y;
        dl->AddRect(ImVec2(n.rect.x - gap, n.rect.y - gap), ImVec2(n.rect.right() + gap, n.rect.bottom() + gap),
                    IM_COL32(255, 214, 64, 255), 10.0f * n.pixelScale.y, 0, 4.0f * n.pixelScale.y);
    }

    void slider(const Slider& s, const UiNode& n) const {
        const Rect& r = n.rect;
        const float a = s.interactable ? 1.0f : 0.5f;
        const float bh = r.h * 0.35f, cy = r.y + r.h * 0.5f;
        dl->AddRectFilled(ImVec2(r.x, cy - bh / 2), ImVec2(r.right(), cy + bh / 2), tint(s.backgroundColor, a), bh / 2);
        // value is taken as a fraction of the track: 0.25 on a track from 100 to 300 puts the
        // handle at 150. At 0 and 1 the handle reaches past the track's end by its radius.
        const float hx = r.x + r.w * s.value;
        dl->AddRectFilled(ImVec2(r.x, cy - bh / 2), ImVec2(hx, cy + bh / 2), tint(s.fillColor, a), bh / 2);
        dl->AddCircleFilled(ImVec2(hx, cy), r.h * 0.45f, tint(s.handleColor, a), 24);
    }

    void minimap(const Minimap& m, const UiNode& n) const {
        const Rect& r = n.rect;
        dl->AddRectFilled(iv(r.min()), iv(r.max()), tint(m.background));
        // Keeps shapes and dots that project outside the map from being painted over the rest of
        // the UI. The push needs its PopClipRect, or later nodes are clipped as well.
        dl->PushClipRect(iv(r.min()), iv(r.max()), true);
        for (const MinimapShape& s : m.shapes()) {
            const float a = glm::radians(s.yawDegrees);
            const glm::vec2 fwd{std::sin(a), std::cos(a)}, right{std::cos(a), -std::sin(a)};
            glm::vec2 q[4];
            const glm::vec2 k[4] = {{-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
            for (int i = 0; i < 4; ++i) q[i] = m.project(s.center + right * (k[i].x * s.halfSize.x) + fwd * (k[i].y * s.halfSize.y), r);
            dl->AddQuadFilled(iv(q[0]), iv(q[1]), iv(q[2]), iv(q[3]), tint(s.color));
        }
        const float dot = m.markerRadius * n.pixelScale.y;
        for (const MinimapMarker& mk : m.markers()) {
            const glm::vec2 p = m.project(mk.center, r);
            dl->AddCircleFilled(iv(p), dot + 1.5f, IM_COL32(0, 0, 0, 170), 16);
            dl->AddCircleFilled(iv(p), dot, tint(mk.color), 16);
        }
        const std::vector<glm::vec2> arrow = m.arrow(r);
        dl->AddTriangleFilled(iv(arrow[0]), iv(arrow[1]), iv(arrow[2]), tint(m.arrowColor));
        dl->PopClipRect();
        // Drawn after the clip is lifted, because the outer half of the 2 pixel line lies outside
        // the rect.
        dl->AddRect(iv(r.min()), iv(r.max()), IM_COL32(255, 255, 255, 120), 0.0f, 0, 2.0f);
    }

    void pointer(const ObjectivePointer& p, const UiNode& n) const {
        const Camera* cam = Camera::main();
        if (!p.target() || !p.player() || !cam) return;
        const Rect& r = n.rect;
        const float scale = n.pixelScale.y;
        // The max keeps a window of zero height from dividing by zero.
        const glm::vec3 v = cam->worldToViewport(p.aimPoint(), screen.x / std::max(screen.y, 1.0f));
        std::vector<Rect> areas;
        for (const SceneObject* child : p.object().children())
            if (const RectTransform* rt = child->getComponent<RectTransform>(); rt && child->activeInHierarchy())
                areas.push_back(rt->screenRect());
        if (areas.empty()) areas.push_back(r);
        const PointerPlacement at = ObjectivePointer::place(v, Rect{0.0f, 0.0f, screen.x, screen.y}, areas, p.margin * scale);
        const float len = p.size * scale;
        const float a = glm::radians(at.angleDegrees);
        // Angle 0 points up and 90 right, clockwise on screen; side is dir turned by a quarter.
        const glm::vec2 dir{std::sin(a), -std::cos(a)};
        const glm::vec2 side{-dir.y, dir.x};
        // In view the arrow hangs just over the objective; at the edge its tip touches the edge line.
        const glm::vec2 tip = at.inView ? at.position - glm::vec2(0.0f, len * 0.25f) : at.position + dir * (len * 0.5f);
        const glm::vec2 back = tip - dir * len;
        const glm::vec2 q[3] = {tip, back + side * (len * 0.45f), back - side * (len * 0.45f)};
        // The same triangle pushed out by about 2 pixels and drawn first, so it shows as a dark
        // outline.
        dl->AddTriangleFilled(iv(q[0] + dir * 2.0f), iv(q[1] - dir + side * 2.0f), iv(q[2] - dir - side * 2.0f), IM_COL32(0, 0, 0, 150));
        dl->AddTriangleFilled(iv(q[0]), iv(q[1]), iv(q[2]), tint(p.color));
        if (!p.showDistance) return;
        const std::string label = std::to_string(static_cast<int>(std::lround(p.distance()))) + " m";
        const float px = 18.0f * scale;
        ImFont* f = font(px, true);
        // The size is needed before the position: the label's centre goes half its longer side
        // plus 4 units behind the arrow. A 60 by 18 label at scale 1 is centred 34 pixels from the
        // arrow's back.
        const ImVec2 size = f->CalcTextSizeA(px, FLT_MAX, 0.0f, label.c_str());
        // Behind the arrow, on the screen's side of it.
        const glm::vec2 c = back - dir * (std::max(size.x, size.y) * 0.5f + 4.0f * scale);
        const ImVec2 at2(c.x - size.x * 0.5f, c.y - size.y * 0.5f);
        dl->AddRectFilled(ImVec2(at2.x - 4, at2.y - 1), ImVec2(at2.x + size.x + 4, at2.y + size.y + 1), IM_COL32(0, 0, 0, 140), 4.0f);
        dl->AddText(f, px, at2, tint(p.color), label.c_str());
    }

    void stick(const TouchStick& s, const UiNode& n) const {
        // The same radius as in TouchStick::deflection, so the rim of the drawn circle is where
        // the finger reaches full deflection.
        const float radius = std::min(n.rect.w, n.rect.h) * 0.5f;
        const glm::vec2 c = n.rect.center();
        dl->AddCircleFilled(iv(c), radius, tint(s.baseColor), 40);
        // y is flipped back to screen direction. Travel of 0.6 plus the knob's 0.4 makes one
        // radius: at 100 pixels a fully pushed knob is centred at 60 and just touches the rim.
        const glm::vec2 knob = c + glm::vec2(s.value().x, -s.value().y) * radius * 0.6f;
        dl->AddCircleFilled(iv(knob), radius * 0.4f, tint(s.knobColor), 32);
    }

    void touchButton(const TouchButton& b, const UiNode& n) const {
        // held() covers keys and pad as well as fingers, so the button lights up for those too.
        dl->AddCircleFilled(iv(n.rect.center()), std::min(n.rect.w, n.rect.h) * 0.5f, tint(b.held() ? b.pressedColor : b.color), 40);
        const float px = 16.0f * n.pixelScale.y;
        ImFont* f = font(px);
        if (!b.label.empty()) {
            const ImVec2 size = f->CalcTextSizeA(px, FLT_MAX, 0.0f, b.label.c_str());
            const ImVec2 c = iv(n.rect.center());
            dl->AddText(f, px, ImVec2(c.x - size.x * 0.5f, c.y - size.y * 0.5f), IM_COL32(255, 255, 255, 235), b.label.c_str());
        }
        const std::string hint = b.hintLabel();
        if (!hint.empty()) {
            const float hp = 13.0f * n.pixelScale.y;
            const ImVec2 size = font(hp)->CalcTextSizeA(hp, FLT_MAX, 0.0f, hint.c_str());
            const ImVec2 at(n.rect.center().x - size.x * 0.5f, n.rect.bottom() - size.y);
            dl->AddText(font(hp), hp, at, IM_COL32(255, 255, 255, 200), hint.c_str());
        }
    }
};

void UISystem::draw(Engine& engine) {
    if (!ImGui::GetCurrentContext()) return;
    layout(engine.scene());  // behaviours moved things since frameBegin
    UiPainter p{ImGui::GetBackgroundDrawList(), fontSource_, textureSource_, screen_, palette_, wrapText_};
    for (const PlacedMarker& m : markers_.placed(screen_)) p.marker(m);
    // Node order is paint order: later nodes cover earlier ones, and the markers above lie under
    // them.
    for (const UiNode& n : nodes_) {
        SceneObject* o = n.object.get();
        if (!o || !o->activeInHierarchy()) continue;
        const Button* button = o->getComponent<Button>();
        // Within a node the image lies at the bottom, controls over it, then text and last the
        // hint. The button tints the image even when the Button itself is not enabled; its hint
        // needs it enabled.
        if (const UiImage* img = o->getComponent<UiImage>(); img && img->enabled()) p.image(*img, n, button);
        if (const Slider* s = o->getComponent<Slider>(); s && s->enabled()) p.slider(*s, n);
        if (const Minimap* m = o->getComponent<Minimap>(); m && m->enabled()) p.minimap(*m, n);
        if (const ObjectivePointer* op = o->getComponent<ObjectivePointer>(); op && op->enabled()) p.pointer(*op, n);
        if (const TouchStick* s = o->getComponent<TouchStick>(); s && s->enabled()) p.stick(*s, n);
        if (const TouchButton* b = o->getComponent<TouchButton>(); b && b->enabled()) p.touchButton(*b, n);
        if (const Text* t = o->getComponent<Text>(); t && t->enabled()) p.text(*t, n);
        if (button && button->enabled()) p.hint(*button, n);
    }
    // Comes last, so no element covers the ring; a focused component without a node gets none.
    if (const Component* focused = navigationFocus())
        if (const UiNode* n = nodeOf(*focused)) p.focusRing(*n);
}

}  // namespace platform
