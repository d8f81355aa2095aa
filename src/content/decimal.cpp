/*
 * Splits a finite float into sign, shortest round-trip digits and power of ten, then spells these
 * out with or without an exponent. The constructors fill the fields through `assign`, and the
 * append methods only read them.
 */
#include "content/decimal.hpp"

#include <charconv>
#include <cmath>

namespace zav::content {

template <class Float>
void Decimal::assign(Float value) {
    char text[32];  // d.ddde+dd
    const char* end = std::to_chars(text, std::end(text), std::abs(value), std::chars_format::scientific).ptr;
    const char* next = text;
    // Only the 'e' of scientific text ends this loop, and "inf" and "nan" have none, so the value
    // must be finite.
    for (; *next != 'e'; ++next) {
        if (*next != '.') digits_ += *next;
    }
    // `from_chars` refuses a plus sign, so the sign is skipped here and applied below.
    std::from_chars(next + 2, end, exponent_);
    if (next[1] == '-') exponent_ = -exponent_;
    negative_ = std::signbit(value);
}

Decimal::Decimal(f32 value) {
    assign(value);
}

Decimal::Decimal(f64 value) {
    assign(value);
}

void Decimal::append_plain(std::string& out) const {
    if (negative_) out += '-';
    if (exponent_ < 0) {
        // 0.02 has digits "2" and exponent -2, so one zero goes in between.
        out.append("0.").append(-exponent_ - 1, '0').append(digits_);
        return;
    }
    const size_t whole_digits = exponent_ + 1;
    if (digits_.size() > whole_digits) {
        out.append(digits_, 0, whole_digits).append(".").append(digits_, whole_digits);
    } else {
        // 60 has digits "6" and exponent 1: two whole digits, so one zero is added before ".0".
        out.append(digits_).append(whole_digits - digits_.size(), '0').append(".0");
    }
}

void Decimal::append_scientific(std::string& out) const {
    if (negative_) out += '-';
    out += digits_.front();
    if (digits_.size() > 1) out.append(".").append(digits_, 1);
    out.append(exponent_ < 0 ? "e-" : "e+").append(std::to_string(std::abs(exponent_)));
}

}  // namespace zav::content
