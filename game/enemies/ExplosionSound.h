#pragma once

// Both explosion effects play the same sound under the same global key.
namespace ExplosionSound {
inline constexpr const char* key = "smallExplosion";
inline constexpr const char* file = "sound_effects/58 - RVS - Enemy Die (3).wav";
}  // namespace ExplosionSound
