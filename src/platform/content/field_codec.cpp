// FieldCodec helpers: references, rotations and colours.
#include "platform/content/field_codec.h"

#include <cctype>

#include "platform/core/transform.h"

namespace platform {

// Turns authored JSON values into references, rotations and colours. The check functions return an
// empty string for a good value and a message for a bad one. The assign functions index and
// convert without testing, so a value has to pass its check first. Colour text goes through
// parseHexColor in both steps, so what is accepted and what is stored follow one rule.
std::string_view refId(const nlohmann::json& v) {
    if (!v.is_string()) return {};
    const std::string& s = v.get_ref<const std::string&>();
    if (s.size() < 2 || s[0] != '#') return {};
    // The view points into the string held by v, so it is good only while v lives unchanged.
    return std::string_view(s).substr(1);
}

std::string checkRef(const nlohmann::json& v) {
    if (!v.is_string() || refId(v).empty()) return "expected a reference \"#id\" or null";
    return {};
}

void FieldCodec<glm::quat>::assign(glm::quat& o, const nlohmann::json& v, const RefResolver&) {
    o = quatFromEuler({v[0].get<float>(), v[1].get<float>(), v[2].get<float>()});
}

bool parseHexColor(std::string_view t, Color& out) {
    if (t.empty() || t[0] != '#') return false;
    t.remove_prefix(1);
    for (char c : t)
        if (!std::isxdigit(static_cast<unsigned char>(c))) return false;
    // Relies on the loop above having refused everything but hex digits.
    auto hex = [](char c) -> int { return std::isdigit(static_cast<unsigned char>(c)) ? c - '0' : std::tolower(c) - 'a' + 10; };
    // Alpha stays 1 when the text has only three channels.
    float ch[4] = {1, 1, 1, 1};
    if (t.size() == 3 || t.size() == 4) {
        // One digit stands for itself doubled: 8 becomes 8 * 17 = 136, which is 0x88, and f
        // becomes 255.
        for (std::size_t i = 0; i < t.size(); ++i) ch[i] = static_cast<float>(hex(t[i]) * 17) / 255.0f;
    } else if (t.size() == 6 || t.size() == 8) {
        for (std::size_t i = 0; i < t.size() / 2; ++i) ch[i] = static_cast<float>(hex(t[2 * i]) * 16 + hex(t[2 * i + 1])) / 255.0f;
    } else {
        return false;
    }
    // Written only here, so a refused text leaves out as it was.
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

std::string FieldCodec<Color>::check(const nlohmann::json& v, const RefChecker&) {
    if (v.is_string()) {
        Color c;
        return parseHexColor(v.get<std::string>(), c) ? "" : "expected " + kind();
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        for (const auto& e : v)
            if (!e.is_number()) return "expected " + kind();
        for (std::size_t i = 0; i < v.size(); ++i)
            if (std::string bad = checkFloatValue(v[i]); !bad.empty()) return "[" + std::to_string(i) + "]: " + bad;
        return {};
    }
    return "expected " + kind();
}

void FieldCodec<Color>::assign(Color& o, const nlohmann::json& v, const RefResolver&) {
    if (v.is_string()) {
        parseHexColor(v.get<std::string>(), o);
        return;
    }
    o = Color(v[0].get<float>(), v[1].get<float>(), v[2].get<float>(), v.size() == 4 ? v[3].get<float>() : 1.0f);
}

}  // namespace platform
