// jsonMembers: a scan of brackets and strings, no values decoded.
#include "platform/content/json_members.h"

namespace platform {

namespace {

// Finds the top-level members of one JSON object by moving a cursor over its text. jsonMembers
// reads key, colon and value in turn and records each value's offsets in the whole text, while
// Scan does the skipping and leaves its cursor just past what it skipped. Nested values are
// stepped over as a block, so their contents are not checked beyond strings and bracket depth.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

struct Scan {
    std::string_view t;
    std::size_t i, end;

    void skipSpace() {
        while (i < end && isSpace(t[i])) ++i;
    }
    // Past a string starting at t[i] == '"'; false if it never closes.
    bool skipString() {
        for (++i; i < end; ++i) {
            // The character after a backslash is skipped with it, so \" does not end the string.
            if (t[i] == '\\') {
                ++i;
                continue;
            }
            if (t[i] == '"') {
                ++i;
                return true;
            }
        }
        return false;
    }
    // Past one value: an object or array with everything in it, a string, or a bare word.
    bool skipValue() {
        if (i >= end) return false;
        if (t[i] == '"') return skipString();
        if (t[i] == '{' || t[i] == '[') {
            int depth = 0;
            while (i < end) {
                const char c = t[i];
                // Strings are skipped whole so that brackets inside them do not change the depth,
                // as in {"a":"}"}.
                if (c == '"') {
                    if (!skipString()) return false;
                    continue;
                }
                if (c == '{' || c == '[') ++depth;
                if (c == '}' || c == ']') {
                    --depth;
                    if (depth == 0) {
                        ++i;
                        return true;
                    }
                }
                ++i;
            }
            return false;
        }
        const std::size_t start = i;
        while (i < end && !isSpace(t[i]) && t[i] != ',' && t[i] != '}' && t[i] != ']') ++i;
        // An empty word means the value is absent, as in {"a":,}, and is refused.
        return i > start;
    }
};

}  // namespace

bool jsonMembers(std::string_view text, std::size_t begin, std::size_t end, std::vector<JsonMember>& out) {
    out.clear();
    Scan s{text, begin, end};
    s.skipSpace();
    if (s.i >= end || text[s.i] != '{') return false;
    ++s.i;
    s.skipSpace();
    if (s.i < end && text[s.i] == '}') {
        ++s.i;
    } else {
        for (;;) {
            s.skipSpace();
            if (s.i >= end || text[s.i] != '"') return false;
            const std::size_t keyStart = s.i + 1;
            if (!s.skipString()) return false;
            // The cursor is one past the closing quote, hence the - 1. For {"ab":1} keyStart is 2
            // and the cursor 5, so the length is 5 - 1 - 2 = 2.
            const std::string_view key = text.substr(keyStart, s.i - 1 - keyStart);
            // The key is copied as raw text, so one with an escape would not match its decoded
            // form.
            if (key.find('\\') != std::string_view::npos) return false;
            s.skipSpace();
            if (s.i >= end || text[s.i] != ':') return false;
            ++s.i;
            s.skipSpace();
            const std::size_t valueStart = s.i;
            if (!s.skipValue()) return false;
            // Members found before a later failure stay in out, so its contents count only when
            // the result is true.
            out.push_back({std::string(key), valueStart, s.i});
            s.skipSpace();
            if (s.i < end && text[s.i] == ',') {
                // The next round insists on a quote, so a comma right before the closing brace is
                // refused.
                ++s.i;
                continue;
            }
            if (s.i < end && text[s.i] == '}') {
                ++s.i;
                break;
            }
            return false;
        }
    }
    s.skipSpace();
    return s.i == end;
}

}  // namespace platform
