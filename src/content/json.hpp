#pragma once

#include <concepts>
#include <ranges>
#include <string>

#include "base/utf8.hpp"
#include "content/records.hpp"

namespace zav::content {

/// Writes canonical JSON: no white space, fields in their listed order, one spelling for every string and number.
/// The servers hash the same text, so every byte counts.
class JsonWriter {
public:
    void write(bool value) { out_ += value ? "true" : "false"; }
    void write(char32_t character) { write(encode_utf8(character)); }
    void write(std::integral auto value) { out_ += std::to_string(value); }
    void write(f32 value);
    void write(f64 value);
    void write(std::string_view text);
    void write(const std::string& text) { write(std::string_view(text)); }
    void write(Enumeration auto value) { write(enum_text(value)); }

    template <class T>
    void write(const std::optional<T>& value) {
        if (value) {
            write(*value);
        } else {
            out_ += "null";
        }
    }

    void write(const std::ranges::contiguous_range auto& list) {
        out_ += '[';
        for (const auto& element : list) {
            separate();
            write(element);
        }
        out_ += ']';
    }

    template <class T>
    void write(const IdMap<T>& map) {
        out_ += '{';
        for (const auto& [id, value] : map) write_member(id, value);
        out_ += '}';
    }

    void write(const Record auto& record) {
        out_ += '{';
        for_each_field(record, [this](auto field, const auto& value) { this->write_member(field.NAME, value); });
        out_ += '}';
    }

    std::string text() && { return std::move(out_); }

private:
    void write_member(std::string_view key, const auto& value) {
        separate();
        write(key);
        out_ += ':';
        write(value);
    }

    /// A comma, unless the list or object has just been opened.
    void separate() {
        if (out_.back() != '[' && out_.back() != '{') out_ += ',';
    }

    std::string out_;
};

std::string canonical_json(const auto& value) {
    JsonWriter writer;
    writer.write(value);
    return std::move(writer).text();
}

}  // namespace zav::content
