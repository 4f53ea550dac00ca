/*
 * Keeps an index from object name to feedback player and plays entries from it. Awake publishes
 * the instance that the static entry point uses and builds the index; a lookup that comes before
 * Awake builds it on demand.
 */
#include "core/fx_manager.h"

#include "core/core.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"

namespace Corvane::Core {

void FXManager::Awake() {
    CORE::FX = this;
    Rebuild();
}

void FXManager::Rebuild() {
    list.clear();
    for (platform::FeedbackPlayer* player :
         gameObject().GetComponentsInChildren<platform::FeedbackPlayer>()) {
        const std::string& name = player->gameObject().name();
        // Names are meant to be unique; the first in hierarchy order keeps a shared one.
        if (!list.emplace(name, player).second) platform::Log::Warning("feedback \"{}\" defined twice", name);
    }
    built_ = true;
}

const std::map<std::string, platform::Ref<platform::FeedbackPlayer>>& FXManager::List() {
    if (!built_) Rebuild();
    return list;
}

bool FXManager::Play(const std::string& name) {
    auto it = List().find(name);
    // An entry whose reference is empty is treated like an unknown name, so the call reports false
    // instead of dereferencing it.
    if (it == list.end() || !it->second) {
        if (!warned_[name]) platform::Log::Warning("no feedback named \"{}\"", name);
        warned_[name] = true;
        return false;
    }
    it->second->PlayFeedbacks();
    return true;
}

bool FXManager::PlayFeedback(const std::string& name) {
    FXManager* fx = CORE::FX.get();
    return fx && fx->Play(name);
}

}  // namespace Corvane::Core
