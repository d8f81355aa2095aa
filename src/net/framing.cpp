/*
 * Packs payloads into frames and finds them again in a byte stream. The caller pushes each piece,
 * then reads until there is no frame or an error.
 */
#include "net/framing.hpp"

#include <fmt/format.h>

#include "base/endian.hpp"

namespace zav::net {
namespace {

constexpr size_t PREFIX_LEN = sizeof(u32);

auto too_large(size_t length) {
    return net_failure(NetError::Kind::FrameTooLarge, std::to_string(length));
}

}  // namespace

NetResult<Bytes> write_frame(ByteView payload) {
    if (payload.size() > MAX_FRAME_LEN) return too_large(payload.size());
    Bytes frame;
    frame.reserve(PREFIX_LEN + payload.size());
    append_little_endian(frame, static_cast<u32>(payload.size()));
    append(frame, payload);
    return frame;
}

void FrameReader::push(ByteView piece) {
    // Frames already read are dropped only here, which keeps their views valid until now.
    buffer_.erase(buffer_.begin(), buffer_.begin() + std::exchange(consumed_, 0));
    append(buffer_, piece);
}

NetResult<std::optional<ByteView>> FrameReader::read_frame() {
    const ByteView unread = ByteView(buffer_).subspan(consumed_);
    if (unread.size() < PREFIX_LEN) return std::nullopt;
    const size_t length = load_little_endian<u32>(unread.data());
    // Checked before waiting for the payload, so a huge length cannot make the buffer grow.
    if (length > MAX_FRAME_LEN) return too_large(length);
    if (unread.size() < PREFIX_LEN + length) return std::nullopt;
    consumed_ += PREFIX_LEN + length;
    return unread.subspan(PREFIX_LEN, length);
}

NetResult<void> FrameReader::finish() const {
    const size_t unread = buffer_.size() - consumed_;
    if (unread == 0) return {};
    // With 3 bytes unread this reports 3; with 10 it reports 6 of the payload.
    const size_t read = unread < PREFIX_LEN ? unread : unread - PREFIX_LEN;  // of the prefix, or of the payload
    return net_failure(NetError::Kind::Read, fmt::format("stream finished early ({} bytes read)", read));
}

}  // namespace zav::net
