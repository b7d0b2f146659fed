// NoticeLine: one line of text over everything at the bottom of the screen for a few seconds
// ("Recording saved to ..."), for things the game tells the player outside any scene's UI.
#pragma once

#include <string>

namespace platform {

class NoticeLine {
public:
    // Shows text from `now` (real seconds) for `seconds`; a newer notice replaces it.
    void show(std::string text, double now, double seconds = 4.0) {
        text_ = std::move(text);
        until_ = now + seconds;
    }
    bool visible(double now) const { return !text_.empty() && now < until_; }
    const std::string& text() const { return text_; }
    // Draws it through ImGui's foreground draw list (needs a live ImGui frame); nothing once over.
    // Its text grows with the player's UI scale, as far as the line still fits the screen.
    void draw(double now, float uiScale = 1.0f) const;

private:
    std::string text_;
    double until_ = 0.0;
};

}  // namespace platform
