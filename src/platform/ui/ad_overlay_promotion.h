// The house adverts' promotion list: the studio's other titles, read from content/promotion.json.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/color.h"

namespace platform {

// One title the house adverts promote.
struct HouseTitle {
    std::string name;
    std::string tagline;  // one line, on the banners
    std::string blurb;    // a few words more, on the interstitial (the tagline when not authored)
    Color primary;        // the advert's background
    Color secondary;      // its shapes and accents
    std::string url;      // an http(s) link, checked when read
};

// Reads a promotion list: {"titles": [{"name", "tagline", "blurb"?, "colors": [a, b], "url"}]}.
// Colours are names or #rgb/#rrggbb. False with *error naming label and the field at fault
// (unknown keys included, so a misspelt field is not silently dropped); out is left empty then.
bool parsePromotion(std::string_view text, std::string_view label, std::vector<HouseTitle>& out, std::string* error);

// Reads a promotion file; false with *error naming the file when it is missing or bad.
bool loadPromotion(const std::filesystem::path& file, std::vector<HouseTitle>& out, std::string* error);

}  // namespace platform
