/*
 * Reads the bound framebuffer back as RGBA, puts the top row first, makes it opaque and encodes it
 * with stb, whose implementation is compiled in here with static linkage.
 */
#include "engine/render/Screenshot.h"

#include <GLES3/gl3.h>

#include <cstring>
#include <vector>

#include "engine/core/Log.h"

#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#endif
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#include <stb/stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace ll {

bool WriteScreenshot(const std::string& path, int width, int height) {
  if (width <= 0 || height <= 0) {
    Log::Error("Screenshot of an empty framebuffer (" + std::to_string(width) + "x" + std::to_string(height) +
               ") not written");
    return false;
  }
  // Widened before multiplying, so the buffer size is not computed in int.
  const auto rowBytes = static_cast<std::size_t>(width) * 4;
  std::vector<unsigned char> pixels(rowBytes * static_cast<std::size_t>(height));
  // Rows must follow each other without padding, because the flip and the PNG stride both step by
  // exactly rowBytes.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  // GL's rows start at the bottom; PNG's at the top.
  std::vector<unsigned char> row(rowBytes);
  // Swaps rows in pairs from the outside in; with 5 rows, 0 and 4 then 1 and 3 trade places and
  // the middle one stays.
  for (int y = 0; y < height / 2; ++y) {
    unsigned char* top = pixels.data() + static_cast<std::size_t>(y) * rowBytes;
    unsigned char* bottom = pixels.data() + static_cast<std::size_t>(height - 1 - y) * rowBytes;
    std::memcpy(row.data(), top, rowBytes);
    std::memcpy(top, bottom, rowBytes);
    std::memcpy(bottom, row.data(), rowBytes);
  }
  for (std::size_t i = 3; i < pixels.size(); i += 4) pixels[i] = 255;  // the window is opaque
  if (!stbi_write_png(path.c_str(), width, height, 4, pixels.data(), static_cast<int>(rowBytes))) {
    Log::Error("Screenshot could not be written to '" + path + "'");
    return false;
  }
  Log::Info("Screenshot written to '" + path + "'");
  return true;
}

}  // namespace ll
