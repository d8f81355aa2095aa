// Linked in place of the embedded files, for a library whose content fails to load.

#include "content/embedded.hpp"

constinit const std::span<const zav::content::EmbeddedFile> zav::content::EMBEDDED_FILES;
