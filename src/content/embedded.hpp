#pragma once

#include <span>
#include <string_view>

namespace zav::content {

struct EmbeddedFile {
    std::string_view name;
    std::string_view text;
};

/// The files of data/, compiled in.
extern const std::span<const EmbeddedFile> EMBEDDED_FILES;

/// The text of the embedded file with exactly this name; empty if there is none.
inline std::string_view embedded_file(std::string_view name) {
    for (const EmbeddedFile& file : EMBEDDED_FILES) {
        if (file.name == name) return file.text;
    }
    return {};
}

}  // namespace zav::content
