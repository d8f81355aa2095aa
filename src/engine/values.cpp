#include "engine/values.hpp"

#include "base/utf8.hpp"

namespace zav::engine {

String::String(std::string_view utf8)
    : Opaque([utf8](void* raw) {
          // The engine takes a null pointer for an error, even with no length.
          api.string_new_with_utf8_chars_and_len2(raw, utf8.empty() ? "" : utf8.data(), std::ssize(utf8));
      }) {}

std::string to_utf8(const void* string) {
    std::string text(api.string_to_utf8_chars(string, nullptr, 0), '\0');
    api.string_to_utf8_chars(string, text.data(), std::ssize(text));
    if (is_valid_utf8(text)) return text;

    // A String can hold what is no character, such as a lone surrogate, and the engine encodes it all the same.
    std::string repaired;
    for (const char32_t character : decode_utf8(text)) repaired += encode_utf8(character);
    return repaired;
}

size_t size_of(Type type, const void* array) {
    i64 size = 0;
    api.of(type).size(const_cast<void*>(array), nullptr, &size, 0);
    return size;
}

void resize(Type type, void* array, size_t size) {
    const auto count = static_cast<i64>(size);
    const void* arguments[] = {&count};
    i64 error = 0;
    api.of(type).resize(array, arguments, &error, 1);
    if (error != 0) throw std::bad_alloc();
}

Vector2iArray::Vector2iArray(std::span<const Vector2i> items) {
    const StringName no_class("");
    const Variant no_script;
    api.array_set_typed(this, Type::Vector2i, &no_class, &no_script);
    fill(items, std::identity());
}

std::optional<Color> parse_html_color(std::string_view text) {
    const String string(text);
    const void* arguments[] = {&string};
    Bool8 valid = false;
    api.color_html_is_valid(nullptr, arguments, &valid, 1);
    if (!valid) return std::nullopt;
    Color color;
    api.color_html(nullptr, arguments, &color, 1);
    return color;
}

}  // namespace zav::engine
