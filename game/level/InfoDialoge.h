// The information dialog every screen uses for its messages: one line of text in a modal panel.
// Closing it also hides the screens or offers the caller named when it opened the dialog.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/RegistryFwd.h"

#include <string>
#include <vector>

namespace cw {

class SceneObject;
class Text;

class InfoDialoge : public Component {
public:
    static void Register(TypeBuilder<InfoDialoge>& t);

    Ref<Text> infoText;
    Ref<SceneObject> infoDialogeMenu;

    // Shows `msg`; the objects to hide at the close stay as they are.
    void ShowInformation(const std::string& msg);
    // Shows `msg` and hides `extraObj` at the close (replacing an earlier single object).
    void ShowInformation(const std::string& msg, SceneObject* extraObj);
    // Shows `msg` and hides every object of `extraObjs` at the close. The list is held, not
    // copied, and emptied at the close, so the caller sees it empty afterwards. `owner` is the
    // component that keeps the list as a field: once it is destroyed the held list is gone too,
    // and the dialog falls back to its own list instead of touching freed memory.
    void ShowInformation(const std::string& msg, std::vector<Ref<SceneObject>>& extraObjs, const Component& owner);
    // Closes the dialog and hides the objects named while it was open, then forgets them.
    void HideDialoges();

private:
    void ShowMessage(const std::string& msg);

    Ref<SceneObject> extraDialogeToHide;
    // The scene's own list, empty from the start; the held list until a caller hands over its own.
    std::vector<Ref<SceneObject>> sceneDialogesToHide;
    std::vector<Ref<SceneObject>>* extraDialogesToHide = &sceneDialogesToHide;
    Ref<Component> listOwner;

    // The held list while its owner lives, the scene's own list otherwise.
    std::vector<Ref<SceneObject>>& HeldList();
};

}  // namespace cw
