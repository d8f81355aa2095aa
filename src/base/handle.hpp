#pragma once

#include <memory>

namespace zav {

template <auto RELEASE>
struct Releaser {
    void operator()(auto* pointer) const { RELEASE(pointer); }
};

/// Owns an object of a C library, given the library's function for releasing it.
template <class T, auto RELEASE>
using Handle = std::unique_ptr<T, Releaser<RELEASE>>;

}  // namespace zav
