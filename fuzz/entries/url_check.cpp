// The link check in front of every link the game opens.
#include <string>
#include <string_view>

#include "entries.h"
#include "platform/services/url.h"

namespace fuzz {

int urlCheck(const std::uint8_t* data, std::size_t size) {
    const std::string_view url(reinterpret_cast<const char*>(data), size);
    const bool openable = platform::isOpenableUrl(url);
    if (openable != platform::urlRefusal(url).empty()) broken("the check and its reason agree");
    for (const char c : platform::printableUrl(url))
        if (static_cast<unsigned char>(c) < 0x20 || static_cast<unsigned char>(c) >= 0x7f) broken("a printable link prints");
    return 0;
}

}  // namespace fuzz
