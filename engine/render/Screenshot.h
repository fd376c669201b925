#pragma once
#include <string>

namespace ll {

// Reads the current framebuffer (`width` × `height` pixels, before the swap) and writes it as a
// PNG. False, with one log line, when the size is unusable or the file cannot be written.
bool WriteScreenshot(const std::string& path, int width, int height);

}  // namespace ll
