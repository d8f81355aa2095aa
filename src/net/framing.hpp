#pragma once

#include <optional>

#include "base/types.hpp"
#include "net/error.hpp"

// Reliable messages share one stream, each as a frame: a 32-bit little-endian length, then the payload.

namespace zav::net {

constexpr size_t MAX_FRAME_LEN = 4 << 20;

NetResult<Bytes> write_frame(ByteView payload);

/// Cuts frames out of a stream that arrives in arbitrary pieces.
class FrameReader {
public:
    void push(ByteView piece);

    /// The payload of the next frame, valid until the next `push`; none until all of it has arrived.
    NetResult<std::optional<ByteView>> read_frame();

    /// For when the stream has ended and every frame is read: fails if it ended inside one.
    NetResult<void> finish() const;

private:
    Bytes buffer_;
    size_t consumed_ = 0;
};

}  // namespace zav::net
