#pragma once
#include <initializer_list>

namespace ll {

class Component;

// One field a builder (a prefab, a scene) is meant to set on a component.
struct WiredField {
  const char* name;
  bool wired;
};

// A field by its own name: LL_WIRED_FIELD(startButton).
#define LL_WIRED_FIELD(field) \
  ::ll::WiredField { #field, static_cast < bool>(field) }

// Logs one error line per field left unset, naming the component's class (`kind`), its object
// and the field, so a builder that forgets one says so when the component starts instead of
// the component quietly doing nothing. Returns how many were missing.
int ReportUnwiredFields(const Component& component, const char* kind, std::initializer_list<WiredField> fields);

}  // namespace ll
