#pragma once
// The level editor in the desktop window (runshot --editor): the level seen from above on the
// left, the template palette, the selected object's parameters and the checker's messages on the
// right, and the game's own 3D view of the level between them, rebuilt after every change. It
// drives the same LevelEditSession as --editor-script. Play-test runs the level in that view and
// comes back to the editor where it was; the built-in player's run plays it in a child process
// and shows its report row.
#include <filesystem>
#include <optional>
#include <string>

#include "editor/autoplay_run.h"
#include "editor/editor_actions.h"
#include "editor/editor_script.h"

namespace platform {
class Engine;
class ToolGui;
}  // namespace platform

namespace editor {

struct EditorWindowSetup {
    int number = 0;                               // the level's number: the file it saves to
    std::optional<std::filesystem::path> levels;  // where it saves; none: saving is refused
    std::filesystem::path preview;                // a scratch folder the 3D view and the built-in player read
    std::filesystem::path program;                // this program, for the built-in player's run
    std::filesystem::path assets;
    int gameScene = 1;
};

class EditorWindow {
  public:
    EditorWindow(platform::Engine& engine, LevelEditSession& session, EditorScript& files,
                 EditorWindowSetup setup);

    // One frame of the window's panels.
    void Draw(platform::ToolGui& gui);
    // Writes the level as it stands where the 3D view reads it, and rebuilds the view.
    void ShowLevel();

    EditorActions& actions() { return actions_; }
    const std::string& status() const { return status_; }

  private:
    void DrawToolbar(platform::ToolGui& gui);
    void DrawMap(platform::ToolGui& gui, float height);
    void DrawPalette(platform::ToolGui& gui);
    void DrawSelected(platform::ToolGui& gui);
    void DrawMessages(platform::ToolGui& gui);
    void DrawAutoplay(platform::ToolGui& gui);
    void DrawStatus(platform::ToolGui& gui);
    void Shortcuts(platform::ToolGui& gui);
    void Report(const EditResult& result, const std::string& done);
    void Save();
    void StartPlaytest();
    void EndPlaytest();

    platform::Engine& engine_;
    LevelEditSession& session_;
    EditorScript& files_;
    EditorWindowSetup setup_;
    EditorActions actions_;
    AutoplayRun autoplay_;
    std::string status_;
    bool statusIsError_ = false;
    std::string chosenTemplate_;  // the palette's choice, placed by the next click on the map
    bool dragging_ = false;
    float dragZ_ = 0.0f, dragX_ = 0.0f;  // where the dragged object would go, snapped
    float grabZ_ = 0.0f, grabX_ = 0.0f;  // where the pointer took hold of the object, in metres
    int shownRevision_ = -1;
    int savedRevision_ = -1;
    bool playing_ = false;
    bool scrolledToStart_ = false;
};

}  // namespace editor
