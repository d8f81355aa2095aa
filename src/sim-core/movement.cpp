/*
 * Moves a body by one tick. `step` turns the stick into a direction and a speed, tries the way
 * ahead over the terrain, slides along an axis if that is blocked, and finally pushes the body out
 * of nearby obstacles. Whether a move is a walk, a climb or blocked depends on the slope, compared
 * with limits that `MoveContext` holds as tangents. Nothing is remembered between calls: the new
 * `BodyState` follows from the arguments alone.
 */
#include "sim-core/movement.hpp"

#include <array>
#include <cmath>
#include <memory_resource>

#include "base/numeric.hpp"
#include "worldgen/terrain.hpp"

namespace zav::sim {
namespace {

// On one axis, 6 of 127 still counts as rest and 7 moves.
constexpr f32 STICK_DEAD_ZONE = 0.05F;
constexpr f32 SLIDE_MIN_COMPONENT = 0.1F;
constexpr f32 MIN_GROUND_HEIGHT = 0.2F;  // lower ground is under the fog sea
constexpr f32 BODY_RADIUS = 0.35F;
// A push can bring the body nearer to an obstacle it did not touch at first. The margin puts those
// on the list as well, since it is gathered only once.
constexpr f32 OBSTACLE_SEARCH_MARGIN = 2.0F;
constexpr f32 PUSH_COINCIDENT_DISTANCE = 0.0001F;
// The second pass handles a body that one obstacle pushed into another already dealt with.
constexpr int PUSH_OUT_PASSES = 2;
// Tangents grow without limit towards 90 degrees and are negative just beyond it, so the angle has
// to stay below.
constexpr f32 MAX_CLIMB_SLOPE_CAP_DEG = 80;
constexpr f32 RADIANS_PER_DEGREE = 0.017453292F;

struct Direction {
    f32 x;
    f32 z;
};

struct Gait {
    f32 speed;
    f32 climb_speed;
    bool allow_climb;
};

enum class MoveStatus { Walked, Climbed, Blocked };

// `target` means something only if the status is not `Blocked`.
struct Move {
    MoveStatus status = MoveStatus::Blocked;
    Position target;
};

struct Obstacle {
    GroundPoint centre;
    f32 reach;  // how close the centre of a body may come
};

f32 square(f32 value) {
    return value * value;
}

/// Where a body would stand at `point`, if it may go there.
std::optional<Position> enter(const Region& region, GroundPoint point) {
    // No height at the point counts as no entry.
    const std::optional<f32> height = region.height_at(point);
    if (height && *height >= MIN_GROUND_HEIGHT && !region.is_blocked(point)) return Position{point.x, *height, point.z};
    return std::nullopt;
}

Move try_move(Position from, Direction direction, Gait gait, const MoveContext& context, f32 dt) {
    const auto ahead = [&](f32 distance) {
        return enter(context.region, {direction.x * distance + from.x, direction.z * distance + from.z});
    };

    const f32 distance = gait.speed * dt;
    // Also keeps the slope below from dividing by zero.
    if (distance <= 0) return {};
    const std::optional<Position> target = ahead(distance);
    if (!target) return {};

    // Rise over run, so 1 is 45 degrees. Downhill it is negative, which passes any positive limit.
    const f32 slope = (target->y - context.region.height_at({from.x, from.z}).value_or(from.y)) / distance;
    if (slope <= context.max_walk_slope) return {MoveStatus::Walked, *target};
    if (gait.allow_climb && slope <= context.max_climb_slope) {
        // The slope was measured over the walking distance, but a climb covers its own, so its end
        // point must be checked separately.
        if (const std::optional<Position> climbed = ahead(gait.climb_speed * dt)) {
            return {MoveStatus::Climbed, *climbed};
        }
    }
    return {};
}

/// Straight ahead if possible, else along x alone, else along z alone.
Move move_or_slide(Position from, Direction direction, Gait gait, const MoveContext& context, f32 dt) {
    Move move = try_move(from, direction, gait, context, dt);
    const auto slide = [&](f32 component, Direction axis) {
        // Does nothing once a move has succeeded, which is why x takes precedence over z. An axis
        // with hardly any share of the direction is not tried.
        if (move.status != MoveStatus::Blocked || std::abs(component) <= SLIDE_MIN_COMPONENT) return;
        move =
            try_move(from, axis, {gait.speed * std::abs(component), gait.climb_speed, gait.allow_climb}, context, dt);
    };
    // The walking speed shrinks with the component: heading (0.6, 0.8), a slide along x runs at
    // 0.6 of it. The climbing speed stays whole.
    slide(direction.x, {std::copysign(1.0F, direction.x), 0});
    slide(direction.z, {0, std::copysign(1.0F, direction.z)});
    return move;
}

bool is_in_search_range(GroundPoint point, const Obstacle& obstacle) {
    return square(point.x - obstacle.centre.x) + square(point.z - obstacle.centre.z) <
           square(obstacle.reach + OBSTACLE_SEARCH_MARGIN);
}

/// An obstacle at least as near and as large as any within the bounds. Rounding never reverses an order, so if this
/// one is out of range, all of them are: skipping their chunk changes no result.
Obstacle worst_case(const ObstacleBounds& bounds, GroundPoint corner, GroundPoint near) {
    // Limiting `near` to the bounds gives the closest point in them, or `near` itself if it lies
    // inside.
    return {{limit(near.x, bounds.low.x + corner.x, bounds.high.x + corner.x),
             limit(near.z, bounds.low.z + corner.z, bounds.high.z + corner.z)},
            bounds.largest_radius + BODY_RADIUS};
}

void gather_obstacles(const Region& region, GroundPoint near, std::pmr::vector<Obstacle>& obstacles) {
    const i64 own_column = chunk_index(near.x);
    const i64 own_row = chunk_index(near.z);
    // Looks at the neighbouring chunks too, as an obstacle across the border can be in reach. The
    // fixed order of rows, columns and decor matters: `avoid_obstacles` pushes in this order, and
    // another could end elsewhere.
    for (i64 row = own_row - 1; row <= own_row + 1; ++row) {
        for (i64 column = own_column - 1; column <= own_column + 1; ++column) {
            const RegionSlot* slot = region.slot(column, row);
            const GroundPoint corner{static_cast<f32>(column) * worldgen::CHUNK_SIZE,
                                     static_cast<f32>(row) * worldgen::CHUNK_SIZE};
            if (!slot || !is_in_search_range(near, worst_case(slot->obstacles, corner, near))) continue;
            for (const worldgen::Decor& decor : slot->chunk->decor) {
                const Obstacle obstacle{{decor.x + corner.x, decor.z + corner.z}, decor.radius + BODY_RADIUS};
                // Decor without a radius does not stand in the way.
                if (decor.radius > 0 && is_in_search_range(near, obstacle)) obstacles.push_back(obstacle);
            }
        }
    }
}

GroundPoint push_out(GroundPoint point, const Obstacle& obstacle) {
    const f32 dx = point.x - obstacle.centre.x;
    const f32 dz = point.z - obstacle.centre.z;
    const f32 distance_squared = square(dx) + square(dz);
    if (!(distance_squared < square(obstacle.reach))) return point;

    const f32 distance = std::sqrt(distance_squared);
    // At the centre there is no direction to push in, and dividing by the distance would fail, so
    // the body goes out along x.
    if (distance < PUSH_COINCIDENT_DISTANCE) return {obstacle.centre.x + obstacle.reach, point.z};
    const f32 overlap = obstacle.reach - distance;
    // Moves the point straight away from the centre to the edge of the reach: with reach 1 around
    // the origin, (0.3, 0.4) is at distance 0.5 and goes to (0.6, 0.8).
    return {point.x + dx / distance * overlap, point.z + dz / distance * overlap};
}

/// A push that would end where no body may stand is dropped, and the body overlaps the obstacle instead.
Position avoid_obstacles(const Region& region, Position candidate) {
    constexpr size_t USUAL_LIMIT = 64;  // only a thicket reaches for the heap
    // Declared before the resource and the vector, which use it and so must be destroyed first.
    alignas(Obstacle) std::array<std::byte, USUAL_LIMIT * sizeof(Obstacle)> stack;
    std::pmr::monotonic_buffer_resource memory(stack.data(), stack.size());
    std::pmr::vector<Obstacle> obstacles(&memory);
    // Takes the whole buffer at once. Growing in steps would waste it, since a monotonic resource
    // does not reuse what is given back.
    obstacles.reserve(USUAL_LIMIT);

    GroundPoint point{candidate.x, candidate.z};
    gather_obstacles(region, point, obstacles);
    for (int pass = 0; pass < PUSH_OUT_PASSES; ++pass) {
        for (const Obstacle& obstacle : obstacles) point = push_out(point, obstacle);
    }
    return enter(region, point).value_or(candidate);
}

/// The stick's position, no longer than 1.
Direction read_stick(const protocol::InputRecord& input) {
    const Direction stick{input.move_x / protocol::STICK_SCALE, input.move_z / protocol::STICK_SCALE};
    const f32 length_squared = square(stick.x) + square(stick.z);
    // Full tilt on both axes has length 1.41 and is scaled to about 0.71 each. An input of -128,
    // slightly beyond -1, is brought back as well.
    if (length_squared <= 1) return stick;
    const f32 length = std::sqrt(length_squared);
    return {stick.x / length, stick.z / length};
}

Gait choose_gait(f32 push, bool sprint, bool allow_climb, const MoveContext& context) {
    const content::MovementBalance& balance = context.movement;
    const f32 slowdown = balance.carry_slow_per_kg * context.carry_kg * context.modifiers.carry_slow_mult;
    // With 0.01 per kilogram, 30 kg and a multiplier of 1, this is 0.7. However heavy the load, it
    // does not fall below `min_speed_mult`.
    const f32 load = limit(1 - slowdown, balance.min_speed_mult, 1.0F);
    // A stick pushed halfway gives half the speed. The limit catches a length rounded to just
    // above 1.
    f32 speed = std::min(push, 1.0F) * ((sprint ? balance.sprint_speed : balance.walk_speed) * load);
    if (context.carrying) speed *= balance.carrying_player_mult;
    // The climbing speed depends on the load, but not on the stick or on carrying a player.
    return {speed, load * (balance.climb_speed * context.modifiers.climb_speed_mult), allow_climb};
}

}  // namespace

// Turns the slope limits from degrees into tangents, so that `try_move` can compare them with rise
// over run. The equipment's bonus counts before the cap: 70 and 15 degrees give 80, a tangent of
// about 5.67.
MoveContext::MoveContext(const Region& terrain, const content::MovementBalance& balance,
                         const content::Modifiers& equipment)
    : region(terrain),
      movement(balance),
      modifiers(equipment),
      max_walk_slope(std::tan(balance.max_walk_slope_deg * RADIANS_PER_DEGREE)),
      max_climb_slope(
          std::tan(std::fmin(balance.max_climb_slope_deg + equipment.climb_slope_bonus_deg, MAX_CLIMB_SLOPE_CAP_DEG) *
                   RADIANS_PER_DEGREE)) {}

BodyState step(const BodyState& body, const protocol::InputRecord& input, const MoveContext& context, f32 dt) {
    const Position from = body.position;
    const Direction stick = read_stick(input);
    const f32 push = std::sqrt(square(stick.x) + square(stick.z));
    // A body at rest still takes the height of the ground under it, or keeps its own if there is
    // none.
    if (push < STICK_DEAD_ZONE) return {{from.x, context.region.height_at({from.x, from.z}).value_or(from.y), from.z}};

    const bool sprint = (input.buttons & protocol::BUTTON_SPRINT) != 0 &&
                        context.carry_kg <= context.movement.sprint_max_load_kg && !context.carrying;
    const Gait gait = choose_gait(push, sprint, (input.buttons & protocol::BUTTON_CLIMB) != 0, context);
    // `push` is at least the dead zone here, so the division is sound and gives a direction of
    // length 1.
    const Move move = move_or_slide(from, {stick.x / push, stick.z / push}, gait, context, dt);
    // A blocked body stays exactly where it was, height included.
    if (move.status == MoveStatus::Blocked) return {from};

    // Holding sprint on a climb reports climbing, not sprinting.
    return {
        .position = avoid_obstacles(context.region, move.target),
        .sprinting = sprint && move.status == MoveStatus::Walked,
        .climbing = move.status == MoveStatus::Climbed,
        .moving = true,
    };
}

}  // namespace zav::sim
