// The promotion list the house adverts read at start.
#include <string>
#include <string_view>
#include <vector>

#include "entries.h"
#include "platform/services/url.h"
#include "platform/ui/ad_overlay_promotion.h"

namespace fuzz {

// Parses the fuzzer's bytes as a promotion list and breaks unless success gives at least one
// title, each with an openable link, and refusal gives no titles and a one-line error.
int promotion(const std::uint8_t* data, std::size_t size) {
    std::vector<platform::HouseTitle> titles;
    std::string error;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (platform::parsePromotion(text, "promotion.json", titles, &error)) {
        if (titles.empty()) broken("an accepted list has titles");
        for (const platform::HouseTitle& t : titles)
            if (!platform::isOpenableUrl(t.url)) broken("every accepted link can be opened");
    } else {
        if (!titles.empty()) broken("a refused list leaves no titles");
        // rfind from position 0 can match only at the start, so this tests the prefix.
        if (error.rfind("promotion.json: ", 0) != 0 || error.find('\n') != std::string::npos)
            broken("a refusal is one line naming the file");
    }
    return 0;
}

}  // namespace fuzz
