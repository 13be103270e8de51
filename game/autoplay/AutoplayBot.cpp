#include "game/autoplay/AutoplayBot.h"

#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/combat/DamageManager.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/SniperController.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelManager.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace cw {
namespace {

constexpr float kMaxTurnPerFrame = 12.0f;      // degrees: a quick but human flick
constexpr float kMaxSlidePerFrame = 0.6f;      // metres along the rail scope's rail
constexpr double kBriefingWait = 40.0;         // seconds of waiting for the briefing's OK to take
constexpr double kUntimedLimit = 120.0;        // game seconds a level without a limit may take
constexpr double kEndingWait = 10.0;           // game seconds for a reported outcome to settle
const char* const kOkButton = "Canvas/ObjectiveScreen/Panel/OkButton";
const char* const kConsentButton = "Canvas/GDPRPanel/Frame/LessRelevantButton";

float WrapDegrees(float a) {
    while (a > 180.0f) a -= 360.0f;
    while (a < -180.0f) a += 360.0f;
    return a;
}

float YawOf(const glm::vec3& d) { return glm::degrees(std::atan2(d.x, d.z)); }
float PitchOf(const glm::vec3& d) { return glm::degrees(std::asin(std::clamp(glm::normalize(d).y, -1.0f, 1.0f))); }

glm::vec3 ZoneCentre(const Hit_Body& zone) {
    if (const Collider* c = zone.GetSceneObject().GetComponent<Collider>()) {
        const Collider::Pose pose = c->GetWorldPose();
        return pose.position + pose.rotation * (c->center * pose.scale);
    }
    return zone.GetTransform().GetPosition();
}

DamageManager* PersonOf(const Hit_Body& zone) {
    if (DamageManager* p = zone.damageManage.Get()) return p;
    return zone.GetSceneObject().GetComponentInParent<DamageManager>();
}

// The zone a ray strikes first, or null when it strikes something else or nothing.
Hit_Body* ZoneStruck(const Ray& ray, const Hit_Body*& zoneOut) {
    RaycastHitInfo hit;
    zoneOut = nullptr;
    if (!Physics::Raycast(ray, hit, Physics::Infinity, Physics::DefaultRaycastLayers) || !hit.transform) return nullptr;
    Hit_Body* zone = hit.transform->GetSceneObject().GetComponent<Hit_Body>();
    zoneOut = zone;
    return zone;
}

bool IsLivingThug(const DamageManager* p) { return p && p->IsThug() && !p->isDead && p->GetSceneObject().IsActiveInScene(); }

std::string OutcomeName(GameStateManager::RunOutcome o) {
    switch (o) {
    case GameStateManager::RunOutcome::Completed: return "completed";
    case GameStateManager::RunOutcome::TimedOut: return "timed_out";
    case GameStateManager::RunOutcome::Failed: return "failed";
    default: return "";
    }
}

bool IsReported(GameStateManager::RunOutcome o) { return o != GameStateManager::RunOutcome::None; }

// The rig the level is played with: the walking rig, or the rail scope where it is active.
struct Rig {
    FirstPersonController* walker = nullptr;
    SniperController* rail = nullptr;
    Camera* camera = nullptr;

    static Rig Find(World& world) {
        Rig rig;
        for (SniperController* s : world.FindAll<SniperController>())
            if (s->IsEnabled() && s->GetSceneObject().IsActiveInScene()) rig.rail = s;
        if (rig.rail) {
            rig.camera = rig.rail->GetSceneObject().GetComponent<Camera>();
            return rig;
        }
        for (FirstPersonController* f : world.FindAll<FirstPersonController>())
            if (f->IsEnabled() && f->GetSceneObject().IsActiveInScene()) rig.walker = f;
        rig.camera = Camera::Main();
        return rig;
    }
    bool CanShoot() const { return rail ? rail->canShoot : walker && walker->canShoot; }
    // The ray the rifle casts when "Fire1" goes down now.
    Ray ShotRay() const {
        if (rail) return camera->RayThroughViewport(glm::vec3(0.5f + rail->windSpeed, 0.5f + rail->distance, 0.0f));
        return camera->RayThroughViewport(glm::vec3(0.5f, 0.5f, 0.0f));
    }
};

class Player {
public:
    explicit Player(World& w, double step) : world(w), step(static_cast<float>(step)) {}

    // This frame's input, chosen from the scene as it stands after the last frame.
    RecordedFrame Choose(LevelRunResult& tally) {
        RecordedFrame frame;
        const Rig rig = Rig::Find(world);
        if (!rig.camera || (!rig.walker && !rig.rail)) return frame;
        if (!zoomed && rig.walker) {
            zoomed = true;
            frame.buttons.push_back("Zoom");
            return frame;
        }
        SettleLastShot(tally);
        const Ray ray = rig.ShotRay();
        if (rig.CanShoot()) {
            const Hit_Body* zone = nullptr;
            ZoneStruck(ray, zone);
            if (zone && IsLivingThug(PersonOf(*zone))) {
                frame.buttons.push_back("Fire1");
                ++tally.shots;
                lastShot = Shot{PersonOf(*zone), PersonOf(*zone)->hp, zone->Suffix == 0};
                return frame;
            }
        }
        const auto target = PickTarget(rig, ray);
        if (!target) return frame;
        if (rig.rail) SteerRail(rig, ray, *target, frame);
        else SteerWalker(rig, ray, *target, frame);
        return frame;
    }

    // A shot still in flight when the level ends is judged by the person's state then.
    void Finish(LevelRunResult& tally) { SettleLastShot(tally); }

private:
    // A shot counts as a hit once its person has lost health (or died) by the next frame.
    struct Shot {
        Ref<DamageManager> person;
        int hpBefore = 0;
        bool head = false;
    };
    void SettleLastShot(LevelRunResult& tally) {
        if (!lastShot) return;
        const DamageManager* p = lastShot->person.Get();
        if (!p || p->isDead || p->hp < lastShot->hpBefore) {
            ++tally.hits;
            if (lastShot->head) ++tally.headshots;
        }
        lastShot.reset();
    }

    World& world;
    float step;
    std::optional<Shot> lastShot;
    bool zoomed = false;
    std::map<const Hit_Body*, glm::vec3> lastSeen;

    // The living thug's zone nearest the aim that the eye can see, led by its motion over one frame.
    std::optional<glm::vec3> PickTarget(const Rig& rig, const Ray& ray) {
        std::map<const Hit_Body*, glm::vec3> seen;
        std::optional<glm::vec3> best;
        float bestAngle = 1e9f;
        for (DamageManager* person : world.FindAll<DamageManager>()) {
            if (!IsLivingThug(person)) continue;
            std::vector<Hit_Body*> zones = person->GetSceneObject().GetComponentsInChildren<Hit_Body>();
            // The head first: one shot there is enough.
            std::stable_sort(zones.begin(), zones.end(), [](const Hit_Body* a, const Hit_Body* b) {
                return (a->Suffix == 0) > (b->Suffix == 0);
            });
            for (const Hit_Body* zone : zones) {
                if (!zone->GetSceneObject().IsActiveInScene()) continue;
                const glm::vec3 at = ZoneCentre(*zone);
                seen[zone] = at;
                glm::vec3 origin = ray.origin;
                float cost = 0.0f;
                if (rig.rail) {
                    // The scope turns no further sideways: it must slide to where its offset ray
                    // meets the zone, and the sight must be clear from there.
                    const auto slide = RailSlide(*rig.rail, ray, at);
                    if (!slide) continue;
                    origin += rig.rail->GetTransform().Right() * *slide;
                    cost = std::abs(*slide);
                }
                const glm::vec3 to = at - origin;
                if (glm::length(to) < 1e-3f) continue;
                const Hit_Body* struck = nullptr;
                ZoneStruck(Ray{origin, glm::normalize(to)}, struck);
                if (!struck || PersonOf(*struck) != person) continue;
                glm::vec3 led = at;
                if (auto it = lastSeen.find(zone); it != lastSeen.end()) led += (at - it->second);
                const float angle = rig.rail ? cost : std::acos(std::clamp(glm::dot(glm::normalize(to), ray.direction), -1.0f, 1.0f));
                if (angle < bestAngle) {
                    bestAngle = angle;
                    best = led;
                }
                break;  // the first visible zone of a person (its head when it shows)
            }
        }
        lastSeen = std::move(seen);
        return best;
    }

    // How far along the rail the scope must slide for its shot ray to meet `at`; none when that
    // lies beyond the rail's ends.
    static std::optional<float> RailSlide(const SniperController& scope, const Ray& ray, const glm::vec3& at) {
        const Transform& t = scope.GetTransform();
        const glm::vec3 forward = t.Forward();
        const float depth = glm::dot(at - ray.origin, forward);
        const float along = glm::dot(ray.direction, forward);
        if (depth <= 0.0f || along <= 1e-4f) return std::nullopt;
        const glm::vec3 onRay = ray.origin + ray.direction * (depth / along);
        const float slide = glm::dot(at - onRay, t.Right());
        const float x = (ray.origin + t.Right() * slide).x;
        if (x < std::min(scope.minX, scope.maxX) - 1e-3f || x > std::max(scope.minX, scope.maxX) + 1e-3f) return std::nullopt;
        return slide;
    }

    void SteerWalker(const Rig& rig, const Ray& ray, const glm::vec3& target, RecordedFrame& frame) const {
        const MouseLook& look = rig.walker->m_MouseLook;
        if (std::abs(look.XSensitivity) < 1e-4f || std::abs(look.YSensitivity) < 1e-4f) return;
        const glm::vec3 to = target - ray.origin;
        const float yaw = std::clamp(WrapDegrees(YawOf(to) - YawOf(ray.direction)), -kMaxTurnPerFrame, kMaxTurnPerFrame);
        const float pitch = std::clamp(PitchOf(to) - PitchOf(ray.direction), -kMaxTurnPerFrame, kMaxTurnPerFrame);
        if (yaw != 0.0f) frame.axes["Mouse X"] = yaw / look.XSensitivity;
        if (pitch != 0.0f) frame.axes["Mouse Y"] = pitch / look.YSensitivity;
    }

    // The rail scope slides sideways and tilts; its shot leaves the centre by the wind and
    // distance offsets, so the offset ray is what has to meet the target.
    void SteerRail(const Rig& rig, const Ray& ray, const glm::vec3& target, RecordedFrame& frame) const {
        SniperController& scope = *rig.rail;
        if (std::abs(scope.speed) < 1e-4f) return;
        const auto slide = RailSlide(scope, ray, target);
        if (!slide) return;
        const glm::vec3 to = target - (ray.origin + scope.GetTransform().Right() * *slide);
        const float sideways = std::clamp(*slide, -kMaxSlidePerFrame, kMaxSlidePerFrame);
        if (std::abs(sideways) > 1e-5f) frame.axes["Mouse X"] = sideways / (scope.speed * step);
        // The tilt follows a smoothed step: aim the next step at the whole remaining error.
        const float error = std::clamp(PitchOf(to) - PitchOf(ray.direction), -kMaxTurnPerFrame, kMaxTurnPerFrame);
        const float s = scope.smoothing >= 1.0f ? scope.smoothing : 1.0f;
        const float wanted = (error - scope.smoothV.x * (1.0f - 1.0f / s)) / scope.speed;
        if (std::abs(wanted) > 1e-6f) frame.axes["Mouse Y"] = wanted;
    }
};

void Step(ScenarioRunner& runner, const Json& step) {
    std::string verb;
    runner.RunStep(step, verb);
}

}  // namespace

LevelRunResult AutoplayBot::PlayLevel(int story, int level, const AutoplayOptions& options, RunRecording* record,
                                      const RunRecording* replay) {
    if (story != 1 && story != 2) throw std::runtime_error("the story must be 1 or 2");
    EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir.string();
    engineOptions.headless = true;
    engineOptions.seed = options.seed;
    engineOptions.echoLog = false;
    Engine engine(engineOptions);
    std::ostringstream quiet;
    ScenarioRunner runner(engine, quiet, options.step);
    auto input = std::make_shared<ScriptedInputSource>();

    LevelRunResult result;
    result.story = story;
    result.level = level;

    // From the boot scene to the level's briefing, as a first session goes.
    try {
        Step(runner, Json{{"boot", true}});
        Step(runner, Json{{"frames", 2}});
        try {
            Step(runner, Json{{"click", kConsentButton}});
        } catch (const RunnerError&) {
            // Consent given in an earlier session: the panel is not there.
        }
        Step(runner, Json{{"seconds", 4}});
        Step(runner, Json{{"set_prefs", {{"Map", story}, {story == 1 ? "CurrentLevelOfStoryOne" : "CurrentLevelOfStoryTwo", level}}}});
        Step(runner, Json{{"load", story == 1 ? "StoryOne_Levels" : "StoryTwo_Levels"}});
        Step(runner, Json{{"frames", 2}});
        bool confirmed = false;
        for (double waited = 0.0; waited < kBriefingWait && !confirmed; waited += 0.25) {
            std::string verb;
            confirmed = runner.RunStep(Json{{"click", kOkButton}}, verb).get<bool>();
            if (!confirmed) Step(runner, Json{{"seconds", 0.25}});
        }
        if (!confirmed) throw std::runtime_error("the briefing's OK never took a click");
    } catch (const RunnerError& e) {
        throw std::runtime_error(std::string("cannot reach the level: ") + e.what());
    }

    GameStateManager* state = GameStateManager::instance.Get();
    if (!state) throw std::runtime_error("the level has no GameStateManager");
    if (state->useTimeLimit) result.timeLimit = state->minutes * 60.0 + state->seconds;
    const double start = Time::GameTime();
    const double limit = (result.timeLimit > 0.0 ? result.timeLimit : kUntimedLimit) + kEndingWait;

    Input::RemoveSource(input.get());
    Input::AddSource(input);
    Player player(engine.GetWorld(), options.step);
    int frame = 0;
    double reportedAt = -1.0;
    while (Time::GameTime() - start < limit) {
        GameStateManager* gsm = GameStateManager::instance.Get();
        const auto outcome = gsm ? gsm->GetRunOutcome() : GameStateManager::RunOutcome::None;
        if (IsReported(outcome) && reportedAt < 0.0) {
            reportedAt = Time::GameTime();
            result.timeUsed = reportedAt - start;
            result.outcomeFrame = frame;
        }
        if (!OutcomeName(outcome).empty()) {
            result.outcome = OutcomeName(outcome);
            break;
        }
        RecordedFrame chosen;
        if (replay) {
            if (frame < static_cast<int>(replay->frames.size())) chosen = replay->frames[static_cast<std::size_t>(frame)];
        } else if (!IsReported(outcome)) {
            chosen = player.Choose(result);
        }
        if (record) record->frames.push_back(chosen);
        if (replay && IsReported(outcome) == false) {
            // The tally of a replay comes from the rifle's own ray at each recorded press.
            if (std::find(chosen.buttons.begin(), chosen.buttons.end(), "Fire1") != chosen.buttons.end()) {
                const Rig rig = Rig::Find(engine.GetWorld());
                if (rig.camera && rig.CanShoot()) {
                    ++result.shots;
                    const Hit_Body* zone = nullptr;
                    ZoneStruck(rig.ShotRay(), zone);
                    if (zone && PersonOf(*zone)) {
                        ++result.hits;
                        if (zone->Suffix == 0) ++result.headshots;
                    }
                }
            }
        }
        ScriptedInput held;
        held.axes = chosen.axes;
        held.buttons = chosen.buttons;
        input->Clear();
        input->Hold(std::move(held), 1);
        runner.AdvanceFrames(1, options.step);
        ++frame;
    }
    if (!replay) player.Finish(result);
    Input::RemoveSource(input.get());
    if (result.outcome.empty()) {
        result.outcome = "timed_out";
        if (result.outcomeFrame < 0) {
            result.outcomeFrame = frame;
            result.timeUsed = Time::GameTime() - start;
        }
    }
    if (record) {
        record->seed = options.seed;
        record->story = story;
        record->level = level;
        record->step = options.step;
        record->outcome = result.outcome;
        record->outcomeFrame = result.outcomeFrame;
    }
    return result;
}

}  // namespace cw
