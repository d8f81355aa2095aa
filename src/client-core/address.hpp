#pragma once

#include <string_view>

#include "base/result.hpp"
#include "net/quic.hpp"

namespace zav::core {

/// The first address of "host:port", "1.2.3.4:port" or "[::1]:port". A host name may make the caller wait.
Result<net::Address> resolve_addr(std::string_view text);

}  // namespace zav::core
