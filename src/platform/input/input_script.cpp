// Input script parsing: a small line format, strict so a typo fails loudly.
#include "platform/input/input_script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include "platform/input/key_names.h"
#include "platform/services/file_read.h"
#include "platform/services/log.h"

namespace platform {
namespace {

// A carriage return counts as blank, so a script with CRLF line ends parses like one with plain
// newlines. The result is a view into the caller's text and is good only as long as that text
// lives.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Splits off the next whitespace-separated word.
std::string_view nextWord(std::string_view& s) {
    s = trim(s);
    std::size_t end = 0;
    while (end < s.size() && s[end] != ' ' && s[end] != '\t') ++end;
    // With nothing left this is an empty word, which parseLine takes as a missing argument.
    std::string_view w = s.substr(0, end);
    // What remains is trimmed at both ends, so rest.empty() is enough for parseLine to tell that
    // the line is used up.
    s = trim(s.substr(end));
    return w;
}

template <class T>
bool number(std::string_view w, T& out) {
    // from_chars stops at the first character it cannot use, so the end check is what turns away
    // "1.5s". It does accept "inf" and "nan", which is why the callers also test isfinite.
    const auto [end, ec] = std::from_chars(w.data(), w.data() + w.size(), out);
    return ec == std::errc() && end == w.data() + w.size();
}

// Leaves out as it was when the word is refused. Keys pass allowTap = false, so "tap" is an error
// for them.
bool parsePress(std::string_view w, bool allowTap, ScriptAction::Press& out) {
    if (w == "down") out = ScriptAction::Press::Down;
    else if (w == "up") out = ScriptAction::Press::Up;
    else if (allowTap && w == "tap") out = ScriptAction::Press::Tap;
    else return false;
    return true;
}

// Parses one non-empty line; returns what is wrong, or empty.
std::string parseLine(std::string_view rest, ScriptAction& a) {
    const std::string_view timeWord = nextWord(rest);
    if (!number(timeWord, a.time) || !std::isfinite(a.time) || a.time < 0)
        return "expected a time in seconds (>= 0) at the start, got '" + std::string(timeWord) + "'";
    const std::string_view verb = nextWord(rest);
    if (verb == "axis") {
        a.verb = ScriptAction::Verb::Axis;
        a.name = std::string(nextWord(rest));
        const std::string_view v = nextWord(rest);
        if (a.name.empty() || v.empty()) return "expected: axis NAME VALUE";
        if (!number(v, a.value) || !std::isfinite(a.value) || a.value < -1.0f || a.value > 1.0f)
            return "axis value must be a number in -1..1, got '" + std::string(v) + "'";
    } else if (verb == "button" || verb == "key") {
        const bool isButton = verb == "button";
        a.verb = isButton ? ScriptAction::Verb::Button : ScriptAction::Verb::Key;
        const std::string_view name = nextWord(rest);
        const std::string_view press = nextWord(rest);
        if (name.empty() || press.empty())
            return isButton ? "expected: button NAME down|up|tap" : "expected: key NAME down|up";
        a.name = isButton ? std::string(name) : normalizeKeyName(name);
        // The normalized name is looked up, but the message quotes the word as written so it can
        // be found in the script.
        if (!isButton && !isKnownKeyName(a.name)) return "unknown key '" + std::string(name) + "'";
        if (!parsePress(press, isButton, a.press))
            return std::string(isButton ? "button" : "key") + " action must be " + (isButton ? "down, up or tap" : "down or up") +
                   ", got '" + std::string(press) + "'";
    } else if (verb == "click") {
        a.verb = ScriptAction::Verb::Click;
        // nextWord has already trimmed rest, so "2 click UI/Main Menu/Start" gives "UI/Main
        // Menu/Start" with no blanks around it.
        a.name = std::string(rest);  // a path may hold spaces: the rest of the line
        // The path took everything, so rest is emptied by hand to pass the leftover check at the
        // end.
        rest = {};
        if (a.name.empty()) return "expected: click OBJECT/PATH";
    } else if (verb == "quit") {
        a.verb = ScriptAction::Verb::Quit;
    } else if (verb.empty()) {
        return "expected a verb (axis, button, key, click, quit) after the time";
    } else {
        return "unknown verb '" + std::string(verb) + "' (expected axis, button, key, click or quit)";
    }
    // Each verb takes a fixed number of words: "3 quit now" leaves "now" and is refused.
    if (!rest.empty()) return "unexpected text at the end: '" + std::string(rest) + "'";
    return {};
}

}  // namespace

bool parseInputScript(std::string_view text, std::string_view fileName, InputScript& out, std::string* error) {
    out.file = std::string(fileName);
    out.actions.clear();
    int lineNo = 0;
    std::size_t pos = 0;
    // The last line needs no newline: when none is found pos becomes size + 1, which ends the
    // loop. Empty text makes one pass over an empty line and succeeds with no actions.
    while (pos <= text.size()) {
        const std::size_t nl = text.find('\n', pos);
        const std::string_view line = trim(text.substr(pos, nl == std::string_view::npos ? std::string_view::npos : nl - pos));
        ++lineNo;
        pos = nl == std::string_view::npos ? text.size() + 1 : nl + 1;
        // Skipped lines have been counted already, so line numbers match the file. A '#' after
        // other text is not a comment but part of the arguments.
        if (line.empty() || line.front() == '#') continue;
        ScriptAction a;
        a.line = lineNo;
        if (std::string bad = parseLine(line, a); !bad.empty()) {
            if (error) *error = oneLine(std::string(fileName) + ":" + std::to_string(lineNo) + ": " + bad);
            // A failed parse leaves no actions from the lines before the bad one, though out.file
            // stays set.
            out.actions.clear();
            return false;
        }
        out.actions.push_back(std::move(a));
    }
    // Lines may be written in any order. "2 quit", "1 key w down", "1 key w up" come out as down,
    // up, quit: equal times keep their file order, so a press stays ahead of its release.
    std::stable_sort(out.actions.begin(), out.actions.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.time < y.time; });
    return true;
}

bool loadInputScript(const std::string& path, InputScript& out, std::string* error) {
    std::string text, why;
    // When the file cannot be read, out is not touched at all.
    if (!readTextFile(path, text, &why)) {
        if (error) *error = path + ": cannot read the input script (" + why + ")";
        return false;
    }
    return parseInputScript(text, path, out, error);
}

}  // namespace platform
