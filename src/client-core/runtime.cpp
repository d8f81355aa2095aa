#include "client-core/runtime.hpp"

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <pthread.h>

#include <csignal>
#include <thread>

/// The linker sends every registration of a static object's destructor here, where it is forgotten. Our threads run
/// until the process is gone, and use such objects to the last: Asio's error categories, for one.
extern "C" int __wrap___cxa_atexit(void (*)(void*), void*, void*) {
    return 0;
}

namespace zav::core {
namespace {

constexpr int WORKER_COUNT = 2;

/// The engine does not ignore SIGPIPE, and that is its business; but a peer's hanging up must not end the game.
void block_broken_pipe_signal() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}

/// Tasks report their own failures. This is for one that fails even at that: there is nobody left to tell.
void run_contained(const std::function<void()>& body) {
    try {
        body();
    } catch (const std::exception&) {
    }
}

struct Runtime {
    asio::io_context io{WORKER_COUNT};
    asio::executor_work_guard<asio::io_context::executor_type> never_out_of_work{io.get_executor()};
};

Runtime* start_runtime() {
    auto* runtime = new Runtime;
    for (int i = 0; i < WORKER_COUNT; ++i) {
        start_thread("zavrelin-net", [runtime] {
            while (true) run_contained([runtime] { runtime->io.run(); });
        });
    }
    return runtime;
}

}  // namespace

asio::io_context& shared_runtime() {
    static Runtime* const runtime = start_runtime();
    return runtime->io;
}

void start_thread(const char* name, std::function<void()> body) {
    std::thread thread([body = std::move(body)] {
        block_broken_pipe_signal();
        run_contained(body);
    });
    pthread_setname_np(thread.native_handle(), name);
    thread.detach();
}

}  // namespace zav::core
