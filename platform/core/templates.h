#pragma once
// Named templates: builders that make a fresh object tree under a given root.
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace platform {

class GameObject;

class TemplateLibrary {
  public:
    // The builder receives the new root object (already named after the template) and adds
    // components, fields and children to it. Nothing in the tree wakes before it returns.
    using Builder = std::function<void(GameObject& root)>;

    void Register(const std::string& name, Builder builder);
    bool Has(const std::string& name) const;
    const Builder* Find(const std::string& name) const;
    std::vector<std::string> Names() const;

  private:
    std::map<std::string, Builder, std::less<>> builders_;
};

}  // namespace platform
