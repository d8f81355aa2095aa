#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/record.hpp"
#include "base/result.hpp"

namespace zav::content {

/// Where a key or value stands in its file. Lines and columns count from 1, columns in characters.
struct Place {
    size_t line = 1;
    size_t column = 1;
    size_t width = 1;
};

/// Thrown by whoever reads a document's values; `read_toml` catches it.
struct ReadError {
    std::string message;
    Place place;
};

enum class TomlKind { String, Integer, Float, Boolean, DateTime, Array, Table };

constexpr auto enum_texts(TomlKind) {
    return texts("string", "integer", "float", "boolean", "datetime", "array", "table");
}

struct TomlEntry;

/// One value of a parsed document, valid during `read_toml`. Each accessor requires its kind.
class TomlValue {
public:
    explicit TomlValue(const void* node, bool as_text = false) : node_(node), as_text_(as_text) {}

    TomlKind kind() const;
    Place place() const;

    std::string string() const;
    i64 integer() const;
    f64 number() const;
    bool boolean() const;
    std::vector<TomlValue> elements() const;

    /// A date-time counts as a table too, of one entry: a reserved key and the date-time's text.
    bool has_entries() const { return kind() == TomlKind::Table || kind() == TomlKind::DateTime; }

    /// In byte order of the keys, whatever their order in the file.
    std::vector<TomlEntry> entries() const;

private:
    const void* node_;  // the TOML library's, which only toml.cpp knows
    bool as_text_;      // a date-time that presents itself as a string
};

struct TomlEntry {
    std::string_view key;
    Place key_place;
    TomlValue value;
};

/// Parses `text` as TOML 1.1 and hands its root table to `read`. A syntax error or a `ReadError` comes back as its
/// position, the line it is about and its message.
Result<void> read_toml(std::string_view text, const std::function<void(TomlValue root)>& read);

}  // namespace zav::content
