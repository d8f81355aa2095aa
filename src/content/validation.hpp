#pragma once

#include <string>
#include <vector>

#include "content/database.hpp"

namespace zav::content {

/// Checks the rules that span records and files. One message for each broken rule; none means the content is sound.
std::vector<std::string> validate_content(const ContentDb& db);

}  // namespace zav::content
