/*
 * Goes by the flags the caller has already worked out; an empty list, or one with every field
 * wired, logs nothing and returns 0.
 */
#include "engine/core/FieldWiring.h"

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace ll {

int ReportUnwiredFields(const Component& component, const char* kind, std::initializer_list<WiredField> fields) {
  int missing = 0;
  for (const WiredField& field : fields) {
    if (field.wired) continue;
    ++missing;
    Log::Error(std::string(kind) + " on \"" + component.gameObject().name() + "\": field " + field.name +
               " is not wired");
  }
  return missing;
}

}  // namespace ll
