/*
 * Builds a small modal question whose three buttons mean text strip, local key or global key, and
 * hooks it and the item dialogs into the terminal picture. The three constructor flags decide
 * which buttons are enabled. A click stores its choice before it closes the dialog, so the caller
 * reads GetChoice after exec returns. RegisterPictureItemDialogs must have run before the picture
 * calls these handlers.
 */
#include "dialogs/items/CDiaQStripOrKey.h"

#include "core/StringTable.h"
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/CDiaLed.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UikitStrings.h"

#include <QPushButton>

namespace {

enum : unsigned {
    kIdsEditGlobalOrLocal = 690, kIdsCaption = 33400, kIdsTextStrip = 33401, kIdsLocalKey = 33402,
    kIdsGlobalKey = 33403,
};

} // namespace

CDiaQStripOrKey::CDiaQStripOrKey(bool global, bool local, bool strip, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(ToQt(LoadResString(strip ? kIdsCaption : kIdsEditGlobalOrLocal)));
    DialogBuilder b(*this);
    struct Row { int id; unsigned text; bool enabled; Choice choice; };
    // The table ties a button to its flag and to the choice it yields; a choice that is not
    // available stays visible but disabled.
    const Row rows[] = {{IDC_TEXT_STRIP, kIdsTextStrip, strip, Choice::TextStrip},
                        {IDC_LOCAL_KEY, kIdsLocalKey, local, Choice::LocalKey},
                        {IDC_GLOBAL_KEY, kIdsGlobalKey, global, Choice::GlobalKey}};
    for (const Row& row : rows) {
        QPushButton* button = b.Button(row.id, LoadResString(row.text));
        button->setEnabled(row.enabled);
        // Copied because the lambda outlives both the loop variable and the rows array, which end
        // with the constructor.
        const Choice choice = row.choice;
        connect(button, &QPushButton::clicked, this, [this, choice] {
            m_choice = choice;
            accept();
        });
    }
    connect(b.Button(IDCANCEL, LoadResString(kStringCancel)), &QPushButton::clicked, this, &QDialog::reject);
    // The default is the local key where it may be chosen, else the global key, else the strip.
    for (const int id : {int(IDC_LOCAL_KEY), int(IDC_GLOBAL_KEY), int(IDC_TEXT_STRIP)}) {
        // With global and strip set but not local, the loop passes over the disabled local key and
        // stops at the global one.
        auto* button = Control<QPushButton>(*this, id);
        if (button && button->isEnabled()) {
            button->setDefault(true);
            button->setFocus();
            break;
        }
    }
}

void RegisterPictureItemDialogs()
{
    PictureItemEditors& editors = GetPictureItemEditors();
    editors.askStripOrKey = [](bool global, bool local, bool strip) {
        CDiaQStripOrKey dialog(global, local, strip);
        return dialog.exec() == QDialog::Accepted ? dialog.GetChoice() : PictureItemEditors::Choice::Cancel;
    };
    // The picture counts keys from 0 and the function key dialog from 1, so index 0 opens key 1.
    // The null keyboard marks a key that belongs to the block alone. The LED dialog below takes
    // the index unchanged.
    editors.runLocalKeyDialog = [](DBlock& block, int index) { RunFunctionKeyDialog(&block, nullptr, index + 1); };
    editors.runKeyboardKeyDialog = [](DBlock* block, DJkey& keyboard, int index) {
        RunFunctionKeyDialog(block, &keyboard, index + 1);
    };
    editors.runLedDialog = [](DJkey& keyboard, int index) { RunLedDialog(&keyboard, index); };
    editors.runTextStripDialog = [](std::uint32_t strip, DJkey* keyboard) { return RunTextStripDialog(strip, keyboard); };
}
