#pragma once

// How a failed expectation shows the library's values: a record by its fields, an enumeration by its text, a variant
// of records by the record that it holds, a result by its value or its error, bytes as numbers, and the text in a
// record as it reads. Every test includes this header first (tests/CMakeLists.txt), since a printer must be declared
// before anything prints.
//
// The records live in many namespaces, and gtest would find a `PrintTo` only in the namespace of each. So these
// specialise the template through which gtest prints everything.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "base/hex.hpp"
#include "base/record.hpp"
#include "base/result.hpp"
#include "base/utf8.hpp"

namespace zav::test {

template <class T>
constexpr bool IS_RECORD_VARIANT = false;
template <Record... T>
constexpr bool IS_RECORD_VARIANT<std::variant<T...>> = true;

template <class T>
void print_enumeration(T value, std::ostream& out) {
    const auto number = static_cast<std::underlying_type_t<T>>(value);
    if constexpr (Enumeration<T>) {
        if (static_cast<size_t>(number) < ENUM_TEXTS<T>.size()) {
            out << enum_text(value);
            return;
        }
    }
    out << +number;
}

/// Text that is UTF-8 as it reads, else with gtest's escapes. gtest's own printer for text cannot be replaced.
inline void print_text(const std::string& text, std::ostream& out) {
    if (!is_valid_utf8(text)) {
        testing::internal::PrintStringTo(text, &out);
        return;
    }
    out << '"';
    for (const char letter : text) {
        if (letter == '"' || letter == '\\') {
            out << '\\' << letter;
        } else if (static_cast<u8>(letter) < 0x20 || letter == 0x7F) {
            out << "\\x" << "0123456789ABCDEF"[letter >> 4] << "0123456789ABCDEF"[letter & 0xF];
        } else {
            out << letter;
        }
    }
    out << '"';
}

/// Gives long runs of bytes only a glimpse.
inline void print_bytes(ByteView bytes, std::ostream& out) {
    constexpr size_t SHOWN = 64;
    out << (bytes.empty() ? "no bytes" : to_hex(bytes.first(std::min(bytes.size(), SHOWN))));
    if (bytes.size() > SHOWN) out << "… (" << bytes.size() << " bytes)";
}

template <class T>
void print(const T& value, std::ostream& out) {
    if constexpr (Record<T>) {
        out << T::RECORD_NAME << '{';
        for_each_field(value, [&](auto field, const auto& member) {
            out << (field.INDEX == 0 ? "" : ", ") << field.NAME << ": ";
            print(member, out);
        });
        out << '}';
    } else if constexpr (std::is_enum_v<T>) {
        print_enumeration(value, out);
    } else if constexpr (IS_RECORD_VARIANT<T>) {
        std::visit([&](const auto& alternative) { print(alternative, out); }, value);
    } else if constexpr (std::same_as<T, std::string>) {
        print_text(value, out);
    } else {
        testing::internal::UniversalPrint(value, &out);
    }
}

}  // namespace zav::test

namespace testing::internal {

template <zav::Record T>
class UniversalPrinter<T> {
public:
    static void Print(const T& value, std::ostream* out) { zav::test::print(value, *out); }
};

template <class T>
    requires std::is_enum_v<T>
class UniversalPrinter<T> {
public:
    static void Print(T value, std::ostream* out) { zav::test::print_enumeration(value, *out); }
};

template <class... T>
    requires zav::test::IS_RECORD_VARIANT<std::variant<T...>>
class UniversalPrinter<std::variant<T...>> {
public:
    static void Print(const std::variant<T...>& value, std::ostream* out) { zav::test::print(value, *out); }
};

template <class T, class Error>
class UniversalPrinter<tl::expected<T, Error>> {
public:
    static void Print(const tl::expected<T, Error>& result, std::ostream* out) {
        if (result) {
            UniversalPrint(*result, out);
        } else {
            *out << "failure(";
            UniversalPrint(result.error(), out);
            *out << ')';
        }
    }
};

template <class Error>
class UniversalPrinter<tl::unexpected<Error>> {
public:
    static void Print(const tl::unexpected<Error>& failure, std::ostream* out) {
        *out << "failure(";
        UniversalPrint(failure.value(), out);
        *out << ')';
    }
};

// A byte is a number here, never a character.
template <>
class UniversalPrinter<zav::u8> {
public:
    static void Print(zav::u8 value, std::ostream* out) { *out << +value; }
};

template <>
class UniversalPrinter<zav::i8> {
public:
    static void Print(zav::i8 value, std::ostream* out) { *out << +value; }
};

template <>
class UniversalPrinter<zav::Bytes> {
public:
    static void Print(const zav::Bytes& bytes, std::ostream* out) { zav::test::print_bytes(bytes, *out); }
};

template <size_t N>
class UniversalPrinter<std::array<zav::u8, N>> {
public:
    static void Print(const std::array<zav::u8, N>& bytes, std::ostream* out) { zav::test::print_bytes(bytes, *out); }
};

// gtest takes a span for no container, since it has no `const_iterator`.
template <class T, size_t N>
class UniversalPrinter<std::span<T, N>> {
public:
    static void Print(std::span<T, N> elements, std::ostream* out) {
        UniversalPrint(std::vector<std::remove_cv_t<T>>(elements.begin(), elements.end()), out);
    }
};

template <class Clock, class Duration>
class UniversalPrinter<std::chrono::time_point<Clock, Duration>> {
public:
    static void Print(std::chrono::time_point<Clock, Duration> time, std::ostream* out) {
        *out << std::chrono::duration_cast<std::chrono::nanoseconds>(time.time_since_epoch()).count()
             << " ns after the clock's epoch";
    }
};

}  // namespace testing::internal
