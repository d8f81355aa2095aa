/*
 * Holds the tuning values as plain records, one for each area of the game, gathered in `Balance`.
 * The structs have no behaviour of their own: they store numbers, and the code that reads them
 * must apply the units. Each struct names its fields twice, as members and again in `ZAV_RECORD`,
 * in the same order, so a change to one list belongs in the other too. Numbers start at zero until
 * they are filled in.
 */
#pragma once

#include "content/records.hpp"

// The game's tuning values: metres, seconds and fuel in zav, unless a name's suffix says otherwise. Most of them drive
// only the servers; the client carries them so that the content hash covers them.

namespace zav::content {

// The sizes are single bytes, so neither can exceed 255.
struct CrewBalance {
    u8 min_size{};
    u8 max_size{};
    f32 disconnect_grace_s{};
    ZAV_RECORD(CrewBalance, min_size, max_size, disconnect_grace_s);
};

struct ExpeditionBalance {
    u32 tick_hz{};  // the rate of input ticks and of the prediction
    // Counted in chunks, so it must be multiplied by a chunk's side before it is compared with the
    // radii in metres below.
    i32 region_radius_chunks{};
    // Two whole numbers of minutes: here `min` is a unit at the end of the name, not a minimum as
    // in `min_size`.
    Pair<u32> target_duration_min{};
    f32 starting_fuel_default{};
    f32 starting_fuel_max{};
    f32 checkpoint_interval_s{};
    f32 interest_radius_m{};
    f32 reveal_radius_m{};
    f32 charting_cell_m{};
    f32 charting_threshold{};
    ZAV_RECORD(ExpeditionBalance, tick_hz, region_radius_chunks, target_duration_min, starting_fuel_default,
               starting_fuel_max, checkpoint_interval_s, interest_radius_m, reveal_radius_m, charting_cell_m,
               charting_threshold);
};

struct FuelBalance {
    f32 zav_mass_kg{};
    f32 harvest_rate_per_s{};
    f32 harvest_range_m{};
    f32 harvest_noise_radius_m{};
    f32 feed_rate_per_s{};
    f32 light_beacon_cost{};
    ZAV_RECORD(FuelBalance, zav_mass_kg, harvest_rate_per_s, harvest_range_m, harvest_noise_radius_m, feed_rate_per_s,
               light_beacon_cost);
};

struct MovementBalance {
    f32 walk_speed{};
    f32 sprint_speed{};
    f32 climb_speed{};
    f32 carry_slow_per_kg{};
    // A plain factor without a unit, unlike the rate per kilogram above it.
    f32 min_speed_mult{};
    f32 sprint_max_load_kg{};
    f32 carrying_player_mult{};
    // Both slope limits are in degrees, while the standard trigonometric functions take radians,
    // so convert before using them there.
    f32 max_walk_slope_deg{};
    f32 max_climb_slope_deg{};
    f32 sprint_noise_radius_m{};
    f32 sprint_noise_interval_s{};
    f32 call_noise_radius_m{};
    f32 drop_noise_radius_m{};
    ZAV_RECORD(MovementBalance, walk_speed, sprint_speed, climb_speed, carry_slow_per_kg, min_speed_mult,
               sprint_max_load_kg, carrying_player_mult, max_walk_slope_deg, max_climb_slope_deg, sprint_noise_radius_m,
               sprint_noise_interval_s, call_noise_radius_m, drop_noise_radius_m);
};

struct ExposureBalance {
    f32 max{};
    // Gain and decay are rates, to be multiplied by the time that has passed: 2 per second over a
    // tick of 0.05 seconds is 0.1.
    f32 gain_per_s{};
    f32 decay_per_s{};
    f32 safe_protection{};
    f32 compass_drift_at{};
    f32 muffle_at{};
    f32 revive_time_s{};
    f32 revive_exposure{};
    f32 revive_range_m{};
    f32 revive_min_protection{};
    ZAV_RECORD(ExposureBalance, max, gain_per_s, decay_per_s, safe_protection, compass_drift_at, muffle_at,
               revive_time_s, revive_exposure, revive_range_m, revive_min_protection);
};

struct LanternTier {
    std::string name;
    f32 burn_per_s{};
    f32 radius_m{};
    f32 intensity{};
    f32 attract_radius_m{};
    ZAV_RECORD(LanternTier, name, burn_per_s, radius_m, intensity, attract_radius_m);
};

struct LanternBalance {
    // The position in the list carries the meaning, so reordering the tiers changes which one is
    // which. The type does not fix the length, so check it before indexing.
    std::vector<LanternTier> tiers;  // dim, normal, bright
    f32 burst_cost{};
    f32 burst_radius_m{};
    f32 burst_stun_s{};
    f32 burst_flee_s{};
    f32 burst_cooldown_s{};
    f32 flare_cost{};
    f32 flare_throw_m{};
    f32 flare_life_s{};
    f32 flare_radius_m{};
    f32 flare_intensity{};
    f32 decoy_cost{};
    f32 decoy_life_s{};
    f32 decoy_radius_m{};
    f32 decoy_intensity{};
    // Scales with both the count and the time: at 0.1, three moths over 2 seconds come to 0.6.
    f32 dim_per_moth_per_s{};
    f32 dim_max{};
    f32 dim_recover_per_s{};
    ZAV_RECORD(LanternBalance, tiers, burst_cost, burst_radius_m, burst_stun_s, burst_flee_s, burst_cooldown_s,
               flare_cost, flare_throw_m, flare_life_s, flare_radius_m, flare_intensity, decoy_cost, decoy_life_s,
               decoy_radius_m, decoy_intensity, dim_per_moth_per_s, dim_max, dim_recover_per_s);
};

struct MothBalance {
    f32 wander_speed{};
    f32 seek_speed{};
    f32 swarm_range_m{};
    f32 fuel_drain_per_s{};
    f32 swarm_max_s{};
    f32 sated_s{};
    u32 max_active{};
    // A fraction is possible here, while `max_active` is a whole count.
    f32 spawn_per_chunk{};
    // Per kilometre, so a depth in metres is divided by 1000 first: 500 metres counts as 0.5.
    // `FogBalance` has a field of the same name, and the two are set separately.
    f32 depth_density_per_km{};
    f32 tide_density_mult{};
    f32 despawn_distance_m{};
    ZAV_RECORD(MothBalance, wander_speed, seek_speed, swarm_range_m, fuel_drain_per_s, swarm_max_s, sated_s, max_active,
               spawn_per_chunk, depth_density_per_km, tide_density_mult, despawn_distance_m);
};

struct FogBalance {
    f32 depth_density_per_km{};
    f32 beacon_intensity{};
    ZAV_RECORD(FogBalance, depth_density_per_km, beacon_intensity);
};

struct BeaconBalance {
    f32 radius_base_m{};
    // Multiplies the square root of the fuel, so four times the fuel only doubles this part: at 2,
    // a fuel of 25 gives 10 metres and 100 gives 20.
    f32 radius_per_sqrt_fuel{};
    f32 radius_max_m{};
    // After one half-life half is left, after two a quarter. This and the other times here are in
    // hours, so a span in seconds is divided by 3600 first.
    f64 decay_half_life_h{};
    f64 burn_per_h{};
    f64 fading_grace_h{};
    f64 harbor_min_fuel{};
    f32 interact_range_m{};
    f32 extract_range_m{};
    ZAV_RECORD(BeaconBalance, radius_base_m, radius_per_sqrt_fuel, radius_max_m, decay_half_life_h, burn_per_h,
               fading_grace_h, harbor_min_fuel, interact_range_m, extract_range_m);
};

struct DiscoveryBalance {
    f32 anchor_trigger_m{};
    f32 wonder_trigger_m{};
    f64 claim_return_window_h{};
    f64 lost_cache_ttl_h{};
    ZAV_RECORD(DiscoveryBalance, anchor_trigger_m, wonder_trigger_m, claim_return_window_h, lost_cache_ttl_h);
};

struct WorldBalance {
    // The length of a tick, not a rate like `tick_hz`: 0.05 here corresponds to 20 there.
    f64 sim_tick_s{};
    // Per day, while the window below is in hours; divide by 24 before combining them.
    f64 frontier_release_per_day{};
    f64 tide_window_h{};
    i32 initial_open_radius_chunks{};
    i32 initial_reservoir_radius_chunks{};
    ZAV_RECORD(WorldBalance, sim_tick_s, frontier_release_per_day, tide_window_h, initial_open_radius_chunks,
               initial_reservoir_radius_chunks);
};

struct EconomyBalance {
    // Fuel is an `f64` here but an `f32` in `ExpeditionBalance`, so passing a value from here to
    // there can round it.
    f64 starter_fuel{};
    f64 ration_fuel{};
    f64 ration_threshold{};
    f64 ration_cooldown_h{};
    ZAV_RECORD(EconomyBalance, starter_fuel, ration_fuel, ration_threshold, ration_cooldown_h);
};

struct LimitsBalance {
    u32 max_discoveries_per_hour{};
    u32 max_deliveries_per_hour{};
    // Not a whole count like the two limits above, so fractions add up towards it.
    f32 max_harvest_per_hour{};
    ZAV_RECORD(LimitsBalance, max_discoveries_per_hour, max_deliveries_per_hour, max_harvest_per_hour);
};

/// balance.toml
struct Balance {
    // The member names are also the names listed in `ZAV_RECORD`, so rename both together.
    CrewBalance crew;
    ExpeditionBalance expedition;
    FuelBalance fuel;
    MovementBalance movement;
    ExposureBalance exposure;
    LanternBalance lantern;
    MothBalance moth;
    FogBalance fog;
    BeaconBalance beacon;
    DiscoveryBalance discovery;
    WorldBalance world;
    EconomyBalance economy;
    LimitsBalance limits;
    ZAV_RECORD(Balance, crew, expedition, fuel, movement, exposure, lantern, moth, fog, beacon, discovery, world,
               economy, limits);
};

}  // namespace zav::content
