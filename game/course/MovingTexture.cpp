/*
 * Shifts the base map's offset by moveDirection each frame; without a renderer, Start logs once
 * and Update does nothing.
 */
#include "game/course/MovingTexture.h"

#include "engine/core/Log.h"
#include "engine/graphics/MeshRenderer.h"

namespace ll::game {

void MovingTexture::Start() {
  rendererer = GetComponent<MeshRenderer>();
  if (!rendererer) Log::Error("Moving texture on '" + gameObject().name() + "' has no renderer to scroll");
}

void MovingTexture::Update() {
  if (!rendererer) return;
  Material& material = rendererer->material;
  // The offset accumulates: a step of 0.01 makes one full repeat in 100 frames.
  material.SetTextureOffset(Material::kBaseMap, material.GetTextureOffset(Material::kBaseMap) + moveDirection);
}

}  // namespace ll::game
