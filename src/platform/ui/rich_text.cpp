// Rich text parsing: tags to styled runs, colour names and hex colours.
#include "platform/ui/rich_text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>

namespace platform {
namespace {

// Turns tagged label text into runs of one style each, and reads colour names and hex codes.
// parseRichText walks from one '<' to the next, lets readTag judge each bracketed piece, and keeps
// open colours and sizes on stacks and open bold and italic in counters. Visible text goes to
// RunBuilder with the style in force at that moment. stripRichText takes the same path, so it
// drops exactly the tags the parser acts on.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Removes one matching pair of quotes, with the spaces outside and inside it, so ' red ' in quotes
// yields red. A lone quote stays.
std::string_view unquote(std::string_view s) {
    s = trim(s);
    if (s.size() >= 2 && (s.front() == '"' || s.front() == '\'') && s.back() == s.front()) s = s.substr(1, s.size() - 2);
    return trim(s);
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Writes out only on success, so a caller can preset a fallback colour.
bool parseHex(std::string_view s, Color& out) {
    if (s.empty() || s.front() != '#') return false;
    s.remove_prefix(1);
    for (char c : s)
        if (hexDigit(c) < 0) return false;
    // Alpha stays 1 when the text gives only three channels.
    std::array<float, 4> ch{1, 1, 1, 1};
    if (s.size() == 3 || s.size() == 4) {
        // One digit stands for two equal ones: f is 15 * 17 = 255 and 8 is 8 * 17 = 136, so #f80
        // gives 1, 0.533, 0.
        for (std::size_t i = 0; i < s.size(); ++i) ch[i] = static_cast<float>(hexDigit(s[i]) * 17) / 255.0f;
    } else if (s.size() == 6 || s.size() == 8) {
        for (std::size_t i = 0; i < s.size() / 2; ++i)
            ch[i] = static_cast<float>(hexDigit(s[2 * i]) * 16 + hexDigit(s[2 * i + 1])) / 255.0f;
    } else {
        return false;
    }
    out = Color(ch[0], ch[1], ch[2], ch[3]);
    return true;
}

struct NamedColor {
    // Must be lower case, because parseColorValue lowers the text before comparing.
    std::string_view name;
    Color color;
};

constexpr std::array kNamedColors{
    NamedColor{"red", {1, 0, 0}},          NamedColor{"green", {0, 0.5f, 0}},
    NamedColor{"lime", {0, 1, 0}},         NamedColor{"blue", {0, 0, 1}},
    NamedColor{"white", {1, 1, 1}},        NamedColor{"black", {0, 0, 0}},
    NamedColor{"yellow", {1, 0.92f, 0.016f}}, NamedColor{"cyan", {0, 1, 1}},
    NamedColor{"aqua", {0, 1, 1}},         NamedColor{"magenta", {1, 0, 1}},
    NamedColor{"grey", {0.5f, 0.5f, 0.5f}}, NamedColor{"gray", {0.5f, 0.5f, 0.5f}},
    NamedColor{"orange", {1, 0.647f, 0}},  NamedColor{"purple", {0.5f, 0, 0.5f}},
    NamedColor{"brown", {0.647f, 0.165f, 0.165f}}, NamedColor{"navy", {0, 0, 0.5f}},
    NamedColor{"teal", {0, 0.5f, 0.5f}},   NamedColor{"silver", {0.75f, 0.75f, 0.75f}},
    NamedColor{"maroon", {0.5f, 0, 0}},    NamedColor{"olive", {0.5f, 0.5f, 0}},
    NamedColor{"clear", {0, 0, 0, 0}},
};

// Takes a positive number with an optional px ending in either case: 18PX gives 18.
std::optional<float> parseSize(std::string_view s) {
    s = unquote(s);
    if (s.size() > 2 && lower(s.substr(s.size() - 2)) == "px") s.remove_suffix(2);
    float v = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // The number must use up the whole text, so 12abc is refused. The form !(v > 0) refuses NaN as
    // well as zero and negatives.
    if (ec != std::errc() || end != s.data() + s.size() || !(v > 0.0f)) return std::nullopt;
    return v;
}

// The tag kinds the parser understands.
enum class Tag { Color, Size, Bold, Italic };

// What one "<...>" says, when it is a tag we know.
struct ParsedTag {
    Tag tag;
    bool closing = false;
    std::string value;  // after '=' for opening color/size
};

// Judges the text between the brackets; nullopt makes parseRichText show it as written. The slash
// counts only as the very first character, though spaces may follow it.
std::optional<ParsedTag> readTag(std::string_view body) {
    ParsedTag t;
    if (!body.empty() && body.front() == '/') {
        t.closing = true;
        body.remove_prefix(1);
    }
    const std::size_t eq = body.find('=');
    const std::string name = lower(trim(body.substr(0, eq)));
    const bool hasValue = eq != std::string_view::npos;
    if (hasValue) t.value = std::string(unquote(body.substr(eq + 1)));
    if (name == "color" || name == "colour") t.tag = Tag::Color;
    else if (name == "size") t.tag = Tag::Size;
    else if (name == "b") t.tag = Tag::Bold;
    else if (name == "i") t.tag = Tag::Italic;
    else return std::nullopt;
    // Closing tags take no value; color and size need one; b and i take none.
    if (t.closing && hasValue) return std::nullopt;
    // True when the tag's need for a value and the presence of one disagree: color alone and b=1
    // both fail. An empty value after the equals sign still counts as present.
    if (!t.closing && (t.tag == Tag::Color || t.tag == Tag::Size) != hasValue) return std::nullopt;
    return t;
}

// Builds the runs as the text is walked.
class RunBuilder {
public:
    explicit RunBuilder(const TextStyle& base) : base_(base) {}

    // Merging also rejoins text the parser hands over in parts: "a < b" arrives as "a " and "< b"
    // and ends as one run.
    void text(std::string_view s, const TextStyle& style) {
        if (s.empty()) return;
        if (!runs_.empty()) {
            TextRun& last = runs_.back();
            if (last.color == style.color && last.size == style.size && last.bold == style.bold && last.italic == style.italic) {
                last.text.append(s);
                return;
            }
        }
        runs_.push_back(TextRun{std::string(s), style.color, style.size, style.bold, style.italic});
    }
    std::vector<TextRun> take() { return std::move(runs_); }

private:
    TextStyle base_;
    std::vector<TextRun> runs_;
};

}  // namespace

// Text starting with '#' is tried only as hex, anything else only as a name. On false, out keeps
// its value.
bool parseColorValue(std::string_view text, Color& out) {
    const std::string_view v = unquote(text);
    if (!v.empty() && v.front() == '#') return parseHex(v, out);
    const std::string name = lower(v);
    for (const NamedColor& n : kNamedColors)
        if (n.name == name) {
            out = n.color;
            return true;
        }
    return false;
}

std::vector<TextRun> parseRichText(std::string_view text, const TextStyle& base) {
    RunBuilder runs(base);
    // One stack per kind, so "<b><color=red></b></color>" still closes each properly.
    std::vector<Color> colors;
    std::vector<float> sizes;
    // Counters are enough because bold and italic have no value to restore; with two bolds open,
    // one closing tag still leaves the text bold.
    int bold = 0, italic = 0;
    // Works out the style afresh from the innermost open colour and size. A bold or italic base
    // stays so, since tags can only add.
    auto current = [&] {
        TextStyle s = base;
        if (!colors.empty()) s.color = colors.back();
        if (!sizes.empty()) s.size = sizes.back();
        s.bold = base.bold || bold > 0;
        s.italic = base.italic || italic > 0;
        return s;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const std::size_t open = text.find('<', i);
        if (open == std::string_view::npos) {
            runs.text(text.substr(i), current());
            break;
        }
        runs.text(text.substr(i, open - i), current());
        const std::size_t close = text.find('>', open + 1);
        const std::size_t nextOpen = text.find('<', open + 1);
        // A bracket counts only if its '>' comes before the next '<'. In "1 < 2 < 3 > 0" the '>'
        // is at 10 but another '<' is at 6, so "< 2 " is plain text and the walk resumes at 6.
        if (close == std::string_view::npos || (nextOpen != std::string_view::npos && nextOpen < close)) {
            // A lone '<': plain text up to the next '<'.
            const std::size_t upto = nextOpen == std::string_view::npos ? text.size() : nextOpen;
            runs.text(text.substr(open, upto - open), current());
            i = upto;
            continue;
        }
        const std::string_view whole = text.substr(open, close - open + 1);
        const std::optional<ParsedTag> tag = readTag(text.substr(open + 1, close - open - 1));
        bool consumed = false;
        if (tag) {
            switch (tag->tag) {
                case Tag::Color:
                    if (!tag->closing) {
                        Color c = current().color;
                        parseColorValue(tag->value, c);  // unreadable: the colour stays as it is
                        // Pushed even when the value could not be read, so that the matching
                        // closing tag pops this entry and not the colour of an outer tag.
                        colors.push_back(c);
                        consumed = true;
                    } else if (!colors.empty()) {
                        colors.pop_back();
                        consumed = true;
                    }
                    break;
                case Tag::Size:
                    if (!tag->closing) {
                        sizes.push_back(parseSize(tag->value).value_or(current().size));
                        consumed = true;
                    } else if (!sizes.empty()) {
                        sizes.pop_back();
                        consumed = true;
                    }
                    break;
                case Tag::Bold:
                    if (!tag->closing) ++bold, consumed = true;
                    else if (bold > 0) --bold, consumed = true;
                    break;
                case Tag::Italic:
                    if (!tag->closing) ++italic, consumed = true;
                    else if (italic > 0) --italic, consumed = true;
                    break;
            }
        }
        // Covers unknown tags and closing tags with nothing open; they appear in the current style
        // and change no state.
        if (!consumed) runs.text(whole, current());
        i = close + 1;
    }
    return runs.take();
}

// The default style will do, because only the text of the runs is used.
std::string stripRichText(std::string_view text) {
    std::string out;
    for (const TextRun& r : parseRichText(text, TextStyle{})) out += r.text;
    return out;
}

}  // namespace platform
