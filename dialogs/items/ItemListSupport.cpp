/*
 * Small helpers for list dialogs: two yes/no questions, and the display text and name of an
 * address converted from OEM to ANSI.
 */
#include "dialogs/items/ItemListSupport.h"

#include "core/DIOValue.h"
#include "core/StringTable.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/UikitStrings.h"

#include <QPointer>

bool ConfirmDiscard(CDiaGeneral& dialog)
{
    if (!dialog.IsModified())
        return true;
    // The QPointer turns null if the widget is destroyed while the message is up, so the focus is
    // never set on a dead widget.
    const QPointer<QWidget> focus = dialog.focusWidget();
    if (ShowMessage(LoadResString(kStringDiscardQuestion), LoadResString(kStringDiscardCaption),
                    MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::Yes) != MessageResult::Yes) {
        if (focus)
            focus->setFocus();
        return false;
    }
    // Clearing the mark here keeps a second guard from asking about the same edit again.
    dialog.SetModified(false);
    return true;
}

bool ConfirmClear(const char* question)
{
    return ShowMessage(question, "Delete", MessageIcon::Exclamation, MessageButtons::YesNo, MessageResult::No)
           == MessageResult::Yes;
}

std::string AddressText(const DIOValue& address)
{
    // An empty address gives an empty text without being formatted.
    return address.IsEmpty() ? std::string() : OemToAnsi(address.FormatAddress(true));
}

std::string AddressName(const DIOValue& address)
{
    std::string base;
    std::string name;
    std::uint32_t dataType = 0;
    std::uint16_t indexRegister = 0;
    address.SplitAddress(base, dataType, indexRegister, name);
    return OemToAnsi(name);
}
