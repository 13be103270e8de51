/*
 * Draws living persons as dots on a map that turns with the player. Each frame OnFrame takes the
 * player from GameStateManager, places one dot per living, active person through MapPoint and
 * hides the dots left over. The persons come from a list rebuilt twice a second, and the dots from
 * a pool that DotAt grows on demand and that is never shrunk.
 */
#include "game/level/MiniMapView.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/World.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/level/DamageManager.h"
#include "game/level/GameStateManager.h"

#include <cmath>
#include <string>

namespace cw {

namespace {
// Persons come and go rarely (a level's set-up, a dead body replacing one); looking for them
// twice a second keeps the frame from walking the whole scene.
constexpr double kRefreshSeconds = 0.5;
}  // namespace

// Designer fields: range (80 m), dotSize (12), thugColor (red), citizenColor (light blue).
void MiniMapView::Register(TypeBuilder<MiniMapView>& t) {
    t.Field("range", &MiniMapView::range, FieldMode::Designer);
    t.Field("dotSize", &MiniMapView::dotSize, FieldMode::Designer);
    t.Field("thugColor", &MiniMapView::thugColor, FieldMode::Designer);
    t.Field("citizenColor", &MiniMapView::citizenColor, FieldMode::Designer);
}
CW_REGISTER_TYPE(MiniMapView)

glm::vec2 MiniMapView::MapPoint(const glm::vec3& player, float heading, const glm::vec3& target, float range, float mapRadius) {
    // Height is dropped, so persons on different floors of one spot share a point.
    const glm::vec2 offset{target.x - player.x, target.z - player.z};
    // With heading 0 forward is +z and right is +x; a quarter turn makes forward +x and right -z.
    // The two dot products then give metres to the right and metres ahead.
    const glm::vec2 forward{std::sin(heading), std::cos(heading)};
    const glm::vec2 right{std::cos(heading), -std::sin(heading)};
    glm::vec2 local{glm::dot(offset, right), glm::dot(offset, forward)};
    const float metres = glm::length(local);
    const float reach = range > 0.0f ? range : 1.0f;
    // With range 80 and mapRadius 100, a target 160 m ahead is pulled in to (0, 80) and lands at
    // (0, 100) on the rim, while one 40 m ahead lands at (0, 50). The fallback reach of 1 keeps a
    // zero or negative range from dividing by zero or flipping the map.
    if (metres > reach) local *= reach / metres;
    return local * (mapRadius / reach);
}

void MiniMapView::RefreshPersons() {
    persons.clear();
    if (World* world = World::TryCurrent())
        for (DamageManager* person : world->FindAll<DamageManager>()) persons.emplace_back(person);
}

UiRect* MiniMapView::DotAt(std::size_t index) {
    // Creates what is missing up to `index`, each dot a child of this object. The result is null
    // if that dot has since been destroyed.
    while (dots.size() <= index) {
        SceneObject* dot = World::Current().CreateObject("Dot" + std::to_string(dots.size() + 1), &GetSceneObject());
        auto* rect = dot->AddComponent<UiRect>();
        rect->sizeOverAnchors = {dotSize, dotSize};
        auto* image = dot->AddComponent<Image>();
        image->sprite = "circle";
        image->catchesPointer = false;
        dots.emplace_back(rect);
    }
    return dots[index].Get();
}

void MiniMapView::OnFrame() {
    // nextRefresh starts at -1, so the first frame already looks for persons.
    if (Time::RealTime() >= nextRefresh) {
        RefreshPersons();
        nextRefresh = Time::RealTime() + kRefreshSeconds;
    }
    GameStateManager* level = GameStateManager::instance.Get();
    SceneObject* player = level ? level->player.Get() : nullptr;
    std::size_t shown = 0;
    if (player) {
        const Transform& body = player->GetTransform();
        const glm::vec3 facing = body.Forward();
        // The arguments are x then z to match MapPoint, which measures heading from +z towards +x.
        const float heading = std::atan2(facing.x, facing.z);
        const UiRect* own = GetSceneObject().GetComponent<UiRect>();
        // Half a dot is taken off so that a dot on the rim stays inside the map: a 200 by 200 rect
        // with 12-unit dots gives 100 - 6 = 94.
        const float radius = own ? 0.5f * std::min(own->sizeOverAnchors.x, own->sizeOverAnchors.y) - 0.5f * dotSize : 100.0f;
        for (const Ref<DamageManager>& ref : persons) {
            const DamageManager* person = ref.Get();
            // Checked every frame, so a death between two refreshes removes the dot at once.
            if (!person || person->isDead || !person->GetSceneObject().IsActiveInScene()) continue;
            // Dots are handed out in order and not tied to a person: when the first person dies,
            // the second takes over Dot1. That is why position and colour are both set again each
            // frame.
            UiRect* dot = DotAt(shown++);
            if (!dot) continue;
            dot->offset = MapPoint(body.GetPosition(), heading, person->GetTransform().GetPosition(), range, radius);
            dot->GetSceneObject().SetShown(true);
            if (auto* image = dot->GetSceneObject().GetComponent<Image>())
                image->color = person->type == DamageManager::Role::Citizen ? citizenColor : thugColor;
        }
    }
    for (std::size_t i = shown; i < dots.size(); ++i)
        if (UiRect* dot = dots[i].Get()) dot->GetSceneObject().SetShown(false);
}

int MiniMapView::GetShownDotCount() const {
    int count = 0;
    for (const Ref<UiRect>& dot : dots)
        if (dot && dot->GetSceneObject().IsActiveFlag()) ++count;
    return count;
}

}  // namespace cw
