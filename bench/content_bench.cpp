/*
 * Times loading the shipped content and hashing it, each judged as a multiple of the time that
 * merely parsing the embedded TOML files takes.
 */
#include "content/embedded.hpp"
#include "content/toml.hpp"
#include "goals.hpp"
#include "support/world.hpp"

namespace zav::bench {
namespace {

// If parsing takes 400 µs, loading may take 600 µs and hashing 100 µs.
const Goals GOALS = {{"content_load", 1.5, "toml_parse_alone"}, {"content_hash", 0.25, "toml_parse_alone"}};

void toml_parse_alone(benchmark::State& state) {
    for (auto _ : state) {
        for (const content::EmbeddedFile& file : content::EMBEDDED_FILES) {
            // The callback does nothing, which leaves the parser's own work.
            benchmark::DoNotOptimize(content::read_toml(file.text, [](content::TomlValue) {}));
        }
    }
}
BENCHMARK(toml_parse_alone);

void content_load(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(test::load_shipped_content());
}
BENCHMARK(content_load);

void content_hash(benchmark::State& state) {
    // Loaded once, outside the timed loop.
    const content::ContentDb db = test::load_shipped_content();
    for (auto _ : state) benchmark::DoNotOptimize(content::content_hash(db));
}
BENCHMARK(content_hash);

}  // namespace
}  // namespace zav::bench
