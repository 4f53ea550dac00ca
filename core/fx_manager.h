#pragma once
// Named feedbacks: every active feedback player on this object and its descendants, under the
// name of the object that carries it. Game events play them by name.
#include <map>
#include <string>

#include "platform/core/behaviour.h"
#include "platform/core/object.h"
#include "platform/fx/feedback_player.h"

namespace Corvane::Core {

class FXManager : public platform::Behaviour {
  public:
    platform::Ref<platform::GameObject> GlobalVFX;

    const std::map<std::string, platform::Ref<platform::FeedbackPlayer>>& List();
    // Plays the named feedback; false (with a warning, once per name) when there is none.
    bool Play(const std::string& name);
    // Plays it on the scene's registry, if there is one.
    static bool PlayFeedback(const std::string& name);

    void Awake() override;

  private:
    void Rebuild();
    std::map<std::string, platform::Ref<platform::FeedbackPlayer>> list;
    std::map<std::string, bool> warned_;
    bool built_ = false;
};

}  // namespace Corvane::Core
