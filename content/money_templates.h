#pragma once
// The money's templates: "Money" (the dollar pick-up, a spinning coin over a trigger tagged
// "Money"), "MoneyText" (the floating "+N$" of a pick-up) and "DollarBlast" (its gold sparks).
namespace platform {
class TemplateLibrary;
}

namespace Corvane::Tools::LevelEditor {
class LevelTemplateCatalog;
}

namespace content {

// The level template "Money".
void AddMoneyTemplate(Corvane::Tools::LevelEditor::LevelTemplateCatalog& catalog);
// "MoneyText" and "DollarBlast", which a pick-up shows.
void RegisterMoneyTemplates(platform::TemplateLibrary& templates);

}  // namespace content
