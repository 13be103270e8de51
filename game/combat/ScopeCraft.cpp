/*
 * Places aiming aids over the scope picture while the marksman setting is on: holdover marks for
 * fixed ranges, the range to whatever is in the line of sight, and a mark and caption for the
 * wind. Each frame it finds the active camera, asks the ballistics for the drop and drift at a
 * range, and projects that point through the camera into canvas units. The range read by the ray
 * feeds the wind solution, so the ray has to come first.
 */
#include "game/combat/ScopeCraft.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "game/combat/BulletPath.h"
#include "game/combat/FirstPersonController.h"
#include "game/combat/LevelBallistics.h"
#include "game/combat/SniperController.h"
#include "game/profile/BallisticsSetting.h"

#include <cmath>
#include <cstdio>

namespace cw {

namespace {
constexpr float kLabelGap = 14.0f;  // canvas units between two labelled holdover marks
}  // namespace

// Designer fields: craft, holdRanges, holdMarks, rangeText, windMark, windText (all optional),
// longestRange (2000 m). Run time: none stored.
void ScopeCraft::Register(TypeBuilder<ScopeCraft>& t) {
    t.Field("craft", &ScopeCraft::craft, FieldMode::Designer);
    t.Field("holdRanges", &ScopeCraft::holdRanges, FieldMode::Designer);
    t.Field("holdMarks", &ScopeCraft::holdMarks, FieldMode::Designer);
    t.Field("rangeText", &ScopeCraft::rangeText, FieldMode::Designer);
    t.Field("windMark", &ScopeCraft::windMark, FieldMode::Designer);
    t.Field("windText", &ScopeCraft::windText, FieldMode::Designer);
    t.Field("longestRange", &ScopeCraft::longestRange, FieldMode::Designer);
}
CW_REGISTER_TYPE(ScopeCraft)

glm::vec2 ScopeCraft::LensOffset(const Camera& eye, float range, float drop, float drift, const glm::vec2& screenSize,
                                 const glm::vec2& centre, float scale) {
    const Transform& t = eye.GetTransform();
    // Drop and drift are laid off along the eye's own axes, not the world's.
    const glm::vec3 at = t.GetPosition() + t.Forward() * range - t.Up() * drop + t.Right() * drift;
    const glm::vec3 viewport = eye.ViewportOf(at);
    const glm::vec2 pixel = glm::vec2(viewport) * screenSize;
    // Pixels become canvas units from the centre: pixel (980, 500) with centre (960, 540) and
    // scale 2 gives (10, -20). A scale of zero or less yields no offset instead of a division by
    // zero.
    return scale > 0.0f ? (pixel - centre) / scale : glm::vec2(0.0f);
}

std::string ScopeCraft::RangeCaption(std::optional<float> range) {
    if (!range) return "- m";
    return std::to_string(static_cast<int>(std::lround(*range))) + " m";
}

Camera* ScopeCraft::FindEye() {
    // The world is searched only while neither remembered component is live. The rail scope wins
    // when both are.
    if (!(rig && rig->IsLive()) && !(railScope && railScope->IsLive())) {
        World& world = World::Current();
        railScope = world.FindFirst<SniperController>();
        rig = world.FindFirst<FirstPersonController>();
    }
    if (railScope && railScope->IsLive()) return railScope->GetSceneObject().GetComponent<Camera>();
    if (rig && rig->IsLive()) return rig->GetCamera();
    return nullptr;
}

void ScopeCraft::OnFrame() {
    const bool marksman = BallisticsSetting::IsMarksman();
    SceneObject* root = craft.Get();
    // Runs before the early return below, so turning the setting off still hides the aids.
    if (root && root->IsActiveFlag() != marksman) root->SetShown(marksman);
    if (!marksman || !root) return;
    Camera* eye = FindEye();
    const Canvas* canvas = root->FindInParents<Canvas>();
    if (!eye || !canvas) return;
    const float scale = canvas->GetScaleFactor();
    const glm::vec2 screen = canvas->GetScreenRect().size;
    const glm::vec2 centre = UiRect::ScreenRectOf(*root).Center();
    const float speed = SelectedMuzzleSpeed();

    // Through a wide magnification the marks crowd the centre: a mark too close below the last
    // labelled one keeps its stroke and drops its label.
    std::optional<float> labelled;
    // Marks and ranges pair up by index, and entries beyond the shorter list are left untouched.
    for (std::size_t i = 0; i < holdMarks.size() && i < holdRanges.size(); ++i) {
        UiRect* mark = holdMarks[i].Get();
        // Crosswind is zero here, so these marks show drop alone. A range with no arrival hides
        // its mark.
        const auto arrival = ArrivalAt(holdRanges[i], speed, 0.0f);
        if (!mark) continue;
        SceneObject& object = mark->GetSceneObject();
        if (object.IsActiveFlag() != arrival.has_value()) object.SetShown(arrival.has_value());
        if (!arrival) continue;
        mark->offset = {0.0f, LensOffset(*eye, holdRanges[i], arrival->drop, 0.0f, screen, centre, scale).y};
        // With a label at -30, a mark at -40 is only 10 below and loses its label, while one at
        // -46 is 16 below and keeps it. The marks must run downward: one above the last label
        // gives a negative gap and loses its own.
        const bool readable = !labelled || *labelled - mark->offset.y >= kLabelGap;
        if (readable) labelled = mark->offset.y;
        for (const auto& label : object.GetChildren())
            if (label->IsActiveFlag() != readable) label->SetShown(readable);
    }

    const Transform& t = eye->GetTransform();
    RayHitInfo hit;
    // Cleared first, so a ray that hits nothing shows "- m" and not the range of an earlier frame.
    readRange.reset();
    if (Physics::CastRay(Ray{t.GetPosition(), t.Forward()}, hit, longestRange, Physics::AllLayers)) readRange = hit.distance;
    if (Text* shown = rangeText.Get()) shown->text = RangeCaption(readRange);

    // The wind as it moves the bullet across this line of sight.
    const float crosswind = glm::dot(LevelWind(), t.Right());
    const bool windy = LevelWindSpeed() != 0.0f && readRange.has_value();
    // Stays empty when there is no wind, no range or no solution, and that one state hides the
    // mark and blanks the caption.
    std::optional<BulletArrival> arrival;
    if (windy) arrival = ArrivalAt(*readRange, speed, crosswind);
    if (UiRect* mark = windMark.Get()) {
        if (mark->GetSceneObject().IsActiveFlag() != arrival.has_value()) mark->GetSceneObject().SetShown(arrival.has_value());
        // Unlike the holdover marks, this one takes both drop and drift, so it sits where the
        // bullet would arrive at the range just read.
        if (arrival) mark->offset = LensOffset(*eye, *readRange, arrival->drop, arrival->drift, screen, centre, scale);
    }
    if (Text* words = windText.Get()) {
        if (!arrival) {
            words->text = "";
        } else {
            char line[96];
            // The sign of the drift goes into the last word and the number stays positive: a drift
            // of -0.237 m reads "24 cm left".
            std::snprintf(line, sizeof line, "WIND %g km/h: %d cm %s", double(std::abs(LevelWindSpeed())),
                          static_cast<int>(std::lround(std::abs(arrival->drift) * 100.0f)), arrival->drift >= 0.0f ? "right" : "left");
            words->text = line;
        }
    }
}

}  // namespace cw
