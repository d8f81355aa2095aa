#pragma once

#include <string>

#include "base/types.hpp"

namespace zav::content {

/// A finite float as the fewest decimal digits that read back to it at its own width.
class Decimal {
public:
    explicit Decimal(f32 value);
    explicit Decimal(f64 value);

    /// The power of ten of the first digit.
    int exponent() const { return exponent_; }

    /// Always with a point: 60.0, 3.4, 0.02.
    void append_plain(std::string& out) const;

    /// 1e+13, 1.5e-7.
    void append_scientific(std::string& out) const;

private:
    template <class Float>
    void assign(Float value);

    bool negative_ = false;
    std::string digits_;
    int exponent_ = 0;
};

}  // namespace zav::content
