#pragma once
#include <cstddef>
#include <cstdint>

namespace ll {

// The mixer's groups. Every source belongs to one, and the mixer holds one gain for each over the
// sources' own volumes, so a whole kind of sound is turned down or off at once and the fades that
// move a source's volume go on underneath untouched.
enum class AudioGroup : std::uint8_t {
  Effects,  // short sounds: clicks, hits, boosts
  Music,
};
inline constexpr std::size_t kAudioGroupCount = 2;

}  // namespace ll
