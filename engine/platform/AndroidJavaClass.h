#pragma once
#include <string>

#include "engine/platform/AndroidJavaObject.h"

namespace ll {

// A Java class by its dotted name, for its static fields and methods. Empty when the bridge is
// absent or the class does not exist.
class AndroidJavaClass : public AndroidJavaObject {
 public:
  explicit AndroidJavaClass(const std::string& className);

  const std::string& className() const { return className_; }

 private:
  std::string className_;
};

}  // namespace ll
