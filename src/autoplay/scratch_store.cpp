// ScratchStore: written keys first, deleted keys gone, everything else as saved.
#include "autoplay/scratch_store.h"

#include <algorithm>

namespace autoplay {

int ScratchStore::getInt(std::string_view key, int fallback) const {
    // The order matters: a fresh write hides the saved value, and a deletion mark hides it too, so
    // the caller's fallback comes back although saved_ may still hold the key.
    if (written_.hasKey(key)) return written_.getInt(key, fallback);
    if (deleted_.count(key)) return fallback;
    return saved_.getInt(key, fallback);
}

float ScratchStore::getFloat(std::string_view key, float fallback) const {
    if (written_.hasKey(key)) return written_.getFloat(key, fallback);
    if (deleted_.count(key)) return fallback;
    return saved_.getFloat(key, fallback);
}

bool ScratchStore::hasKey(std::string_view key) const {
    if (written_.hasKey(key)) return true;
    return !deleted_.count(key) && saved_.hasKey(key);
}

void ScratchStore::setInt(std::string_view key, int value) {
    written_.setInt(key, value);
    // Lifts any deletion mark, so a key is never both written and deleted.
    if (auto it = deleted_.find(key); it != deleted_.end()) deleted_.erase(it);
    platform::StoreWrite w;
    w.key = std::string(key);
    w.kind = platform::StoreValueKind::Int;
    w.intValue = value;
    // Told last, so a listener that reads the key back gets the new value.
    notifyWrite(w);
}

void ScratchStore::setFloat(std::string_view key, float value) {
    written_.setFloat(key, value);
    if (auto it = deleted_.find(key); it != deleted_.end()) deleted_.erase(it);
    platform::StoreWrite w;
    w.key = std::string(key);
    w.kind = platform::StoreValueKind::Float;
    w.floatValue = value;
    notifyWrite(w);
}

void ScratchStore::deleteKey(std::string_view key) {
    written_.deleteKey(key);
    // The mark is needed because saved_ is left as it is; without it the saved value would show
    // through again. A key that was never saved is marked and announced all the same.
    deleted_.insert(std::string(key));
    platform::StoreWrite w;
    w.key = std::string(key);
    w.kind = platform::StoreValueKind::Deleted;
    notifyWrite(w);
}

std::vector<platform::StoreWrite> ScratchStore::entries() const {
    std::vector<platform::StoreWrite> out;
    for (const platform::StoreWrite& e : saved_.entries())
        if (!written_.hasKey(e.key) && !deleted_.count(e.key)) out.push_back(e);
    for (const platform::StoreWrite& e : written_.entries()) out.push_back(e);
    // Sorting by key merges the two stores into one order, whichever an entry came from.
    std::sort(out.begin(), out.end(), [](const platform::StoreWrite& a, const platform::StoreWrite& b) { return a.key < b.key; });
    return out;
}

}  // namespace autoplay
