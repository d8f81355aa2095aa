#pragma once

#include <asio/executor_work_guard.hpp>
#include <asio/io_context.hpp>
#include <asio/post.hpp>

#include <future>
#include <thread>

namespace zav::test {

/// An event loop on a thread of its own. Its owner calls `stop` before it destroys what the handlers use.
class IoThread {
public:
    ~IoThread() { stop(); }

    asio::io_context& io() { return io_; }

    /// Runs `action` on the loop and waits for its result.
    auto call(auto action) {
        std::packaged_task<decltype(action())()> task(std::move(action));
        auto result = task.get_future();
        asio::post(io_, std::move(task));
        return result.get();
    }

    void stop() {
        io_.stop();
        if (thread_.joinable()) thread_.join();
    }

private:
    asio::io_context io_;
    asio::executor_work_guard<asio::io_context::executor_type> keep_running_{io_.get_executor()};
    std::thread thread_{[this] { io_.run(); }};
};

}  // namespace zav::test
