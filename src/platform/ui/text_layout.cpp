// Text layout: greedy wrapping, word by word, with the spaces between words kept only inside a line.
#include "platform/ui/text_layout.h"

#include <algorithm>

namespace platform {
namespace {

// Turns styled runs into measured lines. layoutTextLines cuts a run into line breaks, stretches of
// blanks and words, and hands them in order to one LineBuilder, which holds blanks back until the
// next word shows whether they stay on the line. A word too wide for a line goes on to
// breakLetters. finish() sets the heights and gives the lines away, so it has to be the last call
// on the builder.
constexpr float kLineSpacing = 1.15f;

bool sameStyle(const TextRun& a, const TextRun& b) {
    return a.color == b.color && a.size == b.size && a.bold == b.bold && a.italic == b.italic;
}

// Counts the byte at `at` and the UTF-8 continuation bytes (10xxxxxx) after it, so a two-byte
// letter gives 2. The result is at least 1, even on a stray byte, which keeps breakLetters moving
// forward.
std::size_t codepointLength(std::string_view s, std::size_t at) {
    std::size_t n = 1;
    while (at + n < s.size() && (static_cast<unsigned char>(s[at + n]) & 0xC0) == 0x80) ++n;
    return n;
}

class LineBuilder {
public:
    LineBuilder(float scale, float maxWidth, const TextMeasure& measure) : scale_(scale), maxWidth_(maxWidth), measure_(measure) {
        // line() reads lines_.back(), so one line has to exist from the start; empty text
        // therefore gives one empty line.
        lines_.emplace_back();
    }

    void lineBreak() {
        lines_.emplace_back();
        pending_.clear();
    }

    void space(const TextRun& run, std::string_view text) {
        if (maxWidth_ <= 0) {
            append(run, text, width(run, text));
            return;
        }
        // Held until the next word: a space never starts a wrapped line nor ends one.
        if (pending_.empty()) pendingRun_ = run;
        pending_ += text;
    }

    void word(const TextRun& run, std::string_view text) {
        const float w = width(run, text);
        const float spaceWidth = pending_.empty() ? 0.0f : width(pendingRun_, pending_);
        // With a limit of 100, a line at 70, a space of 5 and a word of 30 make 105 and wrap; a
        // word of 25 makes exactly 100 and stays. The test for pieces stops a wrap from leaving a
        // blank line above the first word.
        if (maxWidth_ > 0 && !line().pieces.empty() && line().width + spaceWidth + w > maxWidth_) {
            lineBreak();
        } else if (!pending_.empty()) {
            // Blanks after a line break also get here, so an indent is kept.
            append(pendingRun_, pending_, spaceWidth);
            pending_.clear();
        }
        if (maxWidth_ > 0 && line().width + w > maxWidth_) {
            breakLetters(run, text);
            return;
        }
        append(run, text, w);
    }

    std::vector<TextLine> finish(float fontSize) {
        for (TextLine& l : lines_) {
            // Starting from fontSize gives a line without pieces a height too. With fontSize 20,
            // scale 2 and a piece of size 30, the line is 60 * 1.15 = 69 pixels high.
            float h = fontSize * scale_;
            for (const TextPiece& p : l.pieces) h = std::max(h, p.run.size * scale_);
            l.height = h * kLineSpacing;
        }
        return std::move(lines_);
    }

private:
    float scale_, maxWidth_;
    const TextMeasure& measure_;
    std::vector<TextLine> lines_;
    std::string pending_;
    TextRun pendingRun_;

    TextLine& line() { return lines_.back(); }
    float width(const TextRun& run, std::string_view text) const { return measure_(run, run.size * scale_, text); }

    void append(const TextRun& run, std::string_view text, float w) {
        TextLine& l = line();
        if (!l.pieces.empty() && sameStyle(l.pieces.back().run, run)) {
            l.pieces.back().text += text;
            l.pieces.back().width += w;
        } else {
            TextRun style = run;
            style.text.clear();
            l.pieces.push_back(TextPiece{std::move(style), std::string(text), w});
        }
        l.width += w;
    }

    // A word wider than a whole line: as many letters as fit on each line.
    void breakLetters(const TextRun& run, std::string_view text) {
        std::size_t at = 0;
        while (at < text.size()) {
            const std::size_t n = codepointLength(text, at);
            const std::string_view letter = text.substr(at, n);
            const float w = width(run, letter);
            // A letter wider than the limit still gets placed, alone on its line, and no empty
            // line is left before it.
            if (!line().pieces.empty() && line().width + w > maxWidth_) lineBreak();
            append(run, letter, w);
            at += n;
        }
    }
};

}  // namespace

std::vector<TextLine> layoutTextLines(const std::vector<TextRun>& runs, float scale, float fontSize, float maxWidth,
                                      const TextMeasure& measure) {
    LineBuilder b(scale, maxWidth, measure);
    for (const TextRun& r : runs) {
        const std::string_view t = r.text;
        std::size_t at = 0;
        while (at < t.size()) {
            if (t[at] == '\n') {
                b.lineBreak();
                ++at;
                continue;
            }
            const bool isSpace = t[at] == ' ' || t[at] == '\t';
            std::size_t end = at;
            while (end < t.size() && t[end] != '\n' && ((t[end] == ' ' || t[end] == '\t') == isSpace)) ++end;
            if (isSpace) b.space(r, t.substr(at, end - at));
            else b.word(r, t.substr(at, end - at));
            at = end;
        }
    }
    return b.finish(fontSize);
}

}  // namespace platform
