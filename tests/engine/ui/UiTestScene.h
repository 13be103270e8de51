// A World with one screen-space canvas (1280x720 reference, 1280x720 screen) and helpers that
// place elements in it, shared by the UI tests.
#pragma once

#include "engine/core/LoadContext.h"
#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <gtest/gtest.h>

#include <string>

namespace cw::test {

class UiTestScene : public ::testing::Test {
protected:
    void SetUp() override {
        canvasObject = world.CreateObject("Canvas");
        canvasObject->AddComponent<UiRect>();
        canvas = canvasObject->AddComponent<Canvas>();
    }

    // An element pinned at `anchor` with its origin there too, of `size`, offset by `position`.
    SceneObject* Element(const std::string& name, SceneObject* parent, glm::vec2 anchor, glm::vec2 position, glm::vec2 size,
                        glm::vec2 origin = {0.5f, 0.5f}) {
        SceneObject* o = world.CreateObject(name, parent ? parent : canvasObject);
        auto* rt = o->AddComponent<UiRect>();
        rt->anchorFrom = rt->anchorTo = anchor;
        rt->origin = origin;
        rt->offset = position;
        rt->sizeOverAnchors = size;
        return o;
    }
    // The same, with an Image so the pointer stops on it; placed by its bottom-left corner.
    SceneObject* Panel(const std::string& name, SceneObject* parent, glm::vec2 bottomLeft, glm::vec2 size) {
        SceneObject* o = Element(name, parent, {0.0f, 0.0f}, bottomLeft, size, {0.0f, 0.0f});
        o->AddComponent<Image>();
        return o;
    }
    // Writes a designer field through the registry, as a scene file or the runner would.
    static void WriteField(Component& c, const std::string& field, const Json& value) {
        const FieldInfo* f = c.GetType().FindField(field);
        ASSERT_NE(f, nullptr) << field;
        LiveFieldContext ctx;
        f->set(c, value, ctx);
    }
    static Json ReadField(const Component& c, const std::string& field) {
        const FieldInfo* f = c.GetType().FindField(field);
        return f ? f->get(c) : Json();
    }

    World world;
    SceneObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
};

}  // namespace cw::test
