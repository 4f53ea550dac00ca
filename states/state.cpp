/*
 * Gives a state its readable name from its run-time type: the mangled type name is demangled, cut
 * down to the last part and cached for later calls.
 */
#include "states/state.h"

#include <cxxabi.h>

#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>

namespace Corvane::Tools::States {
namespace {

// "Corvane::Tools::States::PlayerControllerSM::Move" -> "Move"; template arguments are dropped.
std::string SimpleName(const char* mangled) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status),
                                                     std::free);
    std::string full = (status == 0 && demangled) ? demangled.get() : mangled;
    // Template arguments go first because they may hold "::" themselves: "A::Box<B::C>" becomes
    // "A::Box", then "Box".
    if (auto lt = full.find('<'); lt != std::string::npos) full.erase(lt);
    if (auto colon = full.rfind("::"); colon != std::string::npos) full.erase(0, colon + 2);
    return full;
}

}  // namespace

std::string_view State::ClassName() const {
    // Names are worked out once per class; the map's strings stay put.
    static std::map<std::type_index, std::string> names;
    // State has virtual functions, so this is the derived class's type even though the method
    // belongs to the base.
    const std::type_index type(typeid(*this));
    auto it = names.find(type);
    if (it == names.end()) it = names.emplace(type, SimpleName(typeid(*this).name())).first;
    return it->second;
}

}  // namespace Corvane::Tools::States
