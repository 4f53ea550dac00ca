/*
 * Builds a fixed scene in one call, then leaves its animation to one behaviour. AddBox and
 * AddLabel each create an object under an optional parent, and BuildDemoScene uses them to lay out
 * the track's contents along +z, from the runner to the stairs. Partway through it creates a
 * DemoMotion and, as the build goes on, hands it references to the coins, saws, confetti and
 * runner. From then on DemoMotion moves them by the scene's clock, while the camera and the HUD
 * are set up here once.
 */
#include "platform/demo_scene.h"

#include <cmath>

#include "platform/camera.h"
#include "platform/camera_brain.h"
#include "platform/light.h"
#include "platform/math.h"
#include "platform/mesh_renderer.h"
#include "platform/particle_system.h"
#include "platform/render_settings.h"
#include "platform/scene.h"
#include "platform/text_mesh.h"
#include "platform/texture.h"
#include "platform/ui_canvas.h"
#include "platform/ui_image.h"
#include "platform/ui_text.h"
#include "platform/virtual_camera.h"

namespace platform {

namespace {

// Unpacks 0xRRGGBB into channels from 0 to 1; alpha is passed separately and bits above the low 24
// are ignored. Hex(0xFF4757) gives 255/255, 71/255 and 87/255, about (1.0, 0.28, 0.34).
constexpr glm::vec4 Hex(unsigned rgb, float alpha = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, alpha};
}

// Keeps the demo alive: saws spin, coins turn and bob, the runner sways, confetti bursts again.
class DemoMotion : public Behaviour {
  public:
    // BuildDemoScene fills these references. Update tests each one before using it, so an empty
    // one is skipped and the others keep moving.
    std::vector<Ref<Transform>> saws, coins;
    Ref<Transform> runner;
    Ref<ParticleSystem> confetti;
    // Seconds of scene time since the last timed burst.
    float burstTimer = 0.0f;

    void Update() override {
        const float dt = scene().time().deltaTime;
        const float t = static_cast<float>(scene().time().time);
        for (auto& s : saws)
            if (s) s->Rotate({0.0f, 0.0f, -360.0f * dt});
        for (size_t i = 0; i < coins.size(); ++i) {
            if (!coins[i]) continue;
            coins[i]->Rotate({0.0f, 90.0f * dt, 0.0f}, true);
            glm::vec3 p = coins[i]->localPosition();
            // Height is computed from the clock, not added up, so it cannot drift: it stays
            // between 0.85 and 1.15. The index shifts each coin by one radian, which makes the row
            // move as a wave.
            p.y = 1.0f + 0.15f * std::sin(t * 3.0f + static_cast<float>(i));
            coins[i]->SetLocalPosition(p);
        }
        if (runner) {
            glm::vec3 p = runner->localPosition();
            // Sways 0.9 units to either side, one cycle in about 4.8 seconds. Only x is replaced,
            // so the runner keeps the height and depth it was built with.
            p.x = 0.9f * std::sin(t * 1.3f);
            runner->SetLocalPosition(p);
        }
        burstTimer += dt;
        if (confetti && burstTimer > 1.6f) {
            // Restarting from zero drops the overshoot, so bursts come at the first frame past 1.6
            // seconds and a long frame never causes two.
            burstTimer = 0.0f;
            confetti->Emit(40);
        }
    }
};

// Position and scale are local to the parent, so a child is also moved, turned and scaled by it.
// The renderer is returned so that callers can go on to set shadows or reach the transform.
MeshRenderer& AddBox(Scene& scene, const std::string& name, const std::shared_ptr<Mesh>& mesh,
                     glm::vec3 position, glm::vec3 scale, const Material& material,
                     Transform* parent = nullptr) {
    GameObject& go = scene.CreateGameObject(name, parent);
    go.transform().SetLocalPosition(position);
    go.transform().SetLocalScale(scale);
    return go.AddComponent<MeshRenderer>(mesh, material);
}

TextMesh& AddLabel(Scene& scene, const std::string& text, glm::vec3 position, float size, glm::vec4 color,
                   glm::vec4 outline, Transform* parent = nullptr) {
    GameObject& go = scene.CreateGameObject("Label " + text, parent);
    go.transform().SetLocalPosition(position);
    auto& label = go.AddComponent<TextMesh>(text, size, color);
    label.outlineColor = outline;
    // The outline grows with the text: size 1.0 gets a width of 0.07, size 0.32 about 0.022.
    label.outlineWidth = size * 0.07f;
    return label;
}

}  // namespace

// Only adds objects and sets the fog; it clears nothing first, so a second call on the same scene
// would add a second set.
void BuildDemoScene(Scene& scene) {
    const glm::vec4 track = Hex(0xF4EDE4), rail = Hex(0xC9B8A8), belt = Hex(0x5B6573),
                    chevron = Hex(0xFFC93C);
    const glm::vec4 positive = Hex(0x2ED573), negative = Hex(0xFF4757);
    const glm::vec4 green = Hex(0x3DDC84), yellow = Hex(0xFFD23F), purple = Hex(0xA66CFF);
    const glm::vec4 money = Hex(0xFFC93C), dark = Hex(0x1E272E);
    const glm::vec4 stair = Hex(0xFFB347), stairEdge = Hex(0xE07B00), enemy = Hex(0xE84393);

    RenderSettings& settings = RenderSettings::Of(scene);
    settings.fog = true;
    settings.fogColor = Hex(0xFFD9E8);
    settings.fogStart = 45.0f;
    settings.fogEnd = 110.0f;

    const auto& rounded = Mesh::Builtin(PrimitiveType::RoundedCube);
    const auto& cube = Mesh::Builtin(PrimitiveType::Cube);

    // Light from above, behind and to the left of the runner.
    GameObject& sun = scene.CreateGameObject("Sun");
    sun.transform().SetEulerAngles({50.0f, 25.0f, 0.0f});
    sun.AddComponent<Light>();

    // Track, rails and the conveyor belt with its moving chevrons.
    Material trackMaterial("Lit");
    // Faint lanes along the track.
    trackMaterial.mainTexture = Texture::Stripes(track, glm::mix(track, rail, 0.35f), 3, 64, 0.08f);
    // The centre lies half the thickness below zero, which puts the track's top at y = 0, the
    // level the other objects stand on. It runs from z = -10 to z = 70. The rails at 3.45 touch
    // its sides: 3.3 of half track plus 0.15 of half rail.
    AddBox(scene, "Track", cube, {0.0f, -0.25f, 30.0f}, {6.6f, 0.5f, 80.0f}, trackMaterial);
    for (float side : {-1.0f, 1.0f})
        AddBox(scene, "Rail", rounded, {side * 3.45f, 0.0f, 30.0f}, {0.3f, 0.5f, 80.0f},
               Material("Lit", rail));
    Material beltMaterial("Scrolling", glm::vec4(1.0f));
    beltMaterial.mainTexture = Texture::Arrows(chevron, belt, 1, 128, 0.22f);
    // 40 repeats over a belt 80 units long make one arrow tile every 2 units; a single repeat
    // would stretch it along the whole belt.
    beltMaterial.mainTextureScale = {1.0f, 40.0f};
    beltMaterial.SetFloat("_SpeedMultiplier", 1.5f);
    beltMaterial.SetVector("_Tiling", {1.0f, 1.0f, 0.0f, 0.0f});
    AddBox(scene, "Conveyor", cube, {-4.25f, -0.1f, 30.0f}, {1.3f, 0.3f, 80.0f}, beltMaterial);

    // The runner: a rounded body with a gun, casting a soft shadow.
    GameObject& runner = scene.CreateGameObject("Runner");
    // The root carries no mesh and no scale, so moving it carries body, head and gun together
    // without distorting them.
    runner.transform().SetLocalPosition({0.0f, 0.0f, 1.5f});
    auto& body = AddBox(scene, "Body", Mesh::Builtin(PrimitiveType::Capsule), {0.0f, 0.75f, 0.0f},
                        {0.6f, 0.5f, 0.6f}, Material("Lit", Hex(0x00B894)), &runner.transform());
    body.castShadows = true;
    AddBox(scene, "Head", Mesh::Builtin(PrimitiveType::Sphere), {0.0f, 1.6f, 0.0f}, {0.5f, 0.5f, 0.5f},
           Material("Lit", Hex(0x00B894)), &runner.transform());
    AddBox(scene, "Gun", rounded, {0.25f, 0.95f, 0.45f}, {0.2f, 0.22f, 0.75f}, Material("Lit", dark),
           &runner.transform());

    // A row of gates: translucent panels in their frames, with their values in bold outlined text.
    for (float side : {-1.0f, 1.0f}) {
        // The left gate (side -1) is the green +10, the right one the red -5.
        const glm::vec4 c = side < 0 ? positive : negative;
        GameObject& gate = scene.CreateGameObject(side < 0 ? "Gate +" : "Gate -");
        gate.transform().SetLocalPosition({side * 1.65f, 0.0f, 15.0f});
        // A copy, so that only the panel becomes translucent and the posts and header keep the
        // opaque colour.
        glm::vec4 panel = c;
        panel.a = 0.55f;
        AddBox(scene, "Panel", cube, {0.0f, 1.35f, 0.0f}, {3.0f, 2.5f, 0.08f}, Material("Transparent", panel),
               &gate.transform());
        for (float edge : {-1.0f, 1.0f})
            AddBox(scene, "Post", rounded, {edge * 1.5f, 1.35f, 0.0f}, {0.2f, 2.7f, 0.2f}, Material("Lit", c),
                   &gate.transform());
        AddBox(scene, "Header", rounded, {0.0f, 2.85f, 0.0f}, {3.2f, 0.45f, 0.25f}, Material("Lit", c),
               &gate.transform());
        // Labels sit just in front of the surface facing the camera, which looks towards +z. The
        // panel's face is at -0.04 and the text at -0.1; the header's face is at -0.125 and its
        // text at -0.16. Any further back and the box would cover them.
        AddLabel(scene, side < 0 ? "+10" : "-5", {0.0f, 1.55f, -0.1f}, 1.0f, glm::vec4(1.0f), dark,
                 &gate.transform());
        AddLabel(scene, "FIRE RATE", {0.0f, 2.85f, -0.16f}, 0.32f, glm::vec4(1.0f), glm::vec4(0.0f),
                 &gate.transform());
    }

    // Blocks with their hit points.
    const glm::vec4 blockColors[] = {green, yellow, purple};
    // Indexed together with blockColors, so both arrays need an entry for each pass of the loop
    // below.
    const char* hp[] = {"12", "30", "64"};
    for (int i = 0; i < 3; ++i) {
        // Centres the row on the track: x is -2.1, 0 and 2.1.
        const float x = (static_cast<float>(i) - 1.0f) * 2.1f;
        auto& block = AddBox(scene, "Block", rounded, {x, 0.6f, 9.5f}, {1.2f, 1.2f, 1.2f},
                             Material("Lit", blockColors[i]));
        block.castShadows = true;
        AddLabel(scene, hp[i], {x, 0.65f, 8.85f}, 0.6f, glm::vec4(1.0f), dark);
    }

    // Coins floating over the track.
    auto motion = &scene.CreateGameObject("Demo").AddComponent<DemoMotion>();
    const auto coinMesh = Mesh::Cylinder(0.5f, 0.12f, 28);
    for (int i = 0; i < 4; ++i) {
        auto& coin = AddBox(scene, "Coin", coinMesh, {-1.2f + 0.8f * static_cast<float>(i), 1.0f, 5.5f},
                            {0.55f, 0.55f, 0.55f}, Material("Lit", money));
        // 90 degrees about x stand the disc on its edge. The second angle starts at -30, -18, -6
        // and 6, so the coins do not turn in step.
        coin.transform().SetLocalEulerAngles({90.0f, -30.0f + 12.0f * static_cast<float>(i), 0.0f});
        coin.castShadows = true;
        // The order of insertion is the index DemoMotion uses to offset the bobbing.
        motion->coins.emplace_back(coin.transform());
    }

    // Saws and an enemy further on, stairs at the end.
    for (float x : {-2.0f, 2.0f}) {
        auto& saw = AddBox(scene, "Saw", Mesh::Builtin(PrimitiveType::SawDisc), {x, 0.75f, 22.0f},
                           {1.6f, 1.6f, 1.0f}, Material("Lit", Hex(0x9AA5B1)));
        // Mirrored angles turn the two saws symmetrically about the middle of the track.
        saw.transform().SetLocalEulerAngles({0.0f, x < 0 ? 60.0f : -60.0f, 0.0f});
        motion->saws.emplace_back(saw.transform());
        // As a child of the saw the hub spins with it and takes on its scale: 0.25 * 1.6 makes it
        // 0.4 across.
        AddBox(scene, "Saw Hub", Mesh::Builtin(PrimitiveType::Cylinder), {0.0f, 0.0f, 0.0f},
               {0.25f, 0.06f, 0.25f}, Material("Lit", dark), &saw.transform())
            .transform()
            .SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    }
    auto& foe = AddBox(scene, "Enemy", Mesh::Builtin(PrimitiveType::Capsule), {0.0f, 0.9f, 27.0f},
                       {0.8f, 0.9f, 0.8f}, Material("Lit", enemy));
    foe.castShadows = true;
    AddBox(scene, "Enemy Head", Mesh::Builtin(PrimitiveType::Sphere), {0.0f, 2.05f, 27.0f},
           {0.6f, 0.6f, 0.6f}, Material("Lit", enemy));
    for (int i = 0; i < 6; ++i) {
        const float z = 32.0f + static_cast<float>(i) * 1.1f;
        const float h = 0.3f + static_cast<float>(i) * 0.45f;
        // Centred at half its height, each step rests on y = 0. Heights go from 0.3 to 2.55, and
        // the depth of 1.1 equals the spacing, so there are no gaps.
        AddBox(scene, "Stair", cube, {0.0f, h * 0.5f, z}, {6.4f, h, 1.1f}, Material("Lit", stair));
        // Slightly wider than the step and 0.01 proud of its front, so the strip's faces do not
        // coincide with the step's and flicker.
        AddBox(scene, "Stair Edge", cube, {0.0f, h, z - 0.5f}, {6.45f, 0.1f, 0.12f},
               Material("Lit", stairEdge));
    }

    // Confetti over the coins.
    GameObject& fx = scene.CreateGameObject("Confetti");
    fx.transform().SetLocalPosition({0.0f, 1.4f, 5.5f});
    auto& confetti = fx.AddComponent<ParticleSystem>();
    // Bursts come from Emit alone: one below, the rest from DemoMotion.
    confetti.playOnAwake = false;
    confetti.startSpeed = {4.0f, 7.0f};
    confetti.startSize = {0.18f, 0.3f};
    // The longest life equals the 1.6 second burst interval, so one burst has about gone when the
    // next begins.
    confetti.startLifetime = {1.0f, 1.6f};
    confetti.gravityModifier = 0.8f;
    confetti.coneAngle = 35.0f;
    confetti.startColor = money;
    confetti.startColorB = Hex(0xFFFFFF);
    confetti.colorOverLifeEnd = {1.0f, 1.0f, 1.0f, 0.0f};
    confetti.sizeOverLifeEnd = 0.4f;
    confetti.Emit(40);
    motion->confetti = &confetti;
    motion->runner = &runner.transform();

    // The camera behind and above the runner, kept there by a virtual camera.
    GameObject& cam = scene.CreateGameObject("Main Camera");
    cam.SetTag("MainCamera");
    auto& camera = cam.AddComponent<Camera>();
    camera.fieldOfView = 60.0f;
    // Beyond the end of the fog at 110, so distant objects fade out before they are clipped.
    camera.farClipPlane = 200.0f;
    cam.AddComponent<CameraBrain>();
    GameObject& follow = scene.CreateGameObject("Follow Camera");
    auto& vcam = follow.AddComponent<VirtualCamera>();
    vcam.follow = &runner.transform();
    vcam.lookAt = &runner.transform();
    vcam.followOffset = {0.0f, 6.2f, -7.0f};
    vcam.lookAtOffset = {0.0f, 0.0f, 6.5f};
    vcam.damping = {0.6f, 0.3f, 0.0f};
    // Starts the camera where the offsets put it, at (0, 6.2, -5.5) looking at (0, 0, 8), so that
    // it need not travel there from the origin in the first frames.
    cam.transform().SetPosition(runner.transform().position() + vcam.followOffset);
    cam.transform().LookAt(runner.transform().position() + vcam.lookAtOffset);

    // A HUD banner and a button, drawn by the UI toolkit over the 3D scene.
    GameObject& canvasObject = scene.CreateGameObject("Canvas");
    canvasObject.AddComponent<Canvas>();
    GameObject& banner = scene.CreateGameObject("Banner", &canvasObject.transform());
    auto& bannerImage = banner.AddComponent<Image>();
    bannerImage.color = Hex(0x1E272E, 0.85f);
    bannerImage.cornerRadius = 36.0f;
    auto& bannerRect = banner.GetComponent<Image>()->rectTransform();
    // Anchor and pivot are both the top centre, so the -60 below is the gap between the canvas's
    // top edge and the banner's. The button mirrors this at the bottom with 110.
    bannerRect.SetAnchors({0.5f, 1.0f});
    bannerRect.pivot = {0.5f, 1.0f};
    bannerRect.anchoredPosition = {0.0f, -60.0f};
    bannerRect.sizeDelta = {640.0f, 150.0f};
    GameObject& title = scene.CreateGameObject("Title", &banner.transform());
    auto& titleText = title.AddComponent<Text>();
    titleText.SetText("LEVEL 1");
    titleText.fontSize = 80.0f;
    titleText.color = glm::vec4(1.0f);
    titleText.rectTransform().Stretch();

    GameObject& button = scene.CreateGameObject("Play Button", &canvasObject.transform());
    auto& buttonImage = button.AddComponent<Image>();
    buttonImage.color = Hex(0x00B894);
    buttonImage.cornerRadius = 48.0f;
    auto& buttonRect = buttonImage.rectTransform();
    buttonRect.SetAnchors({0.5f, 0.0f});
    buttonRect.pivot = {0.5f, 0.0f};
    buttonRect.anchoredPosition = {0.0f, 110.0f};
    buttonRect.sizeDelta = {560.0f, 170.0f};
    GameObject& label = scene.CreateGameObject("Label", &button.transform());
    auto& labelText = label.AddComponent<Text>();
    labelText.SetText("TAP TO PLAY");
    labelText.fontSize = 72.0f;
    labelText.color = glm::vec4(1.0f);
    labelText.outline = true;
    labelText.outlineColor = Hex(0x00806A);
    labelText.rectTransform().Stretch();
}

}  // namespace platform
