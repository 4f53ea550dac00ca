#pragma once
// The tutorial's steps. Only Walk is entered; Run and Jump are there for the steps to come.
#include "states/state.h"

namespace Corvane::Tutorial {

class TutorialSM;

class Walk : public Corvane::Tools::States::State {
  public:
    explicit Walk(TutorialSM& machine) : tutorial(machine) {}
    void OnStart() override;
    void OnUpdate() override {}
    void OnStop() override {}

  private:
    TutorialSM& tutorial;
};

class Run : public Corvane::Tools::States::State {
  public:
    explicit Run(TutorialSM& machine) : tutorial(machine) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}

  private:
    [[maybe_unused]] TutorialSM& tutorial;
};

class Jump : public Corvane::Tools::States::State {
  public:
    explicit Jump(TutorialSM& machine) : tutorial(machine) {}
    void OnStart() override {}
    void OnUpdate() override {}
    void OnStop() override {}

  private:
    [[maybe_unused]] TutorialSM& tutorial;
};

}  // namespace Corvane::Tutorial
