#include "game/autoplay/AutoplayBot.h"

#include "engine/automation/ScenarioRunner.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/ScriptedInputSource.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "game/level/DamageManager.h"
#include "game/combat/EnemyShoot.h"
#include "game/combat/BulletPath.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/Hit_Body.h"
#include "game/combat/LevelBallistics.h"
#include "game/combat/LevelFour.h"
#include "game/combat/SniperController.h"
#include "game/level/GameStateManager.h"
#include "game/level/LevelManager.h"
#include "game/outcome/RunRecord.h"
#include "game/profile/BallisticsSetting.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <optional>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace cw {
namespace {

constexpr float kMaxTurnPerFrame = 3.0f;       // degrees: a quick but human flick (180 degrees a second)
constexpr float kEase = 0.3f;                  // share of the remaining aim error taken each frame
constexpr float kSweepPerFrame = 1.5f;         // degrees: the look round while searching
constexpr float kScanDistance = 60.0f;         // metres: how far off the search looks over the ground
constexpr float kSteadySeconds = 0.3f;         // the aim rests on a thug this long before the trigger,
constexpr float kSteadyPerMetre = 0.01f;       // and longer the farther he stands (1.3 s at 100 m)
constexpr float kFireFieldOfView = 30.0f;      // degrees: zoomed in far enough to fire
constexpr float kLineMargin = 0.08f;           // metres around the aim point kept clear of citizens
constexpr int kMaxWaitFrames = 600;            // ten seconds' wait for a hidden thug to show
constexpr int kLookAroundFrames = 240;         // then four seconds of looking round
constexpr float kMaxSlidePerFrame = 0.3f;      // metres along the rail scope's rail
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
    return zone.GetSceneObject().FindInParents<DamageManager>();
}

// The zone a ray strikes first, or null when it strikes something else or nothing.
Hit_Body* ZoneStruck(const Ray& ray, const Hit_Body*& zoneOut) {
    RayHitInfo hit;
    zoneOut = nullptr;
    if (!Physics::CastRay(ray, hit, Physics::Infinity, Physics::AllLayers) || !hit.transform) return nullptr;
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
        rig.camera = Camera::Primary();
        return rig;
    }
    bool CanShoot() const { return rail ? rail->canShoot : walker && walker->canShoot; }
    // The ray the rifle casts when "Fire1" goes down now.
    Ray ShotRay() const {
        if (rail) return camera->RayThroughViewport(glm::vec3(rail->ShotPoint(), 0.0f));
        return camera->RayThroughViewport(glm::vec3(0.5f, 0.5f, 0.0f));
    }
};

// The eye at `origin` sees the point `at` of `person` unobstructed.
bool Sees(const glm::vec3& origin, const DamageManager& person, const glm::vec3& at) {
    const glm::vec3 to = at - origin;
    if (glm::length(to) < 1e-3f) return false;
    const Hit_Body* struck = nullptr;
    ZoneStruck(Ray{origin, glm::normalize(to)}, struck);
    return struck && PersonOf(*struck) == &person;
}

// The zones of a person, the head first: one shot there is enough.
std::vector<Hit_Body*> ZonesOf(const DamageManager& person) {
    std::vector<Hit_Body*> zones = person.GetSceneObject().FindAllInChildren<Hit_Body>();
    std::stable_sort(zones.begin(), zones.end(),
                     [](const Hit_Body* a, const Hit_Body* b) { return (a->Suffix == 0) > (b->Suffix == 0); });
    return zones;
}

// A thug whose delay would cost the level: a hostage thrower, or one firing on the officer.
bool IsUrgent(World& world, const DamageManager& thug) {
    for (LevelFour* throw_ : world.FindAll<LevelFour>())
        if (!throw_->check && (throw_->thug.Get() == &thug || throw_->thug2.Get() == &thug)) return true;
    if (const EnemyShoot* gun = thug.GetSceneObject().GetComponent<EnemyShoot>()) return gun->isPolice && gun->opponent;
    return false;
}

// Where a target is now and how far it moved over the last frame.
struct Aim {
    glm::vec3 at{0.0f};
    glm::vec3 motion{0.0f};
    const DamageManager* person = nullptr;
    const Hit_Body* zone = nullptr;
};

// How far the bullet may land from the zone's centre and still be sure to strike it: a little
// over half its narrowest reach, in metres.
float HoldTolerance(const Hit_Body* zone) {
    const Collider* c = zone ? zone->GetSceneObject().GetComponent<Collider>() : nullptr;
    if (!c) return 0.05f;
    const Collider::ShapeParams shape = c->GetShapeParams();
    const glm::vec3 scale = glm::abs(c->GetWorldPose().scale);
    const float least = std::min({scale.x, scale.y, scale.z});
    float reach = shape.size.x * least;
    if (shape.shape == ColliderShape::Box) reach = std::min({shape.size.x * scale.x, shape.size.y * scale.y, shape.size.z * scale.z});
    return std::clamp(0.55f * reach, 0.03f, 0.15f);
}

constexpr float kBreathFrom = 1.5f;       // degrees off the held point: the breath is held from here on
constexpr float kStepLag = 0.01f;         // seconds: the bullet flies from the next physics step on

// What a marksman works out from the scope: where to hold for a target, and where the bullet
// fired along the sight now would be when it reaches the target's range.
struct Marksmanship {
    float speed = 800.0f;  // the gun's muzzle speed
    glm::vec3 wind{0.0f};  // the level's announced wind
    float step = 1.0f / 60.0f;

    // The horizontal right of a line of sight.
    static glm::vec3 SideOf(const glm::vec3& d) {
        glm::vec3 side = glm::cross(d, glm::vec3(0, 1, 0));
        if (glm::length(side) < 1e-4f) return glm::vec3(1, 0, 0);
        return -glm::normalize(side);
    }
    // The target where the bullet will meet it: led by its motion per frame over the flight.
    glm::vec3 Meeting(const glm::vec3& origin, const Aim& target) const {
        glm::vec3 p = target.at;
        for (int i = 0; i < 2; ++i) {
            const auto a = ArrivalAt(glm::length(p - origin), speed, glm::dot(wind, SideOf(p - origin)));
            if (!a) return target.at;
            p = target.at + target.motion * ((a->time + kStepLag) / step);
        }
        return p;
    }
    // The point to lay the sight on: the meeting point held over by the drop at its range and
    // into the wind by the drift (the reticle's marks and the wind marker show the same).
    glm::vec3 Hold(const glm::vec3& origin, const glm::vec3& meeting) const {
        const glm::vec3 to = meeting - origin;
        const glm::vec3 side = SideOf(to);
        const auto a = ArrivalAt(glm::length(to), speed, glm::dot(wind, side));
        if (!a) return meeting;
        return meeting + glm::vec3(0, 1, 0) * a->drop - side * a->drift;
    }
    // How far a bullet fired along `sight` passes from `meeting`: measured across its flight where
    // it gets there (along its flight it only arrives a moment sooner or later).
    float Miss(const Ray& sight, const glm::vec3& meeting) const {
        BulletPath path;
        path.origin = sight.origin;
        path.velocity = glm::normalize(sight.direction) * speed;
        path.wind = wind;
        const float depth = glm::dot(meeting - sight.origin, glm::normalize(sight.direction));
        const auto a = ArrivalAt(std::max(depth, 0.0f), speed, 0.0f);
        if (!a) return glm::length(meeting - sight.origin);
        const glm::vec3 off = meeting - path.PositionAt(a->time);
        const glm::vec3 along = glm::normalize(path.VelocityAt(a->time));
        return glm::length(off - along * glm::dot(off, along));
    }
};

class Player {
public:
    explicit Player(World& w, double step, bool marksman) : world(w), step(static_cast<float>(step)), marksman(marksman) {}

    // This frame's input, chosen from the scene as it stands after the last frame.
    RecordedFrame Choose() {
        RecordedFrame frame;
        const Rig rig = Rig::Find(world);
        if (!rig.camera || (!rig.walker && !rig.rail)) return frame;
        ++frameCount;
        const Ray ray = rig.ShotRay();
        if (marksman) return ChooseAsMarksman(rig, ray, frame);
        UpdateOnTarget(ray);
        if (rig.CanShoot() && ReadyToFire(rig, ray)) {
            frame.buttons.push_back("Fire1");
            steadyFrames = 0;
            return frame;
        }
        if (rig.rail) {
            if (const auto target = PickRailTarget(rig, ray)) SteerRail(rig, ray, target->at + target->motion, frame);
            return frame;
        }
        Spot(rig);
        const auto target = PickTarget(ray);
        if (target) {
            const float off = AngleBetween(target->at - ray.origin, ray.direction);
            // Zoom in once the target is near the middle of the view; search with the wide view.
            SetZoom(rig, off < glm::radians(10.0f), frame);
            SteerWalker(rig, ray, *target, frame, kMaxTurnPerFrame);
        } else {
            Search(rig, ray, frame);
        }
        return frame;
    }

private:
    // --- the "Marksman" ballistics ----------------------------------------------------------------

    RecordedFrame ChooseAsMarksman(const Rig& rig, const Ray& ray, RecordedFrame& frame) {
        Marksmanship craft{SelectedMuzzleSpeed(), LevelWind(), step};
        std::optional<Aim> target;
        if (rig.rail) {
            target = PickRailTarget(rig, ray, &craft);
        } else {
            Spot(rig);
            target = PickTarget(ray);
        }
        if (!target) {
            steadyOn = nullptr;
            steadyFrames = 0;
            if (rig.walker) Search(rig, ray, frame);
            return frame;
        }
        target->motion = SteadyMotion(*target);
        const glm::vec3 meeting = craft.Meeting(ray.origin, *target);
        const glm::vec3 hold = craft.Hold(ray.origin, meeting);
        const float off = AngleBetween(hold - ray.origin, ray.direction);
        const bool zoomed = rig.rail || rig.camera->fieldOfView <= kFireFieldOfView;
        // The breath is held once the sight closes on the hold, and let go after the shot.
        const ScopeSway& sway = rig.rail ? rig.rail->GetSway() : rig.walker->GetSway();
        const bool breathing = zoomed && off < glm::radians(kBreathFrom) && sway.GetBreath() != ScopeSway::Breath::Recovering;
        if (breathing) frame.buttons.push_back("Run");

        const float miss = craft.Miss(ray, meeting);
        const bool onTarget = zoomed && miss < HoldTolerance(target->zone) && target->person;
        if (onTarget && target->person == steadyOn) {
            ++steadyFrames;
        } else {
            steadyOn = onTarget ? target->person : nullptr;
            steadyFrames = steadyOn ? 1 : 0;
        }
        const float range = glm::length(meeting - ray.origin);
        const bool steady = steadyOn && static_cast<float>(steadyFrames) * step >= kSteadySeconds + kSteadyPerMetre * range;
        if (steady && rig.CanShoot() && LineIsClear(ray.origin, meeting, *steadyOn)) {
            frame.buttons.push_back("Fire1");
            steadyFrames = 0;
            return frame;
        }
        if (rig.rail) {
            // The slide takes a share of the error each frame: led by the motion over that share,
            // it keeps up with a walker instead of trailing him.
            SteerRail(rig, ray, hold + target->motion * (1.0f / kEase), frame);
            return frame;
        }
        const float offTarget = AngleBetween(target->at - ray.origin, ray.direction);
        SetZoom(rig, offTarget < glm::radians(10.0f), frame);
        SteerWalker(rig, ray, Aim{hold, target->motion, target->person}, frame, kMaxTurnPerFrame);
        return frame;
    }

    // The target's motion per frame over the last third of a second: a walker's pace, while a
    // thug swaying on the spot comes out standing (a lead on each sway would miss him).
    glm::vec3 SteadyMotion(const Aim& target) {
        if (target.zone != trackedZone) {
            trackedZone = target.zone;
            track.clear();
        }
        track.push_back(target.at);
        if (track.size() > kTrackFrames) track.pop_front();
        if (track.size() < 2) return target.motion;
        return (track.back() - track.front()) / float(track.size() - 1);
    }

    // The bullet's line to where it meets `thug` passes no cover short of him and no citizen.
    bool LineIsClear(const glm::vec3& origin, const glm::vec3& impact, const DamageManager& thug) const {
        const glm::vec3 to = impact - origin;
        if (glm::length(to) < 1e-3f) return false;
        const Ray line{origin, glm::normalize(to)};
        RayHitInfo hit;
        if (Physics::CastRay(line, hit, Physics::Infinity, Physics::AllLayers) && hit.transform) {
            const Hit_Body* zone = hit.transform->GetSceneObject().GetComponent<Hit_Body>();
            const DamageManager* person = zone ? PersonOf(*zone) : nullptr;
            if (person != &thug && hit.distance < glm::length(to) - 0.5f) return false;
        }
        return ClearOfCitizens(line);
    }

    static float AngleBetween(const glm::vec3& a, const glm::vec3& b) {
        if (glm::length(a) < 1e-6f || glm::length(b) < 1e-6f) return glm::pi<float>();
        return std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f));
    }

    // --- firing --------------------------------------------------------------------------------

    // Counts the frames the rifle's ray has rested on one living thug, as a player holds the aim
    // for a moment before squeezing the trigger.
    void UpdateOnTarget(const Ray& ray) {
        const Hit_Body* zone = nullptr;
        ZoneStruck(ray, zone);
        const DamageManager* person = zone ? PersonOf(*zone) : nullptr;
        if (IsLivingThug(person) && person == steadyOn) {
            ++steadyFrames;
        } else {
            steadyOn = IsLivingThug(person) ? person : nullptr;
            steadyFrames = steadyOn ? 1 : 0;
        }
    }

    bool ReadyToFire(const Rig& rig, const Ray& ray) const {
        if (!steadyOn) return false;
        const float range = glm::length(steadyOn->GetTransform().GetPosition() - ray.origin);
        if (static_cast<float>(steadyFrames) * step < kSteadySeconds + kSteadyPerMetre * range) return false;
        if (rig.walker && rig.camera->fieldOfView > kFireFieldOfView) return false;  // still zooming in
        return ClearOfCitizens(ray);
    }

    // The shot lands a frame from now: rays a hand's breadth around this one must also meet the
    // thug (or at least no citizen), so someone stepping into the line is never hit.
    bool ClearOfCitizens(const Ray& ray) const {
        RayHitInfo hit;
        if (!Physics::CastRay(ray, hit, Physics::Infinity, Physics::AllLayers)) return false;
        glm::vec3 side = glm::cross(ray.direction, glm::vec3(0, 1, 0));
        if (glm::length(side) < 1e-4f) side = glm::vec3(1, 0, 0);
        side = glm::normalize(side);
        const glm::vec3 up = glm::normalize(glm::cross(side, ray.direction));
        const float range = hit.distance;
        for (const glm::vec3& offset : {side, -side, up, -up}) {
            const glm::vec3 aimAt = ray.GetPoint(range) + offset * kLineMargin;
            const Hit_Body* zone = nullptr;
            ZoneStruck(Ray{ray.origin, glm::normalize(aimAt - ray.origin)}, zone);
            const DamageManager* person = zone ? PersonOf(*zone) : nullptr;
            if (person && !person->IsThug() && !person->isDead) return false;
        }
        return true;
    }

    // --- finding thugs ---------------------------------------------------------------------------

    // Thugs the player has laid eyes on: a zone unobstructed and inside the view. Once seen, a
    // thug is remembered, as a player remembers where the last one stood.
    void Spot(const Rig& rig) {
        const glm::vec3 eye = rig.camera->GetTransform().GetPosition();
        for (DamageManager* person : world.FindAll<DamageManager>()) {
            if (!IsLivingThug(person) || Knows(person)) continue;
            for (const Hit_Body* zone : ZonesOf(*person)) {
                if (!zone->GetSceneObject().IsActiveInScene()) continue;
                const glm::vec3 at = ZoneCentre(*zone);
                const glm::vec3 v = rig.camera->ViewportOf(at);
                if (v.z <= 0.0f || v.x < 0.03f || v.x > 0.97f || v.y < 0.03f || v.y > 0.97f) continue;
                if (!Sees(eye, *person, at)) continue;
                known.emplace_back(person);
                break;
            }
        }
    }

    bool Knows(const DamageManager* person) const {
        return std::any_of(known.begin(), known.end(), [&](const Ref<DamageManager>& k) { return k.Get() == person; });
    }

    // The known living thug to turn to: one in sight (the urgent first, then the nearest the aim),
    // led by its motion over one frame; else the nearest known one hiding, to wait for him to show.
    std::optional<Aim> PickTarget(const Ray& ray) {
        std::map<const Hit_Body*, glm::vec3> seen;
        std::optional<Aim> best;
        std::optional<Aim> hiding;
        float bestScore = 1e9f;
        float hidingAngle = 1e9f;
        for (const Ref<DamageManager>& ref : known) {
            DamageManager* person = ref.Get();
            if (!IsLivingThug(person)) continue;
            const float urgency = IsUrgent(world, *person) ? 10.0f : 0.0f;
            bool visible = false;
            for (const Hit_Body* zone : ZonesOf(*person)) {
                if (!zone->GetSceneObject().IsActiveInScene()) continue;
                const glm::vec3 at = ZoneCentre(*zone);
                seen[zone] = at;
                if (!Sees(ray.origin, *person, at)) continue;
                glm::vec3 motion(0.0f);
                if (auto it = lastSeen.find(zone); it != lastSeen.end()) motion = at - it->second;
                const float score = AngleBetween(at - ray.origin, ray.direction) - urgency;
                if (score < bestScore) {
                    bestScore = score;
                    best = Aim{at, motion, person, zone};
                }
                visible = true;
                break;  // the first visible zone of a person (its head when it shows)
            }
            if (!visible) {
                const glm::vec3 head = ZoneCentre(*ZonesOf(*person).front());
                const float angle = AngleBetween(head - ray.origin, ray.direction);
                if (angle < hidingAngle) {
                    hidingAngle = angle;
                    hiding = Aim{head, glm::vec3(0.0f), nullptr};
                }
            }
        }
        lastSeen = std::move(seen);
        if (best) {
            waitedFrames = 0;
            return best;
        }
        // Waiting on a hidden thug has its limit: then look around again for a while.
        if (hiding && ++waitedFrames < kMaxWaitFrames) return hiding;
        if (waitedFrames >= kMaxWaitFrames + kLookAroundFrames) waitedFrames = 0;
        return std::nullopt;
    }

    // Nothing known in sight: zoom out and sweep the view round, looking over the ground below.
    void Search(const Rig& rig, const Ray& ray, RecordedFrame& frame) {
        SetZoom(rig, false, frame);
        const float height = std::max(1.0f, ray.origin.y);
        const float scanPitch = -glm::degrees(std::atan(height / kScanDistance));
        const glm::vec3 flat = glm::normalize(glm::vec3(ray.direction.x, 0.0f, ray.direction.z) + glm::vec3(1e-6f, 0, 0));
        const float yaw = glm::radians(YawOf(flat) + kSweepPerFrame);
        const float pitch = glm::radians(scanPitch);
        const glm::vec3 look(std::sin(yaw) * std::cos(pitch), std::sin(pitch), std::cos(yaw) * std::cos(pitch));
        SteerWalker(rig, ray, Aim{ray.origin + look * 100.0f, glm::vec3(0.0f)}, frame, kSweepPerFrame, 1.0f);
    }

    void SetZoom(const Rig& rig, bool in, RecordedFrame& frame) {
        if (!rig.walker || rig.walker->zoomToggle == in || frameCount - lastZoomPress < 3) return;
        frame.buttons.push_back("Zoom");
        lastZoomPress = frameCount;
    }

    // --- the rail scope ----------------------------------------------------------------------------

    // The living thug's zone the rail scope can bring its offset shot onto with the least slide.
    // With `craft` (the Marksman ballistics), the point the sight is held on for the zone instead
    // of the zone led by a frame.
    std::optional<Aim> PickRailTarget(const Rig& rig, const Ray& ray, const Marksmanship* craft = nullptr) {
        std::map<const Hit_Body*, glm::vec3> seen;
        std::optional<Aim> best;
        float bestCost = 1e9f;
        for (DamageManager* person : world.FindAll<DamageManager>()) {
            if (!IsLivingThug(person)) continue;
            for (const Hit_Body* zone : ZonesOf(*person)) {
                if (!zone->GetSceneObject().IsActiveInScene()) continue;
                const glm::vec3 at = ZoneCentre(*zone);
                seen[zone] = at;
                // The scope turns no further sideways: it must slide to where its offset ray
                // meets the zone, and the sight must be clear from there.
                glm::vec3 motion(0.0f);
                if (auto it = lastSeen.find(zone); it != lastSeen.end()) motion = at - it->second;
                const Aim aim{at, motion, person, zone};
                const glm::vec3 aimAt = craft ? craft->Hold(ray.origin, craft->Meeting(ray.origin, aim)) : at;
                const auto slide = RailSlide(*rig.rail, ray, aimAt);
                if (!slide) continue;
                const glm::vec3 origin = ray.origin + rig.rail->GetTransform().Right() * *slide;
                if (!Sees(origin, *person, at)) continue;
                const float cost = std::abs(*slide) - (IsUrgent(world, *person) ? 100.0f : 0.0f);
                if (cost < bestCost) {
                    bestCost = cost;
                    best = aim;
                }
                break;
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

    // Turns toward the target where it will be next frame, quickly while far off and easing in as
    // the aim closes (a flick, then a steady hand), and swings along with a mover so the aim keeps
    // up with him; never faster than `maxTurn` degrees a frame.
    void SteerWalker(const Rig& rig, const Ray& ray, const Aim& target, RecordedFrame& frame, float maxTurn,
                     float ease = kEase) const {
        const MouseLook& look = rig.walker->m_MouseLook;
        if (std::abs(look.XSensitivity) < 1e-4f || std::abs(look.YSensitivity) < 1e-4f) return;
        const glm::vec3 now = target.at - ray.origin;
        const glm::vec3 next = now + target.motion;
        const float yawRate = WrapDegrees(YawOf(next) - YawOf(now));
        const float pitchRate = PitchOf(next) - PitchOf(now);
        const float yaw =
            std::clamp(WrapDegrees(YawOf(next) - YawOf(ray.direction)) * ease + yawRate, -maxTurn, maxTurn);
        const float pitch = std::clamp((PitchOf(next) - PitchOf(ray.direction)) * ease + pitchRate, -maxTurn, maxTurn);
        if (yaw != 0.0f) frame.axes["Mouse X"] = yaw / look.XSensitivity;
        if (pitch != 0.0f) frame.axes["Mouse Y"] = pitch / look.YSensitivity;
    }

    // The rail scope slides sideways and tilts; its shot leaves the centre by the wind and
    // distance offsets, so the offset ray is what has to meet the target.
    void SteerRail(const Rig& rig, const Ray& ray, const glm::vec3& target, RecordedFrame& frame) const {
        SniperController& scope = *rig.rail;
        if (std::abs(scope.SlidePerUnit()) < 1e-6f) return;
        const auto slide = RailSlide(scope, ray, target);
        if (!slide) return;
        const glm::vec3 to = target - (ray.origin + scope.GetTransform().Right() * *slide);
        const float sideways = std::clamp(*slide * kEase, -kMaxSlidePerFrame, kMaxSlidePerFrame);
        if (std::abs(sideways) > 1e-5f) frame.axes["Mouse X"] = sideways / scope.SlidePerUnit();
        // The tilt follows a smoothed step: aim the next step at the whole remaining error.
        const float error = std::clamp(PitchOf(to) - PitchOf(ray.direction), -kMaxTurnPerFrame, kMaxTurnPerFrame);
        const float s = scope.smoothing >= 1.0f ? scope.smoothing : 1.0f;
        const float wanted = (error - scope.smoothV.x * (1.0f - 1.0f / s)) / scope.speed;
        if (std::abs(wanted) > 1e-6f) frame.axes["Mouse Y"] = wanted;
    }

    World& world;
    float step;
    bool marksman = false;
    static constexpr std::size_t kTrackFrames = 20;
    const Hit_Body* trackedZone = nullptr;
    std::deque<glm::vec3> track;
    std::map<const Hit_Body*, glm::vec3> lastSeen;
    std::vector<Ref<DamageManager>> known;
    const DamageManager* steadyOn = nullptr;
    int steadyFrames = 0;
    int waitedFrames = 0;
    int frameCount = 0;
    int lastZoomPress = -100;
};

void Step(ScenarioRunner& runner, const Json& step) {
    std::string verb;
    runner.RunStep(step, verb);
}

}  // namespace

LevelRunResult AutoplayBot::PlayLevel(int story, int level, const AutoplayOptions& options, RunRecording* record,
                                      const RunRecording* replay) {
    if (story != 1 && story != 2) throw std::runtime_error("the story must be 1 or 2");
    const int ballistics = replay ? replay->ballistics : options.ballistics;
    EngineOptions engineOptions;
    engineOptions.dataDir = options.dataDir.string();
    engineOptions.headless = true;
    engineOptions.seed = options.seed;
    engineOptions.echoLog = false;
    engineOptions.shelf = options.shelf;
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
        Json prefs{{"Map", story}, {story == 1 ? "CurrentLevelOfStoryOne" : "CurrentLevelOfStoryTwo", level}};
        if (ballistics == 1) prefs[BallisticsSetting::BallisticsPref] = 1;
        Step(runner, Json{{"set_prefs", prefs}});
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
    Player player(engine.GetWorld(), options.step, ballistics == 1);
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
            chosen = player.Choose();
        }
        if (record) record->frames.push_back(chosen);
        ScriptedInput held;
        held.axes = chosen.axes;
        held.buttons = chosen.buttons;
        input->Clear();
        input->Hold(std::move(held), 1);
        runner.AdvanceFrames(1, options.step);
        ++frame;
    }
    // The figures are the game's own record of the run, as its end screen shows them, whether the
    // bot chose the shots or a recording fed them.
    if (const RunRecord* run = RunRecord::instance.Get()) {
        result.shots = run->shots;
        result.hits = run->hits;
        result.headshots = run->headshots;
    }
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
        record->ballistics = ballistics;
    }
    return result;
}

}  // namespace cw
