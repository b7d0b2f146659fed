// The network service's answers in a recording: a live run's service is wrapped so every answer
// reaches the recorder, and a replay gives the recorded ones question by question, so adverts
// appear in a replay exactly where they did.
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "app/recording.h"
#include "platform/services/network.h"

namespace app {

// Forwards to the real service and tells `asked` every answer, in order (the recorder numbers
// them and keeps the changes).
class RecordedNetwork : public platform::NetworkService {
public:
    RecordedNetwork(platform::NetworkService& inner, std::function<void(platform::Reachability)> asked)
        : inner_(inner), asked_(std::move(asked)) {}
    platform::Reachability reachability() const override {
        const platform::Reachability now = inner_.reachability();
        asked_(now);
        return now;
    }

private:
    platform::NetworkService& inner_;
    std::function<void(platform::Reachability)> asked_;
};

// Answers question k with the last recorded answer from a question at or before k; None before
// the first one.
class ReplayedNetwork : public platform::NetworkService {
public:
    explicit ReplayedNetwork(std::vector<NetworkAnswer> answers) : answers_(std::move(answers)) {}
    platform::Reachability reachability() const override;

private:
    std::vector<NetworkAnswer> answers_;
    mutable std::uint64_t asked_ = 0;
    mutable std::size_t next_ = 0;
    mutable platform::Reachability current_ = platform::Reachability::None;
};

}  // namespace app
