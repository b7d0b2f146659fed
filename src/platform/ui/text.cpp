// Text: the label as styled runs.
#include "platform/ui/text.h"

namespace platform {

std::vector<TextRun> Text::runs() const {
    TextStyle base;
    base.color = color;
    base.size = fontSize;
    base.bold = bold;
    if (richText) return parseRichText(text, base);
    if (text.empty()) return {};
    return {TextRun{text, color, fontSize, bold, false}};
}

}  // namespace platform
