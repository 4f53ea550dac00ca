#pragma once
// The templates that level files name.
namespace platform {
class TemplateLibrary;
}

namespace content {

void RegisterLevelTemplates(platform::TemplateLibrary& templates);

}  // namespace content
