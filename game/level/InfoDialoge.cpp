#include "game/level/InfoDialoge.h"

#include "engine/core/Registry.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Shown.h"
#include "engine/ui/Text.h"

namespace cw {

// Designer fields: infoText, infoDialogeMenu, extraDialogesToHide ([]: kept with the scene).
// Run time: extraDialogeToHide (none; the one further object a caller gives). Only the
// one-argument form can be bound: the others take two.
void InfoDialoge::Register(TypeBuilder<InfoDialoge>& t) {
    t.Field("infoText", &InfoDialoge::infoText, FieldMode::Designer);
    t.Field("infoDialogeMenu", &InfoDialoge::infoDialogeMenu, FieldMode::Designer);
    t.Field("extraDialogeToHide", &InfoDialoge::extraDialogeToHide, FieldMode::RunTime);
    t.Field("extraDialogesToHide", &InfoDialoge::sceneDialogesToHide, FieldMode::Designer);
    t.Handler("ShowInformation", static_cast<void (InfoDialoge::*)(const std::string&)>(&InfoDialoge::ShowInformation));
    t.Handler("HideDialoges", &InfoDialoge::HideDialoges);
}
CW_REGISTER_TYPE(InfoDialoge)

void InfoDialoge::ShowMessage(const std::string& msg) {
    if (Text* line = infoText.Get()) line->text = msg;
    SetShown(infoDialogeMenu, true);
}

void InfoDialoge::ShowInformation(const std::string& msg) { ShowMessage(msg); }

void InfoDialoge::ShowInformation(const std::string& msg, SceneObject* extraObj) {
    ShowMessage(msg);
    extraDialogeToHide.Reset(extraObj);
}

void InfoDialoge::ShowInformation(const std::string& msg, std::vector<Ref<SceneObject>>& extraObjs,
                                  const Component& owner) {
    ShowMessage(msg);
    extraDialogesToHide = &extraObjs;
    listOwner.Reset(const_cast<Component*>(&owner));
}

std::vector<Ref<SceneObject>>& InfoDialoge::HeldList() {
    if (extraDialogesToHide != &sceneDialogesToHide && !listOwner) extraDialogesToHide = &sceneDialogesToHide;
    return *extraDialogesToHide;
}

void InfoDialoge::HideDialoges() {
    SetShown(infoDialogeMenu, false);
    SetShown(extraDialogeToHide, false);
    // A copy: hiding runs OnDisabled code that might hand the dialog a list again. Objects
    // destroyed since the dialog opened read empty and are skipped.
    const std::vector<Ref<SceneObject>> targets = HeldList();
    for (const Ref<SceneObject>& o : targets) SetShown(o, false);
    extraDialogeToHide.Reset();
    HeldList().clear();
}

}  // namespace cw
