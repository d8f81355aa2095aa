#pragma once

#include <bitset>
#include <span>
#include <utility>

#include "content/records.hpp"
#include "content/toml.hpp"

// The strict reader: one `read_value` for each type of field. The first fault throws a `ReadError`.

namespace zav::content {

using Names = std::span<const std::string_view>;

[[noreturn]] void refuse_type(TomlValue value, std::string_view expected);
[[noreturn]] void refuse_record_type(TomlValue value, std::string_view record);
[[noreturn]] void refuse_record_length(TomlValue value, size_t missing, std::string_view record, size_t field_count);
[[noreturn]] void refuse_length(TomlValue value, size_t missing, std::string_view expected);
[[noreturn]] void refuse_missing_field(TomlValue value, std::string_view field);

/// The position of the entry's key among `fields`.
size_t match_record_field(const TomlEntry& entry, Names fields);

/// The position among `variants` of the one that `value` names: as a string, or as the one key of a table.
size_t match_enum_variant(TomlValue value, Names variants);

void read_value(TomlValue value, bool& out);
void read_value(TomlValue value, u8& out);
void read_value(TomlValue value, u32& out);
void read_value(TomlValue value, i32& out);
void read_value(TomlValue value, f32& out);
void read_value(TomlValue value, f64& out);
void read_value(TomlValue value, char32_t& out);
void read_value(TomlValue value, std::string& out);

template <Enumeration E>
void read_value(TomlValue value, E& out) {
    out = static_cast<E>(match_enum_variant(value, ENUM_TEXTS<E>));
}

template <class T>
void read_value(TomlValue value, std::optional<T>& out) {
    read_value(value, out.emplace());
}

/// Elements after the second are ignored.
template <class T>
void read_value(TomlValue value, Pair<T>& out) {
    constexpr std::string_view EXPECTED = "an array of length 2";
    if (value.kind() != TomlKind::Array) refuse_type(value, EXPECTED);
    const std::vector<TomlValue> elements = value.elements();
    for (size_t i = 0; i < out.size(); ++i) {
        if (i == elements.size()) refuse_length(value, i, EXPECTED);
        read_value(elements[i], out[i]);
    }
}

template <class T>
void read_value(TomlValue value, std::vector<T>& out) {
    if (value.kind() != TomlKind::Array) refuse_type(value, "a sequence");
    for (const TomlValue element : value.elements()) read_value(element, out.emplace_back());
}

template <class T>
void read_value(TomlValue value, IdMap<T>& out) {
    if (!value.has_entries()) refuse_type(value, "a map");
    for (const TomlEntry& entry : value.entries()) read_value(entry.value, out[std::string(entry.key)]);
}

template <Record R, class T>
bool is_required(std::string_view field, const T&) {
    if constexpr (requires { R::DEFAULTED; }) {
        return std::ranges::find(R::DEFAULTED, field) == R::DEFAULTED.end();
    } else {
        return true;
    }
}

template <Record R, class T>
bool is_required(std::string_view, const std::optional<T>&) {
    return false;
}

/// Faults in the keys that are there come first, in key order; then the first field that is missing.
template <Record R>
void read_table_form(TomlValue table, R& record) {
    std::bitset<R::FIELD_NAMES.size()> given;
    for (const TomlEntry& entry : table.entries()) {
        const size_t index = match_record_field(entry, R::FIELD_NAMES);
        given.set(index);
        for_each_field(record, [&](auto field, auto& member) {
            if (field.INDEX == index) read_value(entry.value, member);
        });
    }
    for_each_field(record, [&](auto field, auto& member) {
        if (!given[field.INDEX] && is_required<R>(field.NAME, member)) refuse_missing_field(table, field.NAME);
    });
}

/// The fields' values in their listed order; any further elements are ignored.
template <Record R>
void read_array_form(TomlValue array, R& record) {
    const std::vector<TomlValue> elements = array.elements();
    for_each_field(record, [&](auto field, auto& member) {
        if (field.INDEX < elements.size()) {
            read_value(elements[field.INDEX], member);
        } else if (is_required<R>(field.NAME, member)) {
            refuse_record_length(array, field.INDEX, R::RECORD_NAME, R::FIELD_NAMES.size());
        }
    });
}

template <Record R>
void read_value(TomlValue value, R& record) {
    if (value.has_entries()) {
        read_table_form(value, record);
    } else if (value.kind() == TomlKind::Array) {
        read_array_form(value, record);
    } else {
        refuse_record_type(value, R::RECORD_NAME);
    }
}

/// Reads a whole file as one record.
template <Record R>
Result<R> read_record(std::string_view text) {
    R record;
    const Result<void> outcome = read_toml(text, [&](TomlValue root) { read_value(root, record); });
    if (!outcome) return failure(outcome.error());
    return record;
}

}  // namespace zav::content
