#pragma once

#include "client-core/client.hpp"

namespace zav::client {

/// The embedded content, loaded by the first call. If that fails it prints one error, and is null for good.
const core::SharedContent& shared_content();

}  // namespace zav::client
