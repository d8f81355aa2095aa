#pragma once

namespace zav::engine {

/// What is being called, for error reports.
struct MethodCallContext {
    const char* class_name;
    const char* method;
};

/// The calling thread is the engine's main thread from now on.
void adopt_main_thread();

/// Throws on any other thread.
void require_main_thread();

/// Inside a `catch`: prints what was thrown.
void report_failure(const MethodCallContext& context) noexcept;

/// Every call from the engine goes through here, so that no exception reaches it. False if `body` failed, which has
/// then been reported.
bool guarded_call(const MethodCallContext& context, auto body) noexcept {
    try {
        body();
        return true;
    } catch (...) {
        report_failure(context);
        return false;
    }
}

}  // namespace zav::engine
