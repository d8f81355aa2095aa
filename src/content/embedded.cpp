/*
 * Turns the generated list into a constant array whose span is ready before dynamic
 * initialization.
 */
#include "content/embedded.hpp"

namespace zav::content {

using namespace std::string_view_literals;

constexpr EmbeddedFile FILES[] = {
#include "embedded_files.inc"  // written by cmake/embed_files.cmake
};

constinit const std::span<const EmbeddedFile> EMBEDDED_FILES = FILES;

}  // namespace zav::content
