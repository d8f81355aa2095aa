#pragma once

#include <array>
#include <deque>

#include "base/types.hpp"

namespace zav::net {

/// The outgoing bytes of a stream. QUIC retransmits from our memory, so they stay in place until acknowledged. They
/// lie back to back, so that small messages share packets.
class SendQueue {
public:
    /// At most `window` bytes are sent and not yet acknowledged.
    explicit SendQueue(size_t window) : window_(window) {}

    void push(ByteView bytes);

    /// What may be sent next; more may follow it.
    ByteView unsent() const;

    void mark_sent(size_t count) { sent_ += count; }
    void mark_acknowledged(size_t count);

    bool all_sent() const { return sent_ == written_; }
    bool all_acknowledged() const { return acknowledged_ == written_; }

private:
    static constexpr size_t BLOCK_SIZE = 16 << 10;

    size_t window_;
    std::deque<std::array<u8, BLOCK_SIZE>> blocks_;  // from the one that holds the first unacknowledged byte

    // Offsets from the start of the first block.
    size_t acknowledged_ = 0;
    size_t sent_ = 0;
    size_t written_ = 0;
};

}  // namespace zav::net
