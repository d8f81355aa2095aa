/*
 * Encodes and decodes single columns of numbers. `write_numbers` looks at the smallest and largest
 * entry, picks the tightest level that holds them, with or without subtracting the minimum, and
 * records the choice in a header byte. Wide integers that shrink to single bytes are written as a
 * byte column with a header of its own, which may be packed further. The readers mirror each step
 * and return false when bytes are missing or a header is out of range. `LengthColumn` builds on
 * these for lengths.
 */
#include "protocol/packing.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <utility>

#include "base/endian.hpp"

namespace zav::protocol {
namespace {

// Below this count the minimum is not subtracted, as storing it takes the room of a whole entry.
constexpr size_t MIN_COUNT_FOR_MINIMUM = 6;
// The most that the lengths of one column may add up to. It also keeps the running total in
// `LengthColumn::read` from wrapping.
constexpr u64 MAX_TOTAL_LENGTH = (u64{1} << 51) - 2;

/// At each level a byte holds `per_byte` digits of base `radix`, the first entry in the lowest digit.
struct Packing {
    unsigned radix;
    size_t per_byte;
};

// In each entry `radix` to the power of `per_byte` fits a byte: 6 cubed is 216, and 3 to the fifth
// is 243. The radix must fall from level to level, since `level_for` searches from the top, and
// the order is part of the format, since headers hold levels.
constexpr std::array<Packing, 6> PACKINGS = {{{256, 1}, {16, 2}, {6, 3}, {4, 4}, {3, 5}, {2, 8}}};

/// The highest level of a column of `T`. Bytes are packed ever tighter. Wider integers are halved at each level,
/// down to single bytes, which then form a byte column of their own.
template <class T>
constexpr size_t TOP_LEVEL = sizeof(T) == 1 ? PACKINGS.size() - 1 : std::countr_zero(sizeof(T));

/// The highest level that holds `value`.
template <class T>
size_t level_for(u64 value) {
    size_t level = TOP_LEVEL<T>;
    // The first value too large for the level. For `u32` the levels hold 32, 16 and 8 bits, so 300
    // gets level 1. For `u64` at level 0 the shift would be by 64, which is undefined; the loop
    // tests `level > 0` first and so does not ask.
    const auto bound = [&] { return sizeof(T) == 1 ? PACKINGS[level].radix : u64{1} << (8 * sizeof(T) >> level); };
    while (level > 0 && value >= bound()) --level;
    return level;
}

/// A header would not pay for itself on two bytes or fewer.
template <class T>
bool has_header(size_t count) {
    // The limit is two entries for bytes, one for 16-bit integers and none for wider ones. An
    // empty column thus has no header and takes no bytes at all.
    return count > 2 / sizeof(T);
}

void pack(Bytes& out, ByteView entries, size_t level) {
    const auto [radix, per_byte] = PACKINGS[level];
    for (size_t first = 0; first < entries.size(); first += per_byte) {
        unsigned byte = 0;
        // Goes from the last entry to the first, which leaves the first in the lowest digit: 1, 2,
        // 3 in base 6 give 3, then 20, then 121. An entry not below the radix would spill into its
        // neighbour. A short last group leaves its high digits at zero.
        for (size_t i = std::min(first + per_byte, entries.size()); i-- > first;) byte = byte * radix + entries[i];
        out.push_back(static_cast<u8>(byte));
    }
}

/// For each level, the digits of every byte.
constexpr auto DIGITS = [] {
    std::array<std::array<std::array<u8, 8>, 256>, PACKINGS.size()> digits{};
    for (size_t level = 0; level < PACKINGS.size(); ++level) {
        const unsigned radix = PACKINGS[level].radix;
        // Covers bytes that `pack` cannot produce too, such as 250 in base 6. Their digits are
        // still below the radix.
        for (unsigned byte = 0; byte < 256; ++byte) {
            for (unsigned i = 0, rest = byte; i < 8; ++i, rest /= radix) {
                digits[level][byte][i] = static_cast<u8>(rest % radix);
            }
        }
    }
    return digits;
}();

template <class Narrow, class T>
bool read_raw(Reader& reader, size_t count, std::vector<T>& entries) {
    const std::optional<ByteView> bytes = reader.take(count, sizeof(Narrow));
    if (!bytes) return false;
    entries.resize(count);
    for (const u8* next = bytes->data(); T & entry : entries) {
        // With an unsigned `Narrow` the value is extended with zeros, as `read_numbers` needs for
        // adding the minimum.
        entry = static_cast<T>(load_little_endian<Narrow>(next));
        next += sizeof(Narrow);
    }
    return true;
}

template <class T>
bool unpack(Reader& reader, size_t count, size_t level, std::vector<T>& entries) {
    if (level == 0) return read_raw<u8>(reader, count, entries);
    const size_t per_byte = PACKINGS[level].per_byte;
    // Rounds up for a partly filled last byte: 10 entries at four to a byte take 3 bytes.
    const std::optional<ByteView> bytes = reader.take((count + per_byte - 1) / per_byte);
    if (!bytes) return false;
    // Eight digits are copied for every byte, a single move; the next byte's digits overwrite the spare ones.
    entries.resize(count + 8);
    // The last copy starts before entry `count`, so the eight extra entries have room for its
    // tail.
    for (T* next = entries.data(); const u8 byte : *bytes) {
        std::memcpy(next, DIGITS[level][byte].data(), 8);
        next += per_byte;
    }
    entries.resize(count);
    return true;
}

/// Writes each entry less `minimum`.
template <class T>
void write_at_level(Bytes& out, const std::vector<T>& entries, size_t level, T minimum) {
    const size_t width = std::max<size_t>(sizeof(T) >> level, 1);
    Bytes narrowed;
    narrowed.reserve(entries.size() * width);
    for (const T entry : entries) {
        // Both values are widened the same way, so the difference is right for negative ones too:
        // 3 less -5 gives 8.
        const u64 offset = static_cast<u64>(entry) - static_cast<u64>(minimum);
        for (size_t i = 0; i < width; ++i) narrowed.push_back(static_cast<u8>(offset >> (8 * i)));
    }
    if (sizeof(T) == 1) {
        pack(out, narrowed, level);
    } else if (width == 1) {
        // Eight `u32` entries of 0 or 1 end up as 3 bytes: this column's header, the nested one's,
        // and one packed byte.
        write_numbers(out, narrowed);
    } else {
        append(out, narrowed);
    }
}

template <class T>
bool read_at_level(Reader& reader, size_t count, size_t level, std::vector<T>& entries) {
    if constexpr (sizeof(T) == 1) {
        return unpack(reader, count, level, entries);
    } else {
        switch (sizeof(T) >> level) {
            case 8: return read_raw<u64>(reader, count, entries);
            case 4: return read_raw<u32>(reader, count, entries);
            case 2: return read_raw<u16>(reader, count, entries);
        }
        // Only a width of one byte is left here. The nested column has the same count and its own
        // header.
        Bytes nested;
        if (!read_numbers(reader, count, nested)) return false;
        entries.assign(nested.begin(), nested.end());
        return true;
    }
}

}  // namespace

void write_small(Bytes& out, ByteView entries, u8 largest) {
    // Both sides derive the level from `largest`, so they must pass the same value. With 10, for
    // example, the radix is 16 and two entries share a byte.
    pack(out, entries, level_for<u8>(largest));
}

bool read_small(Reader& reader, size_t count, u8 largest, Bytes& entries) {
    if (count == 0) return true;
    if (!unpack(reader, count, level_for<u8>(largest), entries)) return false;
    u8 found = 0;
    for (const u8 entry : entries) found = std::max(found, entry);
    // The radix may allow more than `largest`: with 4 it is 6, so a 5 can arrive and has to be
    // refused.
    return found <= largest;
}

template <std::integral T>
void write_numbers(Bytes& out, const std::vector<T>& entries) {
    if (!has_header<T>(entries.size())) {
        for (const T entry : entries) append_little_endian(out, entry);
        return;
    }
    // There is at least one entry here, as `minmax` requires, because an empty column has no
    // header.
    const auto [min, max] = std::ranges::minmax(entries);
    // Plain entries are stored unsigned, so a negative one needs the full width.
    const size_t plain_level = std::cmp_less(min, 0) ? 0 : level_for<T>(static_cast<u64>(max));
    const size_t offset_level = level_for<T>(static_cast<u64>(max) - static_cast<u64>(min));
    // The minimum is stored only if it gains a level. Six `u32` entries from 70000 to 70010 need
    // level 0 as they are, but level 2 once 70000 is subtracted.
    if (entries.size() < MIN_COUNT_FOR_MINIMUM || plain_level >= offset_level) {
        out.push_back(static_cast<u8>(2 * plain_level));
        write_at_level(out, entries, plain_level, T{0});
    } else {
        // Even headers mean plain entries, odd ones a stored minimum. `offset_level` is at least 1
        // here, so this cannot go below 1.
        out.push_back(static_cast<u8>(2 * offset_level - 1));
        append_little_endian(out, min);
        write_at_level(out, entries, offset_level, min);
    }
}

template <std::integral T>
bool read_numbers(Reader& reader, size_t count, std::vector<T>& entries) {
    using Unsigned = std::make_unsigned_t<T>;
    if (!has_header<T>(count)) return read_raw<T>(reader, count, entries);

    const std::optional<ByteView> header = reader.take(1);
    if (!header || header->front() > 2 * TOP_LEVEL<T>) return false;
    // Undoes both forms: headers 3 and 4 each give level 2.
    const size_t level = (header->front() + 1) / 2;
    if (header->front() % 2 == 0) return read_at_level(reader, count, level, entries);

    const std::optional<ByteView> minimum_bytes = reader.take(sizeof(T));
    if (!minimum_bytes || !read_at_level(reader, count, level, entries)) return false;
    const auto minimum = load_little_endian<Unsigned>(minimum_bytes->data());
    // Added as unsigned, so the sum wraps back to negative values without signed overflow.
    for (T& entry : entries) entry = static_cast<T>(static_cast<Unsigned>(entry) + minimum);
    return true;
}

// The templates are defined in this source file, so an entry type used elsewhere needs its two
// lines here, or it will not link.
template void write_numbers(Bytes&, const std::vector<u8>&);
template void write_numbers(Bytes&, const std::vector<i8>&);
template void write_numbers(Bytes&, const std::vector<u16>&);
template void write_numbers(Bytes&, const std::vector<u32>&);
template void write_numbers(Bytes&, const std::vector<i32>&);
template void write_numbers(Bytes&, const std::vector<u64>&);
template bool read_numbers(Reader&, size_t, std::vector<u8>&);
template bool read_numbers(Reader&, size_t, std::vector<i8>&);
template bool read_numbers(Reader&, size_t, std::vector<u16>&);
template bool read_numbers(Reader&, size_t, std::vector<u32>&);
template bool read_numbers(Reader&, size_t, std::vector<i32>&);
template bool read_numbers(Reader&, size_t, std::vector<u64>&);

void write_numbers(Bytes& out, const std::vector<f32>& entries) {
    for (const f32 entry : entries) {
        for (const int shift : {0, 8, 16}) out.push_back(static_cast<u8>(std::bit_cast<u32>(entry) >> shift));
    }
    for (const f32 entry : entries) out.push_back(static_cast<u8>(std::bit_cast<u32>(entry) >> 24));
}

bool read_numbers(Reader& reader, size_t count, std::vector<f32>& entries) {
    const std::optional<ByteView> bytes = reader.take(count, sizeof(f32));
    if (!bytes) return false;
    entries.resize(count);
    const u8* low = bytes->data();
    const u8* high = low + 3 * count;
    for (size_t i = 0; i < count; ++i) {
        // The fourth byte loaded is still inside the column, since the high bytes follow.
        entries[i] = std::bit_cast<f32>((load_little_endian<u32>(low + 3 * i) & 0x00FFFFFF) | u32{high[i]} << 24);
    }
    return true;
}

void LengthColumn::push(u64 length) {
    // 255 stands for itself and for anything longer: 3, 255, 1000 are stored as 3, 255, 255, with
    // 255 and 1000 in the long list.
    capped_.push_back(static_cast<u8>(std::min<u64>(length, LONG_LENGTH)));
    if (length >= LONG_LENGTH) long_lengths_.push_back(length);
}

void LengthColumn::write(Bytes& out) const {
    write_numbers(out, capped_);
    write_numbers(out, long_lengths_);
}

std::optional<size_t> LengthColumn::read(Reader& reader, size_t count) {
    if (!read_numbers(reader, count, capped_)) return std::nullopt;
    // The number of long lengths is not written; it is the number of 255s.
    if (!read_numbers(reader, std::ranges::count(capped_, LONG_LENGTH), long_lengths_)) return std::nullopt;
    u64 total = 0;
    for (size_t i = 0; i < count; ++i) {
        const u64 length = next();
        // Compares with what is left, so the sum is not formed before it is known to fit.
        if (length > MAX_TOTAL_LENGTH - total) return std::nullopt;
        total += length;
    }
    // The check used up the lengths through `next`; the caller starts again at the first.
    rewind();
    return total;
}

}  // namespace zav::protocol
