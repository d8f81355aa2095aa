/*
 * Turns a value into bytes and back by collecting equal parts of it into columns, each packed as a
 * whole. `encode` pushes the value through a tree of columns that mirrors its type, then writes
 * the tree; `decode` reads the whole tree, then takes the value out. Writing and reading visit the
 * columns in the same order, and pushing and taking visit the occurrences in the same order, so no
 * names or positions are stored. Lengths, flags and indices are read before the contents whose
 * number they determine.
 */
#pragma once

#include <string>
#include <variant>

#include "base/endian.hpp"
#include "base/record.hpp"
#include "base/utf8.hpp"
#include "protocol/codec.hpp"
#include "protocol/packing.hpp"

namespace zav::protocol {

/// The columns that hold every occurrence of one `T` in a value. Each kind has the same four operations:
///
///     push(value)          appends one occurrence
///     write(out)           packs all that were pushed
///     read(reader, count)  unpacks `count` occurrences; false if the bytes are malformed
///     take(value)          hands out the next occurrence
///
/// All columns are read before the first `take`, so nothing is built from input that turns out to be bad, and
/// `take` cannot run out.
template <class T>
class Columns;

template <class T>
concept Number = std::is_arithmetic_v<T> && !std::is_same_v<T, bool>;

/// A column's unpacked entries and how far they have been taken.
template <class T>
struct Entries {
    std::vector<T> all;
    size_t taken = 0;

    // Does not check the end: the caller may take only as many entries as were read.
    T next() { return all[taken++]; }

    // `std::exchange` yields the old position as the start of the run while moving `taken` past
    // it.
    std::span<const T> next(size_t count) { return std::span(all).subspan(std::exchange(taken, taken + count), count); }
};

template <Number T>
class Columns<T> {
public:
    void push(T value) { entries_.all.push_back(value); }
    void write(Bytes& out) const { write_numbers(out, entries_.all); }
    bool read(Reader& reader, size_t count) { return read_numbers(reader, count, entries_.all); }
    void take(T& value) { value = entries_.next(); }
    std::span<const T> take_run(size_t count) { return entries_.next(count); }

private:
    Entries<T> entries_;
};

/// Which of `N` alternatives each occurrence is.
template <size_t N>
class IndexColumn {
public:
    // Entries run from 0 to N - 1, and N - 1 is what the packing functions receive as their limit.
    static_assert(N >= 2 && N <= 16);

    void push(auto value) { entries_.all.push_back(static_cast<u8>(value)); }
    void write(Bytes& out) const { write_small(out, entries_.all, N - 1); }
    bool read(Reader& reader, size_t count) { return read_small(reader, count, N - 1, entries_.all); }

    template <class T>
    void take(T& value) {
        value = static_cast<T>(entries_.next());
    }

    // Looks at all entries, taken or not. Optionals and variants use it while reading, to learn
    // how many contents follow.
    size_t count_of(u8 index) const { return std::ranges::count(entries_.all, index); }

private:
    Entries<u8> entries_;
};

template <>
class Columns<bool> : public IndexColumn<2> {};

// An enumeration's numeric value is stored as its index, so the values have to run from 0 without
// gaps, with one text for each.
template <Enumeration E>
class Columns<E> : public IndexColumn<ENUM_TEXTS<E>.size()> {};

// The bytes of all arrays share one column without lengths, since N is known: 3 arrays of 16 bytes
// are read as 48 entries.
template <size_t N>
class Columns<std::array<u8, N>> {
public:
    void push(const std::array<u8, N>& value) {
        for (const u8 byte : value) bytes_.push(byte);
    }

    void write(Bytes& out) const { bytes_.write(out); }
    bool read(Reader& reader, size_t count) { return bytes_.read(reader, count * N); }
    void take(std::array<u8, N>& value) { std::ranges::copy(bytes_.take_run(N), value.begin()); }

private:
    Columns<u8> bytes_;
};

// All lengths come first, then the text of all strings end to end: "ab" and "c" give the lengths 2
// and 1, then "abc".
template <>
class Columns<std::string> {
public:
    void push(const std::string& value) {
        lengths_.push(value.size());
        append(pushed_, bytes_of(value));
    }

    void write(Bytes& out) const {
        lengths_.write(out);
        append(out, pushed_);
    }

    bool read(Reader& reader, size_t count) {
        const std::optional<size_t> total = lengths_.read(reader, count);
        const std::optional<ByteView> bytes = total ? reader.take(*total) : std::nullopt;
        if (!bytes) return false;
        unread_ = text_of(*bytes);
        // Each string is valid if the whole is, and none starts in the middle of a character.
        for (size_t start = 0; start < unread_.size(); start += lengths_.next()) {
            // If "é", which is two bytes, were split into two strings of length 1, the whole would
            // still be valid, but the second string would start with a continuation byte.
            if (is_utf8_continuation(unread_[start])) return false;
        }
        // The loop above used up the lengths, and `take` needs them again from the first.
        lengths_.rewind();
        return is_valid_utf8(unread_);
    }

    // The text is copied out here, so the input has to stay alive until the last `take`, but not
    // beyond it.
    void take(std::string& value) {
        value = unread_.substr(0, lengths_.next());
        unread_.remove_prefix(value.size());
    }

private:
    LengthColumn lengths_;
    Bytes pushed_;
    std::string_view unread_;  // points into the input
};

// The elements of all lists share one set of columns: [5, 6] and [7] give the lengths 2 and 1 and
// the elements 5, 6, 7. The total of the lengths tells how many elements to read.
template <class T>
class Columns<std::vector<T>> {
public:
    void push(const std::vector<T>& list) {
        lengths_.push(list.size());
        for (const T& element : list) elements_.push(element);
    }

    void write(Bytes& out) const {
        lengths_.write(out);
        elements_.write(out);
    }

    bool read(Reader& reader, size_t count) {
        const std::optional<size_t> total = lengths_.read(reader, count);
        return total && elements_.read(reader, *total);
    }

    void take(std::vector<T>& list) {
        // A column of numbers holds its entries side by side, so a list is copied as one run;
        // other elements are put together one at a time.
        if constexpr (Number<T>) {
            const std::span<const T> run = elements_.take_run(lengths_.next());
            list.assign(run.begin(), run.end());
        } else {
            list.resize(lengths_.next());
            for (T& element : list) elements_.take(element);
        }
    }

private:
    static_assert(!std::is_empty_v<T>, "no input would be needed to back any number of these");

    LengthColumn lengths_;
    Columns<T> elements_;
};

// Only values that are present reach the content columns: of 5 optionals with 2 present, 5 flags
// and 2 contents are read.
template <class T>
class Columns<std::optional<T>> {
public:
    void push(const std::optional<T>& value) {
        present_.push(value.has_value());
        if (value) content_.push(*value);
    }

    void write(Bytes& out) const {
        present_.write(out);
        content_.write(out);
    }

    bool read(Reader& reader, size_t count) {
        return present_.read(reader, count) && content_.read(reader, present_.count_of(1));
    }

    void take(std::optional<T>& value) {
        bool present = false;
        present_.take(present);
        // An absent value leaves the target untouched, so it has to be empty beforehand.
        if (present) content_.take(value.emplace());
    }

private:
    IndexColumn<2> present_;
    Columns<T> content_;
};

// Each alternative has columns of its own, and the index column tells whose turn it is. They are
// looked up by type, so no type may occur twice among the alternatives.
template <class... Ts>
class Columns<std::variant<Ts...>> {
public:
    void push(const std::variant<Ts...>& value) {
        index_.push(value.index());
        std::visit([this]<class T>(const T& alternative) { this->of<T>().push(alternative); }, value);
    }

    void write(Bytes& out) const {
        index_.write(out);
        (std::get<Columns<Ts>>(alternatives_).write(out), ...);
    }

    bool read(Reader& reader, size_t count) {
        u8 index = 0;
        // `&&` runs from left to right, so the indices are known before they are counted, and
        // `index++` keeps step with `Ts`. The first failure ends the reading.
        return index_.read(reader, count) && (read_alternative<Ts>(reader, index_.count_of(index++)) && ...);
    }

    void take(std::variant<Ts...>& value) {
        size_t chosen = 0;
        index_.take(chosen);
        // Counts through the alternatives, and only the chosen one is constructed and filled.
        size_t index = 0;
        ((index++ == chosen ? of<Ts>().take(value.template emplace<Ts>()) : void()), ...);
    }

private:
    template <class T>
    Columns<T>& of() {
        return std::get<Columns<T>>(alternatives_);
    }

    /// An alternative that does not occur has no bytes, so its columns need no visit.
    template <class T>
    bool read_alternative(Reader& reader, size_t count) {
        return count == 0 || of<T>().read(reader, count);
    }

    IndexColumn<sizeof...(Ts)> index_;
    std::tuple<Columns<Ts>...> alternatives_;
};

// Stores records field by field: {1, 2} and {3, 4} give 1, 3 and then 2, 4. Every field has one
// entry for each record, so all are read with the same count.
template <Record R>
class Columns<R> {
public:
    void push(const R& record) {
        for_each_field(record, [this](auto field, const auto& member) { std::get<field.INDEX>(fields_).push(member); });
    }

    void write(Bytes& out) const {
        std::apply([&](const auto&... field) { (field.write(out), ...); }, fields_);
    }

    bool read(Reader& reader, size_t count) {
        return std::apply([&](auto&... field) { return (field.read(reader, count) && ...); }, fields_);
    }

    void take(R& record) {
        for_each_field(record, [this](auto field, auto& member) { std::get<field.INDEX>(fields_).take(member); });
    }

private:
    // Declared for `decltype` alone: it maps the references returned by `fields()` to a tuple of
    // matching columns, in field order.
    template <class... Members>
    static std::tuple<Columns<Members>...> columns_of(std::tuple<Members&...>);

    decltype(columns_of(std::declval<R&>().fields())) fields_;
};

template <class T>
Bytes encode(const T& value) {
    Columns<T> columns;
    columns.push(value);
    Bytes out;
    columns.write(out);
    return out;
}

template <class T>
std::optional<T> decode(ByteView bytes) {
    Columns<T> columns;
    Reader reader(bytes);
    std::optional<T> value;
    // Bytes left over count as failure, and this is settled before the value is built. On failure
    // the result stays empty.
    if (columns.read(reader, 1) && reader.empty()) columns.take(value.emplace());
    return value;
}

}  // namespace zav::protocol
