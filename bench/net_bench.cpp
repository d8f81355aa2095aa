/*
 * Measures a network session over loopback: how long a datagram takes to reach an echoing server
 * and come back, and how much processor time the worker thread uses while nothing is sent. Each
 * benchmark sets up its own EchoSession and drives it from the main thread.
 */
#include <algorithm>
#include <ctime>

#include "goals.hpp"
#include "net/quic.hpp"
#include "net/session.hpp"
#include "protocol/hub.hpp"
#include "support/io_thread.hpp"
#include "support/quic_server.hpp"

namespace zav::bench {
namespace {

using namespace std::chrono_literals;
using protocol::Hub;

const Goals GOALS = {{"round_trip_median_us", 300}, {"idle_percent_of_a_core", 0.2}};

std::optional<protocol::ServerDatagram> echo(const protocol::ClientDatagram& datagram) {
    if (const auto* ping = std::get_if<protocol::Ping>(&datagram)) return protocol::Pong{ping->client_ms, 1};
    // Whatever is not a ping has to be a voice packet, or `std::get` throws.
    return protocol::RelayedVoice{1, 1, std::get<protocol::VoicePacket>(datagram).data};
}

// The session comes last because connecting needs the server's port and pin and the worker's io.
// It is also destroyed first.
struct EchoSession {
    test::QuicServer server{{.alpn = Hub::ALPN, .answer = echo}};
    test::IoThread worker;
    net::SessionHandle<Hub> session =
        net::connect_session<Hub>(worker.io(),
                                  {{asio::ip::address_v4::loopback(), server.port()}, server.pin(), Hub::ALPN}, {}, 15)
            .get()
            .value();
};

/// From the main thread's command to its seeing the answer.
void datagram_round_trip(benchmark::State& state) {
    EchoSession echo;
    // Other events may be drained before the echo. They are dropped and the wait goes on.
    const auto is_voice = [](const auto& event) { return std::holds_alternative<protocol::RelayedVoice>(event); };
    std::vector<double> round_trips;
    for (auto _ : state) {
        std::this_thread::sleep_for(1ms);  // every thread is asleep again, as between two ticks
        const Instant sent = Clock::now();
        echo.session.send(protocol::VoicePacket{1, Bytes(480)});  // 60 bytes, packed
        while (std::ranges::none_of(echo.session.drain(), is_voice)) std::this_thread::yield();
        round_trips.push_back(std::chrono::duration<double, std::micro>(Clock::now() - sent).count());
    }
    state.counters["round_trip_median_us"] = median(round_trips);
}
BENCHMARK(datagram_round_trip)->Iterations(1000);

void idle_session(benchmark::State& state) {
    EchoSession echo;
    const auto worker_seconds = [&] {
        timespec used{};
        // This clock counts the thread that reads it, so the reading has to happen on the worker.
        echo.worker.call([&] { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used); });
        return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) / 1e9;
    };
    // Lets the work of connecting die down, so that it is not counted as idle time.
    std::this_thread::sleep_for(500ms);
    const double before = worker_seconds();
    for (auto _ : state) std::this_thread::sleep_for(1s);
    // One iteration sleeps for one second, so their number stands for the elapsed seconds: 0.01 s
    // of work in 5 iterations is 0.2 percent.
    state.counters["idle_percent_of_a_core"] =
        100 * (worker_seconds() - before) / static_cast<double>(state.iterations());
}
BENCHMARK(idle_session)->Iterations(5);

}  // namespace
}  // namespace zav::bench
