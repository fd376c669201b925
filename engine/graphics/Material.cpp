/*
 * Keeps unusable numbers away from drawing: offsets are checked when they are set, while opacity
 * is a public field and is therefore checked when it is read. Both offset accessors go through
 * Knows, which accepts the base map alone.
 */
#include "engine/graphics/Material.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"

namespace ll {

bool Material::Knows(std::string_view property) const {
  if (property == kBaseMap) return true;
  // The set compares transparently, so a repeated lookup needs no temporary string.
  if (reportedProperties_.find(property) == reportedProperties_.end()) {
    reportedProperties_.emplace(property);
    Log::Error("Material has no texture property '" + std::string(property) + "'; only '" + std::string(kBaseMap) +
               "' can be offset");
  }
  return false;
}

Vector2 Material::GetTextureOffset(std::string_view property) const {
  return Knows(property) ? baseMapOffset_ : Vector2{0.0f, 0.0f};
}

void Material::SetTextureOffset(std::string_view property, Vector2 offset) {
  if (!Knows(property)) return;
  if (!std::isfinite(offset.x) || !std::isfinite(offset.y)) {
    Log::Error("Texture offset of '_BaseMap' must be finite; keeping the previous offset");
    return;
  }
  baseMapOffset_ = offset;
}

bool Material::seeThrough() const { return std::isfinite(opacity) && opacity < 1.0f; }

// An opacity of -0.5 draws as 0, while 1.5 and NaN both draw as 1.
float Material::drawnOpacity() const { return seeThrough() ? std::max(opacity, 0.0f) : 1.0f; }

// Floor rounds downward, so negative offsets wrap as well: 3.25 gives 0.25 and -0.25 gives 0.75.
Vector2 Material::wrappedBaseMapOffset() const {
  return {baseMapOffset_.x - std::floor(baseMapOffset_.x), baseMapOffset_.y - std::floor(baseMapOffset_.y)};
}

}  // namespace ll
