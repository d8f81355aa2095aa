/*
 * Keeps a byte stream in 16 KiB blocks: push fills the last block, unsent offers at most the rest
 * of one block, and acknowledgements free whole blocks at the front.
 */
#include "net/send_queue.hpp"

#include <algorithm>

namespace zav::net {

void SendQueue::push(ByteView bytes) {
    while (!bytes.empty()) {
        const size_t used = written_ % BLOCK_SIZE;
        if (used == 0) blocks_.emplace_back();
        const size_t count = std::min(bytes.size(), BLOCK_SIZE - used);
        std::ranges::copy(bytes.first(count), blocks_.back().begin() + used);
        written_ += count;
        bytes = bytes.subspan(count);
    }
}

ByteView SendQueue::unsent() const {
    if (all_sent()) return {};
    const ByteView rest_of_block = ByteView(blocks_[sent_ / BLOCK_SIZE]).subspan(sent_ % BLOCK_SIZE);
    return rest_of_block.first(std::min({rest_of_block.size(), written_ - sent_, acknowledged_ + window_ - sent_}));
}

void SendQueue::mark_acknowledged(size_t count) {
    acknowledged_ += count;
    // With 20000 bytes acknowledged, one block goes and 3616 remain; all three offsets shift by
    // 16384 together.
    while (acknowledged_ >= BLOCK_SIZE) {
        blocks_.pop_front();
        acknowledged_ -= BLOCK_SIZE;
        sent_ -= BLOCK_SIZE;
        written_ -= BLOCK_SIZE;
    }
}

}  // namespace zav::net
