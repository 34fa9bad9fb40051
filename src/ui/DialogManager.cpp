/*
 * Makes one dialog of each kind at creation and reuses it for each request. Open activates, places
 * and titles the dialog, then the Show methods set the button labels and call its Show. The dialog
 * is returned so that the caller can bind its buttons; when it closes it comes back under this
 * object, inactive.
 */
#include "ui/DialogManager.h"

#include "platform/content/Register.h"
#include "platform/render/TextMesh.h"
#include "ui/Dialog.h"

namespace cs {

CS_REGISTER_COMPONENT(DialogManager)

namespace {
void SetButtonLabel(const std::vector<Ref<TextMesh>>& labels, size_t i, const std::string& text) {
    // Labels beyond those the dialog has are ignored.
    if (i < labels.size() && labels[i]) labels[i]->SetText(text);
}
}  // namespace

void DialogManager::Describe(Fields<DialogManager>& f) {
    f.Add("oneButtonDialogPrefab", &DialogManager::oneButtonDialogPrefab)
        .Add("twoButtonDialogPrefab", &DialogManager::twoButtonDialogPrefab);
}

Dialog* DialogManager::Make(Dialog* prefab) {
    if (!prefab) return nullptr;
    Dialog* dialog = ::cs::Instantiate(prefab, transform());
    // Stays inactive until Open needs it.
    if (dialog) dialog->gameObject()->SetActive(false);
    return dialog;
}

void DialogManager::Awake() {
    oneButtonDialog = Make(oneButtonDialogPrefab.get());
    twoButtonDialog = Make(twoButtonDialogPrefab.get());
}

Dialog* DialogManager::Open(Dialog* dialog, Dialog* prefab, const std::string& title, const std::string& bodyText) {
    // The template is needed too, because position and scale are read from it each time.
    if (!dialog || !prefab) {
        Log::Error("DialogManager has no dialog of that kind");
        return nullptr;
    }
    dialog->gameObject()->SetActive(true);
    // Detached first, so that the local scale set below isn't multiplied by the manager's.
    dialog->transform()->SetParent(nullptr);
    // The template's position serves as an offset from the UI camera: (0, 0, 5) with the camera at
    // (10, 0, 0) gives (10, 0, 5). Without a camera it is used as it is.
    Vector3 position = prefab->transform()->localPosition();
    if (GameObject* uiCamera = GameObject::FindWithTag("UICamera")) position += uiCamera->transform()->position();
    dialog->transform()->SetPosition(position);
    dialog->transform()->SetLocalScale(prefab->transform()->localScale());
    if (dialog->titleText) dialog->titleText->SetText(title);
    if (dialog->bodyText) dialog->bodyText->SetText(bodyText);
    return dialog;
}

Dialog* DialogManager::ShowOneButtonDialog(const std::string& title, const std::string& bodyText,
                                           const std::string& button1Message) {
    Dialog* dialog = Open(oneButtonDialog.get(), oneButtonDialogPrefab.get(), title, bodyText);
    if (!dialog) return nullptr;
    SetButtonLabel(dialog->buttonText, 0, button1Message);
    // Comes after placing, because Show records the panel's resting position.
    dialog->Show();
    return dialog;
}

Dialog* DialogManager::ShowTwoButtonDialog(const std::string& title, const std::string& bodyText,
                                           const std::string& button1Message, const std::string& button2Message) {
    Dialog* dialog = Open(twoButtonDialog.get(), twoButtonDialogPrefab.get(), title, bodyText);
    if (!dialog) return nullptr;
    SetButtonLabel(dialog->buttonText, 0, button1Message);
    SetButtonLabel(dialog->buttonText, 1, button2Message);
    dialog->Show();
    return dialog;
}

}  // namespace cs
