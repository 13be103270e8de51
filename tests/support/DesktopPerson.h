// A person at the desktop, for tests: every action is an SDL event handed to a desktop session
// (clicks on UI elements, keys, a drag that aims the rifle), and time passes only by its frames.
// Also a first session played that way, from a fresh profile to story one's first level won.
#pragma once

#include "engine/core/World.h"
#include "engine/input/DesktopInputSource.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/DesktopSession.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/Hit_Body.h"
#include "game/level/DamageManager.h"
#include "game/level/GameStateManager.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>

namespace cw::test {

inline constexpr double kStep = 1.0 / 60.0;

// Plays as a person at the desktop: every action is an SDL event handed to the session, and
// time passes only by its frames.
class Person {
public:
    Person(Engine& engine, DesktopSession& desktop) : engine(engine), desktop(desktop) {}

    void Frames(int n) {
        for (int i = 0; i < n; ++i) {
            desktop.RunFrame(kStep);
            ms += 16;
        }
    }
    void Seconds(double s) { Frames(int(std::lround(s / kStep))); }

    // Clicks the centre of the UI element at `path`, as the mouse would, once it is on screen
    // and takes clicks (a person waits out a showcase that holds the buttons).
    void Click(const std::string& path) {
        SceneObject* element = nullptr;
        for (int wait = 0; wait < 20 * 60; ++wait) {
            element = engine.GetWorld().Find(path);
            const Selectable* widget = element ? UiSystem::HandlerOf(*element) : nullptr;
            if (element && element->IsActiveInScene() && (!widget || widget->interactable)) break;
            element = nullptr;
            Frames(1);
        }
        ASSERT_TRUE(element) << path << " never came on screen to take a click";
        const glm::vec2 at = UiRect::ScreenRectOf(*element).Center();
        Mouse(SDL_MOUSEBUTTONDOWN, at);
        Mouse(SDL_MOUSEBUTTONUP, at);
        Frames(2);
    }
    void Key(SDL_Scancode code) {
        for (const Uint32 type : {Uint32(SDL_KEYDOWN), Uint32(SDL_KEYUP)}) {
            SDL_Event e{};
            e.type = type;
            e.key.keysym.scancode = code;
            desktop.HandleEvent(e);
        }
        Frames(1);
    }
    // Holds the left button down on the view and drags it by whole points each frame until the
    // rifle's ray lies on the thug's head, firing with F whenever it lies on any of its zones.
    void AimAndFireAt(const std::string& headPath, double withinSeconds) {
        const glm::vec2 grip{300.0f, 320.0f};
        Mouse(SDL_MOUSEBUTTONDOWN, grip);
        glm::vec2 pointer = grip;
        for (int frame = 0; frame < int(withinSeconds / kStep) && watcherNotes() == 0; ++frame) {
            FirstPersonController* rig = nullptr;
            for (auto* f : engine.GetWorld().FindAll<FirstPersonController>())
                if (f->GetSceneObject().IsActiveInScene()) rig = f;
            SceneObject* head = engine.GetWorld().Find(headPath);
            Camera* camera = Camera::Primary();
            if (!rig || !head || !camera) {
                Frames(1);
                continue;
            }
            const Ray ray = camera->RayThroughViewport(glm::vec3(0.5f, 0.5f, 0.0f));
            if (rig->canShoot && StrikesThug(ray)) {
                Key(SDL_SCANCODE_F);
                continue;
            }
            const glm::vec3 to = glm::normalize(head->GetTransform().GetPosition() - ray.origin);
            float yaw = glm::degrees(std::atan2(to.x, to.z) - std::atan2(ray.direction.x, ray.direction.z));
            while (yaw > 180.0f) yaw -= 360.0f;
            while (yaw < -180.0f) yaw += 360.0f;
            const float pitch = glm::degrees(std::asin(to.y) - std::asin(ray.direction.y));
            const float perPoint = DesktopInputSource::DragLookPerPoint;
            const float dx = std::clamp(std::round(yaw / (perPoint * rig->m_MouseLook.XSensitivity)), -40.0f, 40.0f);
            const float dy = std::clamp(std::round(-pitch / (perPoint * rig->m_MouseLook.YSensitivity)), -40.0f, 40.0f);
            if (dx != 0.0f || dy != 0.0f) {
                pointer += glm::vec2(dx, -dy);  // drawing points run up, the window's down
                SDL_Event e{};
                e.type = SDL_MOUSEMOTION;
                e.motion.x = int(pointer.x);
                e.motion.y = int(720.0f - pointer.y);
                e.motion.xrel = int(dx);
                e.motion.yrel = int(dy);
                desktop.HandleEvent(e);
            }
            Frames(1);
        }
        Mouse(SDL_MOUSEBUTTONUP, pointer);
    }
    void Quit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        desktop.HandleEvent(e);
    }

    std::function<std::size_t()> watcherNotes = [] { return std::size_t(0); };

private:
    void Mouse(Uint32 type, glm::vec2 drawing) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = int(drawing.x);
        e.button.y = int(720.0f - drawing.y);
        e.button.timestamp = ms;
        desktop.HandleEvent(e);
    }
    static bool StrikesThug(const Ray& ray) {
        RayHitInfo hit;
        if (!Physics::CastRay(ray, hit, Physics::Infinity, Physics::AllLayers) || !hit.transform) return false;
        const Hit_Body* zone = hit.transform->GetSceneObject().GetComponent<Hit_Body>();
        if (!zone) return false;
        const DamageManager* person = zone->damageManage.Get();
        if (!person) person = zone->GetSceneObject().FindInParents<DamageManager>();
        return person && person->IsThug() && !person->isDead;
    }

    Engine& engine;
    DesktopSession& desktop;
    Uint32 ms = 1000;
};

// From a fresh profile's boot: the consent, the tutorial's two screens, the level select, story
// one's first level won by a drag and F, and six seconds more (its completion screen is up).
// `notes` counts the level runs that have reported an outcome (the aim stops at the first).
inline void PlayFirstSessionToLevelOne(Engine& engine, DesktopSession& desktop, std::function<std::size_t()> notes) {
    Person person(engine, desktop);
    person.watcherNotes = std::move(notes);
    person.Frames(3);
    person.Click("Canvas/GDPRPanel/Frame/LessRelevantButton");
    person.Seconds(5);
    for (const char* path : {"Canvas/MainMenu/CharactersButton", "Canvas/CharacterScreen/BackButton",
                             "Canvas/MainMenu/WeaponsButton", "Canvas/GearScreen/BackButton", "Canvas/MainMenu/PlayButton",
                             "Canvas/LevelSelection/DifficultyScreen/EasyButton",
                             "Canvas/LevelSelection/LevelsChap1/Buttons/Level1"}) {
        person.Click(path);
        person.Seconds(1);
    }
    // The story scene loads behind its overlay; the OK takes a click once the briefing is typed.
    // (Its class-wide running flag may be left over from an earlier engine in this process: the
    // controller's own state says whether this run has begun.)
    const auto playing = [] {
        const GameStateManager* gsm = GameStateManager::instance.Get();
        return gsm && gsm->IsPlaying();
    };
    for (int tries = 0; tries < 160 && !playing(); ++tries) {
        if (SceneObject* ok = engine.GetWorld().Find("Canvas/ObjectiveScreen/Panel/OkButton"); ok && ok->IsActiveInScene())
            person.Click("Canvas/ObjectiveScreen/Panel/OkButton");
        person.Seconds(0.25);
    }
    ASSERT_TRUE(playing()) << "the briefing's OK did not take the click";
    person.Key(SDL_SCANCODE_Z);
    person.Seconds(0.5);
    person.AimAndFireAt("Level 1/Thug1/Body/Neck/Head", 20.0);
    person.Seconds(6);
}

}  // namespace cw::test
