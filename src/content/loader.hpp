#pragma once

#include <functional>
#include <string>
#include <variant>
#include <vector>

#include "base/result.hpp"
#include "content/database.hpp"

namespace zav::content {

struct ContentError {
    /// A file is not TOML, or not the record it should be.
    struct Parse {
        std::string file;
        std::string error;
    };

    /// The records break rules that span them.
    struct Validation {
        std::vector<std::string> messages;
    };

    std::variant<Parse, Validation> cause;

    std::string display() const;
};

/// Gives a file's text for its name. The text has to stay valid until `load_content` returns.
using ContentSource = std::function<std::string_view(std::string_view name)>;

/// Reads the nine files, stopping at the first bad one, and validates the whole.
Result<ContentDb, ContentError> load_content(const ContentSource& source);

}  // namespace zav::content
