#pragma once

#include <source_location>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/time.hpp"

namespace zav::test {

using namespace std::chrono_literals;

/// Asks until `condition` holds. The limit is far beyond what a loaded machine needs: it ends a hang, and measures
/// nothing.
void wait_until(auto condition, std::source_location caller = std::source_location::current()) {
    const Instant deadline = Clock::now() + 90s;
    while (!condition()) {
        if (Clock::now() > deadline) {
            throw std::runtime_error(std::string("gave up waiting at ") + caller.file_name() + ":" +
                                     std::to_string(caller.line()));
        }
        std::this_thread::sleep_for(500us);
    }
}

}  // namespace zav::test
