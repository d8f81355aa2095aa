/*
 * Remembers the main thread and turns a caught exception into an entry in the engine's error
 * output.
 */
#include "engine/call_guard.hpp"

#include <fmt/format.h>

#include <thread>

#include "engine/api.hpp"

namespace zav::engine {
namespace {

std::thread::id main_thread;

/// Allocates nothing, since the failure may be that memory has run out.
void print_failure(const MethodCallContext& context, const char* reason) {
    // At most 1023 characters are written, so the zeroed last byte ends the text even when a long
    // reason is cut off.
    char text[1024] = {};
    fmt::format_to_n(text, sizeof text - 1, "Call failed: {}::{}()\n{}", context.class_name, context.method, reason);
    print_error(text);
}

}  // namespace

void adopt_main_thread() {
    main_thread = std::this_thread::get_id();
}

void require_main_thread() {
    if (std::this_thread::get_id() != main_thread) {
        throw std::runtime_error("called from a thread other than the engine's main thread");
    }
}

void report_failure(const MethodCallContext& context) noexcept {
    try {
        // Rethrows the exception being handled to find its type; outside a `catch` this would end
        // the program.
        throw;
    } catch (const std::exception& error) {
        print_failure(context, error.what());
    } catch (...) {
        print_failure(context, "an unknown exception");
    }
}

}  // namespace zav::engine
