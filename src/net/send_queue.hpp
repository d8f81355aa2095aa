#pragma once

#include <deque>

#include "base/types.hpp"

namespace zav::net {

/// The outgoing bytes of a stream. QUIC retransmits from our memory, so they stay in place until acknowledged.
class SendQueue {
public:
    /// At most `window` bytes are sent and not yet acknowledged.
    explicit SendQueue(size_t window) : window_(window) {}

    void push(Bytes bytes);

    /// What may be sent next; more may follow it.
    ByteView unsent() const;

    void mark_sent(size_t count);
    void mark_acknowledged(size_t count);

    bool all_sent() const { return sending_ == pieces_.size(); }
    bool all_acknowledged() const { return pieces_.empty(); }

private:
    size_t window_;
    std::deque<Bytes> pieces_;
    size_t acknowledged_ = 0;  // of the first piece
    size_t sending_ = 0;       // the first piece that is not sent completely
    size_t sent_ = 0;          // of that piece
    size_t in_flight_ = 0;
};

}  // namespace zav::net
