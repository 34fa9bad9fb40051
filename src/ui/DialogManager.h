#pragma once
// Owns the two reusable modal dialogs (one and two buttons), made from templates at creation.
#include <string>

#include "foundation/SingletonScript.h"

namespace cs {

class Dialog;

class DialogManager : public SingletonScript<DialogManager> {
    CS_COMPONENT(DialogManager, SingletonScript<DialogManager>)
public:
    static void Describe(Fields<DialogManager>& f);

    Ref<Dialog> oneButtonDialogPrefab;
    Ref<Dialog> twoButtonDialogPrefab;
    /// True while a dialog (or the reward screen) is up.
    bool dialogVisible = false;
    /// The panel that is up besides the two dialogs (the reward screen): while it is, only the
    /// buttons under it take input.
    Ref<Transform> modalPanel;
    Ref<Dialog> oneButtonDialog;
    Ref<Dialog> twoButtonDialog;

    bool Visible() const { return dialogVisible; }

    void Awake() override;

    /// The one-button dialog, shown; null when the scene's content has no such template.
    Dialog* ShowOneButtonDialog(const std::string& title, const std::string& bodyText,
                                const std::string& button1Message);
    Dialog* ShowTwoButtonDialog(const std::string& title, const std::string& bodyText,
                                const std::string& button1Message, const std::string& button2Message);

private:
    Dialog* Make(Dialog* prefab);
    Dialog* Open(Dialog* dialog, Dialog* prefab, const std::string& title, const std::string& bodyText);
};

}  // namespace cs
