#include "net/send_queue.hpp"

#include <algorithm>

namespace zav::net {

void SendQueue::push(Bytes bytes) {
    if (!bytes.empty()) pieces_.push_back(std::move(bytes));
}

ByteView SendQueue::unsent() const {
    if (all_sent()) return {};
    const ByteView rest = ByteView(pieces_[sending_]).subspan(sent_);
    return rest.first(std::min(rest.size(), window_ - in_flight_));
}

void SendQueue::mark_sent(size_t count) {
    in_flight_ += count;
    sent_ += count;
    if (sent_ == pieces_[sending_].size()) {
        ++sending_;
        sent_ = 0;
    }
}

void SendQueue::mark_acknowledged(size_t count) {
    in_flight_ -= count;
    acknowledged_ += count;
    while (!pieces_.empty() && acknowledged_ >= pieces_.front().size()) {
        acknowledged_ -= pieces_.front().size();
        pieces_.pop_front();
        --sending_;
    }
}

}  // namespace zav::net
