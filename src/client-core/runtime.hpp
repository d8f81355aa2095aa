#pragma once

#include <functional>

namespace asio {
class io_context;
}

namespace zav::core {

/// The event loop of all sessions, on two workers. Started on first use and never torn down, so that a game can quit
/// in the middle of a session.
asio::io_context& shared_runtime();

/// Runs `body` on a thread that nobody waits for. `name` has at most 15 characters.
void start_thread(const char* name, std::function<void()> body);

}  // namespace zav::core
