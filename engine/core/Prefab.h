#pragma once
#include <functional>
#include <memory>
#include <string>

namespace ll {

class GameObject;

// A template for objects: a name and a recipe that dresses a fresh root object with its
// components and children. Cheap to copy; scenes keep arrays of these (character models, …).
class Prefab {
 public:
  using Recipe = std::function<void(GameObject& root)>;

  Prefab() = default;
  Prefab(std::string name, Recipe recipe)
      : name_(std::move(name)), recipe_(std::make_shared<Recipe>(std::move(recipe))) {}

  const std::string& name() const { return name_; }
  explicit operator bool() const { return recipe_ != nullptr; }
  void Build(GameObject& root) const {
    if (recipe_) (*recipe_)(root);
  }

 private:
  std::string name_;
  std::shared_ptr<const Recipe> recipe_;
};

}  // namespace ll
