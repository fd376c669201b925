#pragma once
#include <GLES3/gl3.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace ll {

// Puts this frame's `records` at the start of the bound GL_ARRAY_BUFFER, whose store holds
// `capacity` of them. A store too small grows to at least twice its size, so a frame that draws a
// few more than the last does not make the driver reallocate it every time.
template <class Record>
void UploadToArrayBuffer(const std::vector<Record>& records, std::size_t& capacity) {
  if (records.size() > capacity) {
    capacity = std::max(records.size(), capacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity * sizeof(Record)), nullptr, GL_DYNAMIC_DRAW);
  }
  if (records.empty()) return;
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(records.size() * sizeof(Record)), records.data());
}

}  // namespace ll
