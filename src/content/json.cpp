/*
 * Spells floats and strings in their one canonical form. Floats go through `Decimal`, which gives
 * the digits, while strings are copied in runs between the bytes that need escaping.
 */
#include "content/json.hpp"

#include <algorithm>
#include <cmath>

#include "base/hex.hpp"
#include "content/decimal.hpp"

namespace zav::content {
namespace {

/// Numbers whose first digit has a power of ten within the bounds are written without an exponent.
void append_float(std::string& out, auto value, int lowest_plain, int highest_plain) {
    // Has to come first, since `Decimal` takes finite values only.
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    const Decimal decimal(value);
    if (decimal.exponent() >= lowest_plain && decimal.exponent() <= highest_plain) {
        decimal.append_plain(out);
    } else {
        decimal.append_scientific(out);
    }
}

// As `u8`, the bytes of multi-byte UTF-8 characters are 0x80 or more, so they pass through
// unescaped.
bool needs_escape(u8 byte) {
    return byte < 0x20 || byte == '"' || byte == '\\';
}

std::string escape(u8 byte) {
    switch (byte) {
        case '"': return "\\\"";
        case '\\': return "\\\\";
        case '\b': return "\\b";
        case '\t': return "\\t";
        case '\n': return "\\n";
        case '\f': return "\\f";
        case '\r': return "\\r";
        default: return "\\u00" + to_hex({&byte, 1});
    }
}

}  // namespace

void JsonWriter::write(f32 value) {
    // 1e12 is written as 1000000000000.0, but 1e13 as 1e+13; an `f64` stays plain up to 1e15.
    append_float(out_, value, -6, 12);
}

void JsonWriter::write(f64 value) {
    append_float(out_, value, -5, 15);
}

void JsonWriter::write(std::string_view text) {
    out_ += '"';
    while (true) {
        const size_t plain = std::ranges::find_if(text, needs_escape) - text.begin();
        out_ += text.substr(0, plain);
        // Without a match `plain` is the full size, so the tail has already been appended when the
        // loop ends.
        if (plain == text.size()) break;
        out_ += escape(text[plain]);
        text.remove_prefix(plain + 1);
    }
    out_ += '"';
}

}  // namespace zav::content
