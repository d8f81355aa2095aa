/*
 * Builds terrain meshes from small made-up chunks and compares their sizes, vertex layout and
 * colours with values worked out by hand. Mesh does the building: it sizes its buffers from the
 * grid, lets build_chunk_mesh fill them, and the tests then read single vertices back. One height
 * step is 5 cm and a sample of 2000 lies at 0 m, so a sample of 2240 gives y = 12.
 */
#include "client/terrain.hpp"

#include <gmock/gmock.h>

#include "support/world.hpp"

namespace zav::client {
namespace {

using testing::ElementsAre;
using testing::FloatNear;
using testing::Pointwise;

struct Mesh {
    Mesh(const worldgen::ChunkData& chunk, i64 lod) : grid(lod) {
        content::ContentDb db;
        db.biomes["kiyi"] = {.base_height_m = 6, .height_amp_m = 10, .palette = {"#5b6b6e", "#7d8b84", "#b6b39a"}};
        build_chunk_mesh(chunk, grid, db, {64, -128}, {positions, normals, uvs, colors, indices});
    }

    MeshGrid grid;
    // The buffers take their sizes from grid, so grid has to stay declared before them.
    std::vector<engine::Vector3> positions{grid.vertex_count()};
    std::vector<engine::Vector3> normals{grid.vertex_count()};
    std::vector<engine::Vector2> uvs{grid.vertex_count()};
    std::vector<engine::Color> colors{grid.vertex_count()};
    std::vector<i32> indices = std::vector<i32>(grid.index_count());
};

std::vector<f32> xyz(engine::Vector3 v) {
    return {v.x, v.y, v.z};
}
std::vector<f32> rgb255(engine::Color c) {
    return {c.r * 255, c.g * 255, c.b * 255};
}
auto near(std::vector<f32> expected) {
    return Pointwise(FloatNear(1e-3F), expected);
}

TEST(Terrain, HasItsCountsAtEveryLevel) {
    // Each count is the grid plus four skirts: level 1 has 33 * 33 + 4 * 33 = 1221 vertices and 32
    // * 32 * 6 + 4 * 32 * 12 = 7680 indices.
    for (const auto& [lod, vertices, indices] : {std::tuple(-1, 4485U, 27648U), {1, 1221U, 7680U}, {7, 357U, 2304U}}) {
        EXPECT_EQ(MeshGrid(lod).vertex_count(), vertices);
        EXPECT_EQ(MeshGrid(lod).index_count(), indices);
    }
}

TEST(Terrain, GridAndSkirtsAreLaidOutInOrder) {
    const Mesh mesh(test::make_chunk({}, [](int x, int z) { return 2000 + 20 * x + 40 * z; }), 2);
    // Vertex 18 is row 1, column 1 of a grid 17 wide, so it lies 4 m from the origin (64, -128) on
    // both axes, at sample 2000 + 80 + 160 = 2240.
    EXPECT_THAT(xyz(mesh.positions[18]), near({68, 12, -124}));
    EXPECT_THAT(xyz(mesh.normals[18]), near({-0.4082F, 0.4082F, -0.8165F}));
    EXPECT_THAT(xyz(mesh.normals[0]), near({-1.0F / 3, 2.0F / 3, -2.0F / 3}));  // one-sided, and still halved
    EXPECT_TRUE(mesh.uvs[18].x == 8.5F && mesh.uvs[18].y == -15.5F);
    EXPECT_THAT(std::span(mesh.indices).first(6), ElementsAre(0, 1, 17, 1, 18, 17));

    // The second vertex of each skirt, once round the chunk.
    for (const auto& [bottom, top] : {std::pair(290, 1), {307, 33}, {324, 287}, {341, 255}}) {
        const auto [x, y, z] = mesh.positions[top];
        EXPECT_EQ(xyz(mesh.positions[bottom]), xyz({x, y - 2, z}));
        EXPECT_EQ(xyz(mesh.normals[bottom]), xyz(mesh.normals[top]));
        EXPECT_EQ(rgb255(mesh.colors[bottom]), rgb255(mesh.colors[top]));
    }
    // The last skirt quad closes the ring at vertex 0. Its two triangles come again with reverse
    // winding, so that the skirt shows from both sides.
    EXPECT_THAT(std::span(mesh.indices).last(12), ElementsAre(17, 355, 0, 0, 355, 356, 17, 0, 355, 0, 356, 355));
}

TEST(Terrain, IsColouredByHeightSlopeAndLowGround) {
    const auto color = [](const char* biome, int sample, int slope) {
        auto chunk = test::make_chunk({}, [&](int x, int) { return sample + slope * (x - 4); });
        chunk.biome = biome;
        return rgb255(Mesh(chunk, 2).colors[18]);
    };
    // The shore runs from (91, 107, 110) at -4 m over (125, 139, 132) at 6 m to (182, 179, 154) at 16 m.
    EXPECT_THAT(color("kiyi", 2020, 0), near({108, 123, 121}));
    EXPECT_THAT(color("kiyi", 2220, 0), near({153.5F, 159, 143}));
    EXPECT_THAT(color("kiyi", 9000, 0), near({182, 179, 154}));
    // Flat ground at the same 6 m would be (125, 139, 132); the slope of 45 degrees makes the
    // difference.
    EXPECT_THAT(color("kiyi", 2120, 20), near({101.2F, 116.6F, 116.6F}));
    EXPECT_THAT(color("unknown", 2006, 0), near({89.25F, 89.25F, 89.25F}));
    // At 0.25 m the grey of 89.25 is scaled by 0.54, 0.6 and 0.62, while 0.3 m above is still
    // plain grey.
    EXPECT_THAT(color("unknown", 2005, 0), near({48.195F, 53.55F, 55.335F}));
}

TEST(Terrain, AnUnreadablePaletteComponentIsGrey) {
    // Both leading # signs are dropped, +f reads as 15 and the 77 at the end is ignored.
    EXPECT_THAT(rgb255(parse_palette_color("##0aFF+f77")), near({10, 255, 15}));
    // The two bytes of ş fill the first pair and the last digit stands alone, so both give 128.
    EXPECT_THAT(rgb255(parse_palette_color("#ş102")), near({128, 16, 128}));
}

}  // namespace
}  // namespace zav::client
