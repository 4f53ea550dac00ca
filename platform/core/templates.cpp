/*
 * Keeps builders in a map by name, where registering a name again replaces its builder and lookups
 * never create an entry.
 */
#include "platform/core/templates.h"

#include "platform/core/log.h"

namespace platform {

void TemplateLibrary::Register(const std::string& name, Builder builder) {
    if (builders_.count(name)) Log::Warning("template \"{}\" registered twice; the later builder wins", name);
    builders_[name] = std::move(builder);
}

bool TemplateLibrary::Has(const std::string& name) const {
    return builders_.count(name) > 0;
}

const TemplateLibrary::Builder* TemplateLibrary::Find(const std::string& name) const {
    auto it = builders_.find(name);
    // The pointer stays valid as other names are added; registering this name again changes the
    // builder it points to.
    return it == builders_.end() ? nullptr : &it->second;
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, builder] : builders_)
        names.push_back(name);
    return names;
}

}  // namespace platform
