/*
 * Turns TOML values into C++ ones and words the errors for those that do not fit. The record, enum
 * and container templates in the header call down to the scalar `read_value` overloads and to the
 * `match_` functions, which give back positions in a list of names. Refusals go through `refuse`,
 * which throws a `ReadError` with the message and the place of the fault. `read_toml` catches it
 * and adds the excerpt, so nothing here needs the file's text.
 */
#include "content/reader.hpp"

#include <fmt/format.h>

#include <cmath>

#include "base/utf8.hpp"
#include "content/decimal.hpp"

namespace zav::content {
namespace {

// Callers such as `match_name` have no return after it, so it must never come back.
template <class... Args>
[[noreturn]] void refuse(Place place, fmt::format_string<Args...> message, Args&&... args) {
    throw ReadError{fmt::format(message, std::forward<Args>(args)...), place};
}

std::string describe_float(f64 value) {
    // `Decimal` needs a finite value, so NaN and the infinities are dealt with first.
    if (std::isnan(value)) return "NaN";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string text;
    // The plain form keeps the point, so 60.0 is not mistaken for an integer in the message.
    Decimal(value).append_plain(text);
    return text;
}

std::string describe_character(char32_t character) {
    switch (character) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\0': return "\\0";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\r': return "\\r";
        default:
            const bool control = character < 0x20 || (character >= 0x7F && character <= 0x9F);
            return control ? fmt::format("\\u{{{:x}}}", u32{character}) : encode_utf8(character);
    }
}

std::string describe_string(std::string_view text) {
    std::string escaped;
    for (const char32_t character : decode_utf8(text)) escaped += describe_character(character);
    return escaped;
}

std::string describe(TomlValue value) {
    switch (value.kind()) {
        case TomlKind::String: return fmt::format("string \"{}\"", describe_string(value.string()));
        case TomlKind::Integer: return fmt::format("integer `{}`", value.integer());
        case TomlKind::Float: return fmt::format("floating point `{}`", describe_float(value.number()));
        case TomlKind::Boolean: return fmt::format("boolean `{}`", value.boolean());
        case TomlKind::Array: return "sequence";
        // Covers tables and also date-times, which `entries` presents as a table with one entry.
        default: return "map";
    }
}

[[noreturn]] void refuse_value(TomlValue value, std::string_view expected) {
    refuse(value.place(), "invalid value: {}, expected {}", describe(value), expected);
}

// Gives the position of `name`, which callers use as a field index or as an enumerator's value.
size_t match_name(std::string_view what, std::string_view name, Place place, Names names) {
    const auto match = std::ranges::find(names, name);
    if (match != names.end()) return match - names.begin();
    // Two names read "`a` or `b`", three read "one of `a`, `b`, `c`". The outer backticks come
    // from the format string, the inner ones from the separator.
    const bool many = names.size() > 2;
    refuse(place, "unknown {} `{}`, expected {}`{}`", what, name, many ? "one of " : "",
           fmt::join(names, many ? "`, `" : "` or `"));
}

/// The value under a variant's name in the table form, which has nothing to carry.
void require_empty(TomlValue value) {
    if (value.kind() == TomlKind::Table) {
        if (!value.entries().empty()) refuse(value.place(), "expected empty table");
    } else if (value.kind() == TomlKind::Array) {
        if (!value.elements().empty()) refuse(value.place(), "expected empty array");
    } else {
        // A date-time ends up here too, as its kind is not `Table`.
        refuse(value.place(), "expected table, found {}", enum_text(value.kind()));
    }
}

template <class Integer>
Integer read_integer(TomlValue value, std::string_view expected) {
    // A wrong kind is a type error, a number out of range a value error: 300 for a `u8` gives
    // "invalid value: integer `300`, expected u8".
    if (value.kind() != TomlKind::Integer) refuse_type(value, expected);
    if (!std::in_range<Integer>(value.integer())) refuse_value(value, expected);
    return static_cast<Integer>(value.integer());
}

template <class Float>
Float read_float(TomlValue value, std::string_view expected) {
    // Lets a file say 2 where 2.0 is meant; the reverse, 2.0 for an integer field, is refused by
    // `read_integer`.
    if (value.kind() == TomlKind::Integer) return static_cast<Float>(value.integer());
    if (value.kind() != TomlKind::Float) refuse_type(value, expected);
    return static_cast<Float>(value.number());
}

}  // namespace

void refuse_type(TomlValue value, std::string_view expected) {
    refuse(value.place(), "invalid type: {}, expected {}", describe(value), expected);
}

void refuse_record_type(TomlValue value, std::string_view record) {
    refuse_type(value, fmt::format("struct {}", record));
}

// `missing` is the index of the first absent element, and so also the number of those given: a
// pair with one element gives "invalid length 1".
void refuse_length(TomlValue value, size_t missing, std::string_view expected) {
    refuse(value.place(), "invalid length {}, expected {}", missing, expected);
}

void refuse_record_length(TomlValue value, size_t missing, std::string_view record, size_t field_count) {
    refuse_length(value, missing,
                  fmt::format("struct {} with {} element{}", record, field_count, field_count == 1 ? "" : "s"));
}

void refuse_missing_field(TomlValue value, std::string_view field) {
    // An absent field has no place of its own, so the error points at the value that lacks it.
    refuse(value.place(), "missing field `{}`", field);
}

size_t match_record_field(const TomlEntry& entry, Names fields) {
    // Passes the key's place, so that the marks stand under the unknown name and not under its
    // value.
    return match_name("field", entry.key, entry.key_place, fields);
}

// Accepts "relic" and the table form { relic = {} } alike. The header casts the result to the
// enum, so `variants` must follow the order of the enumerators.
size_t match_enum_variant(TomlValue value, Names variants) {
    if (value.kind() == TomlKind::String) return match_name("variant", value.string(), value.place(), variants);
    if (value.kind() != TomlKind::Table) refuse(value.place(), "wanted string or table");

    const std::vector<TomlEntry> entries = value.entries();
    if (entries.empty()) refuse(value.place(), "wanted exactly 1 element, found 0 elements");
    if (entries.size() > 1) refuse(value.place(), "wanted exactly 1 element, more than 1 element");
    // The name is checked before its value, so an unknown variant is the fault reported when both
    // are bad.
    const size_t variant = match_name("variant", entries[0].key, entries[0].key_place, variants);
    require_empty(entries[0].value);
    return variant;
}

void read_value(TomlValue value, bool& out) {
    if (value.kind() != TomlKind::Boolean) refuse_type(value, "a boolean");
    out = value.boolean();
}

void read_value(TomlValue value, u8& out) {
    out = read_integer<u8>(value, "u8");
}

void read_value(TomlValue value, u32& out) {
    out = read_integer<u32>(value, "u32");
}

void read_value(TomlValue value, i32& out) {
    out = read_integer<i32>(value, "i32");
}

void read_value(TomlValue value, f32& out) {
    out = read_float<f32>(value, "f32");
}

void read_value(TomlValue value, f64& out) {
    out = read_float<f64>(value, "f64");
}

void read_value(TomlValue value, char32_t& out) {
    if (value.kind() != TomlKind::String) refuse_type(value, "a character");
    // Counts decoded characters, not bytes: "ş" passes although it takes two bytes, while an empty
    // string is refused.
    const std::u32string characters = decode_utf8(value.string());
    if (characters.size() != 1) refuse_value(value, "a character");
    out = characters.front();
}

void read_value(TomlValue value, std::string& out) {
    if (value.kind() != TomlKind::String) refuse_type(value, "a string");
    out = value.string();
}

}  // namespace zav::content
