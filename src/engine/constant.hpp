#pragma once

#include <string_view>

namespace zav::engine {

/// A text that never changes, such as a dictionary key. It is made into an engine String once, not on every use,
/// which saves about a third of the cost of a list of entities.
class Constant {
public:
    consteval Constant(const char* literal) : text_(literal) {}

    /// `text` has to stay where it is for as long as the library is loaded: it is recognised by its address.
    static constexpr Constant from_static(std::string_view text) { return Constant(text); }

    /// The live Variant that holds the text. Main thread only.
    const void* variant() const;

    /// No engine value may outlive the last deinitialisation.
    static void release_all();

private:
    constexpr explicit Constant(std::string_view text) : text_(text) {}

    std::string_view text_;
};

}  // namespace zav::engine
