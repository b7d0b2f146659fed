// Rich-text labels: any text a label may be given.
#include <string>
#include <string_view>

#include "entries.h"
#include "platform/ui/rich_text.h"

namespace fuzz {

// Splits the fuzzer's bytes into styled runs and breaks unless the runs, joined in order, equal
// the stripped text.
int richText(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const auto runs = platform::parseRichText(text, platform::TextStyle{});
    std::string spelt;
    for (const auto& r : runs) {
        if (r.text.empty()) broken("empty runs are dropped");
        spelt += r.text;
    }
    if (spelt != platform::stripRichText(text)) broken("the runs spell out the stripped text");
    // Markup can only take characters away, so the joined runs may match the input's length but
    // not pass it.
    if (spelt.size() > text.size()) broken("tags only ever hide text");
    return 0;
}

}  // namespace fuzz
