// Recorded and replayed network answers.
#include "app/network_log.h"

namespace app {

platform::Reachability ReplayedNetwork::reachability() const {
    while (next_ < answers_.size() && answers_[next_].query <= asked_) current_ = answers_[next_++].value;
    ++asked_;
    return current_;
}

}  // namespace app
