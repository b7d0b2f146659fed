// ScratchStore: the saved progress as the bot plays on it. It reads what the player has
// saved and keeps everything written during the bot's play (coins, unlocks, stars, the level
// chosen) in memory only, so the bot's wins and losses never become the player's.
#pragma once

#include <set>
#include <string>
#include <vector>

#include "platform/store/memory_store.h"
#include "platform/store/store.h"

namespace autoplay {

class ScratchStore : public platform::KeyValueStore {
public:
    // `saved` must outlive this store; it is only ever read.
    explicit ScratchStore(const platform::KeyValueStore& saved) : saved_(saved) {}

    int getInt(std::string_view key, int fallback = 0) const override;
    float getFloat(std::string_view key, float fallback = 0.0f) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    // What the bot sees: the saved keys with its own writes over them and its deletions gone.
    std::vector<platform::StoreWrite> entries() const override;

    // Keys written (or deleted) since the bot began.
    std::size_t changes() const { return written_.size() + deleted_.size(); }

private:
    const platform::KeyValueStore& saved_;
    platform::MemoryStore written_;
    std::set<std::string, std::less<>> deleted_;
};

}  // namespace autoplay
