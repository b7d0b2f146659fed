// The diagnostic of an authored list read outside its entries.
#include "platform/core/list_entry.h"

namespace platform {

void warnOutsideList(std::string_view tag, std::string_view listName, long long index, std::size_t size) {
    diag::warn(tag, std::string(listName) + "[" + std::to_string(index) + "] is outside its " + std::to_string(size) +
                        " entries; step skipped");
}

}  // namespace platform
