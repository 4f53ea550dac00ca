#pragma once
// A small bright scene in the game's palette — sky, a stretch of track with its conveyor, gates
// with outlined numbers, blocks, coins, saws, stairs, a runner followed by a virtual camera,
// confetti and a HUD — shown when no game scene exists, and used to look at the renderer.
namespace platform {

class Scene;

void BuildDemoScene(Scene& scene);

}  // namespace platform
