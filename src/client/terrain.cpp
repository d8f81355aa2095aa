/*
 * Builds a chunk's mesh from its height samples, in plain arrays that the caller has sized.
 * `build_chunk_mesh` first writes the grid's vertices, then its triangles, and last the skirts,
 * which copy finished edge vertices and continue the index list where the grid stopped. Colours
 * come from a biome's three-colour ramp, changed by slope and by low ground. The `MeshGrid` passed
 * along decides how many samples are skipped, and the vertex order must agree with its `index`.
 */
#include "client/terrain.hpp"

#include "base/find.hpp"
#include "base/hex.hpp"
#include "base/numeric.hpp"

namespace zav::client {
namespace {

using engine::Color;
using engine::Vector3;
using worldgen::HEIGHT_SAMPLES;

constexpr i32 LAST_SAMPLE = HEIGHT_SAMPLES - 1;
constexpr f32 UV_PER_METRE = 0.125F;
constexpr f32 SKIRT_DEPTH = 2;
constexpr f32 SLOPE_GAIN = 4;
constexpr f32 MAX_SLOPE_WEIGHT = 0.7F;
constexpr f32 LOW_GROUND_HEIGHT = 0.3F;
constexpr f32 LOW_GROUND_WEIGHT = 0.7F;
constexpr Color LOW_GROUND_COLOR{0.12F, 0.15F, 0.16F};
constexpr Color UNKNOWN_BIOME_COLOR{0.35F, 0.35F, 0.35F};

/// A biome's colours by height.
struct Ramp {
    Color low = UNKNOWN_BIOME_COLOR;
    Color middle = UNKNOWN_BIOME_COLOR;
    Color high = UNKNOWN_BIOME_COLOR;
    f32 base = 0;
    f32 amplitude = 10;
};

// A null biome gives the grey ramp. `at` throws if the palette has fewer than three colours. An
// amplitude of at least 1 keeps the division in `shade` away from zero on flat biomes.
Ramp ramp_of(const content::BiomeDef* biome) {
    if (!biome) return {};
    const auto color = [&](size_t index) { return parse_palette_color(biome->palette.at(index)); };
    return {color(0), color(1), color(2), biome->base_height_m, std::fmax(biome->height_amp_m, 1.0F)};
}

Color blend(Color from, Color to, f32 weight) {
    return {mix(from.r, to.r, weight), mix(from.g, to.g, weight), mix(from.b, to.b, weight)};
}

Color shade(const Ramp& ramp, f32 height, f32 normal_y) {
    // The base height lands on the middle colour, and one amplitude above or below it on an end.
    // With base 0 and amplitude 10, a height of 5 gives t = 0.75, halfway from middle to high.
    const f32 t = limit((height - ramp.base) / ramp.amplitude * 0.5F + 0.5F, 0.0F, 1.0F);
    const Color by_height =
        t < 0.5F ? blend(ramp.low, ramp.middle, 2 * t) : blend(ramp.middle, ramp.high, (t - 0.5F) * 2);
    // Steep ground drifts towards the low colour: a `normal_y` of 0.9 gives a weight of 0.4, and
    // from 0.825 down the weight stays at its cap of 0.7.
    const Color by_slope = blend(by_height, ramp.low, limit((1 - normal_y) * SLOPE_GAIN, 0.0F, MAX_SLOPE_WEIGHT));
    return height < LOW_GROUND_HEIGHT ? blend(by_slope, LOW_GROUND_COLOR, LOW_GROUND_WEIGHT) : by_slope;
}

/// A chunk's heights in metres, inside a border that repeats the edge, so that every sample has four neighbours.
class HeightField {
public:
    // Needs `HEIGHT_SAMPLES` squared samples, row after row. Clamping z makes the two outer rows
    // copies of the first and last real ones, and the ends of a row are filled the same way.
    explicit HeightField(std::span<const u16> samples) {
        for (i32 z = -1; z <= LAST_SAMPLE + 1; ++z) {
            auto& row = rows_[z + 1];
            const auto source = samples.subspan(std::clamp(z, 0, LAST_SAMPLE) * HEIGHT_SAMPLES, HEIGHT_SAMPLES);
            std::ranges::transform(source, row.begin() + 1, worldgen::height_in_metres);
            row.front() = row[1];
            row.back() = row[HEIGHT_SAMPLES];
        }
    }

    // Takes -1 to `HEIGHT_SAMPLES` on both axes; the added 1 skips the border.
    f32 at(i32 x, i32 z) const { return rows_[z + 1][x + 1]; }

    /// From the nearest samples at every level, so that the shading does not pop when the level changes.
    Vector3 normal_at(i32 x, i32 z) const {
        // Half the difference between two neighbours, which lie 2 metres apart, is the slope. It
        // is negated because a normal leans away from rising ground.
        const f32 nx = (at(x + 1, z) - at(x - 1, z)) * -0.5F;
        const f32 nz = (at(x, z + 1) - at(x, z - 1)) * -0.5F;
        const f32 length = std::sqrt(nx * nx + 1 + nz * nz);
        return {nx / length, 1 / length, nz / length};
    }

private:
    std::array<std::array<f32, HEIGHT_SAMPLES + 2>, HEIGHT_SAMPLES + 2> rows_;
};

void write_vertices(const HeightField& field, MeshGrid grid, Ramp ramp, sim::GroundPoint corner, MeshArrays out) {
    size_t vertex = 0;
    for (i32 z = 0; z <= LAST_SAMPLE; z += grid.step) {
        for (i32 x = 0; x <= LAST_SAMPLE; x += grid.step, ++vertex) {
            const Vector3 position{static_cast<f32>(x) + corner.x, field.at(x, z), static_cast<f32>(z) + corner.z};
            out.positions[vertex] = position;
            out.normals[vertex] = field.normal_at(x, z);
            // World coordinates let the texture run on across chunk borders; it advances by 1
            // every 8 metres.
            out.uvs[vertex] = {position.x * UV_PER_METRE, position.z * UV_PER_METRE};
        }
    }
    // In a loop of its own, so that it does not wait for each normal's root and divisions.
    for (size_t i = 0; i < vertex; ++i) out.colors[i] = shade(ramp, out.positions[i].y, out.normals[i].y);
}

/// Returns where the next triangle goes.
i32* write_quad(i32* next, i32 a, i32 b, i32 c, i32 d) {
    // Two triangles that share the diagonal from b to c, so the corners must come as a, b in one
    // row and c, d in the next.
    for (const i32 vertex : {a, b, c, b, d, c}) *next++ = vertex;
    return next;
}

i32* write_grid_triangles(MeshGrid grid, i32* next) {
    for (i32 z = 0; z < grid.cells; ++z) {
        for (i32 x = 0; x < grid.cells; ++x) {
            next = write_quad(next, grid.index(x, z), grid.index(x + 1, z), grid.index(x, z + 1),
                              grid.index(x + 1, z + 1));
        }
    }
    return next;
}

void write_skirts(MeshGrid grid, const MeshArrays& out, i32* next) {
    struct Edge {
        i32 first;   // vertex
        i32 stride;  // to the next one
    };
    const i32 n = grid.cells;
    const i32 row = n + 1;
    // Skirt vertices follow the grid's. With 2 cells a side the grid uses 0 to 8, the skirts begin
    // at 9, and the edges start at 0, 2, 8 and 6. Each corner gets two skirt vertices, one for
    // each edge that meets there.
    i32 bottom = row * row;
    for (const Edge edge : {Edge{0, 1}, {grid.index(n, 0), row}, {grid.index(n, n), -1}, {grid.index(0, n), -row}}) {
        for (i32 k = 0, top = edge.first; k <= n; ++k, top += edge.stride, ++bottom) {
            out.positions[bottom] = {out.positions[top].x, out.positions[top].y - SKIRT_DEPTH, out.positions[top].z};
            out.normals[bottom] = out.normals[top];
            out.uvs[bottom] = out.uvs[top];
            out.colors[bottom] = out.colors[top];
            // The last vertex of an edge has no next one, so an edge of n + 1 vertices makes n
            // panels.
            if (k == n) continue;
            // Both windings, so that it shows from either side.
            const i32 next_top = top + edge.stride;
            for (const i32 vertex : {top, bottom, next_top, next_top, bottom, bottom + 1}) *next++ = vertex;
            next = write_quad(next, top, next_top, bottom, bottom + 1);
        }
    }
}

}  // namespace

Color parse_palette_color(std::string_view text) {
    static constexpr u8 MIDDLE_GREY = 128;
    while (text.starts_with('#')) text.remove_prefix(1);
    const auto component = [text](size_t start) {
        // Text too short for a component leaves no digits, and so yields the grey fallback.
        std::string_view digits = text.size() >= start + 2 ? text.substr(start, 2) : "";
        if (digits.starts_with('+')) digits.remove_prefix(1);
        return static_cast<f32>(parse_hex_byte(digits).value_or(MIDDLE_GREY)) / 255;
    };
    return {component(0), component(2), component(4)};
}

void build_chunk_mesh(const worldgen::ChunkData& chunk, MeshGrid grid, const content::ContentDb& content,
                      sim::GroundPoint corner, const MeshArrays& out) {
    write_vertices(HeightField(chunk.heights), grid, ramp_of(find(content.biomes, chunk.biome)), corner, out);
    // The grid's triangles are written while this argument is evaluated, and their end is where
    // the skirts begin. The vertices must be finished by then, since the skirts copy them.
    write_skirts(grid, out, write_grid_triangles(grid, out.indices.data()));
}

}  // namespace zav::client
