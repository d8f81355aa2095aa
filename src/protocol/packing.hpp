#pragma once

#include <concepts>
#include <optional>

#include "base/types.hpp"

// The bytes of a single column. A reader is told how many entries to expect, and reserves room for them only once it
// holds all the bytes that they need. docs/protocol.md describes the format.

namespace zav::protocol {

/// What is left of the bytes being decoded.
class Reader {
public:
    explicit Reader(ByteView bytes) : rest_(bytes) {}

    bool empty() const { return rest_.empty(); }

    /// The next `count` items of `width` bytes each, if they are all there.
    std::optional<ByteView> take(size_t count, size_t width = 1) {
        if (count > rest_.size() / width) return std::nullopt;
        const ByteView taken = rest_.first(count * width);
        rest_ = rest_.subspan(taken.size());
        return taken;
    }

private:
    ByteView rest_;
};

/// Entries up to `largest`, as many to a byte as fit, with no header: booleans and variant numbers.
void write_small(Bytes& out, ByteView entries, u8 largest);
[[nodiscard]] bool read_small(Reader& reader, size_t count, u8 largest, Bytes& entries);

/// Integers, as narrow as their range allows.
template <std::integral T>
void write_numbers(Bytes& out, const std::vector<T>& entries);
template <std::integral T>
[[nodiscard]] bool read_numbers(Reader& reader, size_t count, std::vector<T>& entries);

/// The three low bytes of every float, then all the high bytes, which vary little and compress well.
void write_numbers(Bytes& out, const std::vector<f32>& entries);
[[nodiscard]] bool read_numbers(Reader& reader, size_t count, std::vector<f32>& entries);

/// The lengths of strings or lists: a byte for each, then the full values of those that do not fit one.
class LengthColumn {
public:
    void push(u64 length);
    void write(Bytes& out) const;

    /// Gives the sum of the lengths, which is the count of the columns that follow.
    std::optional<size_t> read(Reader& reader, size_t count);

    size_t next() {
        const u8 length = capped_[taken_++];
        return length == LONG_LENGTH ? long_lengths_[long_taken_++] : length;
    }

    void rewind() { taken_ = long_taken_ = 0; }

private:
    static constexpr u8 LONG_LENGTH = 255;

    Bytes capped_;
    std::vector<u64> long_lengths_;
    size_t taken_ = 0;
    size_t long_taken_ = 0;
};

}  // namespace zav::protocol
