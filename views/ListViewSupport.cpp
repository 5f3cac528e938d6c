/*
 * Helpers shared by the list views, from setting up columns to telling other views about changes.
 * Text strips are looked up through the current terminal's painter and edited through a dialog
 * function that may not be set. LangCopyMode sets the project's language tool for the length of a
 * scope.
 */
#include "views/ListViewSupport.h"

#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"

#include <QPushButton>

#include <cstdio>

namespace {

constexpr unsigned kStringDeleteCaption = 27009;  // "Delete"

TerminalPainter* CurrentPainter()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetPainter() : nullptr;
}

} // namespace

void InsertListColumns(CQMListCtrl& list, std::initializer_list<ListColumn> columns)
{
    int index = 0;
    for (const ListColumn& column : columns)
        list.InsertColumn(index++, LoadResString(column.titleId), column.width);
}

void NotifyViews(QWidget* sender, int hint, DBase* object)
{
    Host().UpdateActiveDocumentViews(sender, hint, object);
}

void NotifyReferenceViews(QWidget* sender, int hint, DBase* object)
{
    // Sends nothing while no reference view is open.
    if (IsReferenceViewOpen())
        NotifyViews(sender, hint, object);
}

void SetDefaultButton(QWidget& view, QPushButton* button)
{
    // The other buttons are cleared first, so that the view has one default button.
    for (QPushButton* other : view.findChildren<QPushButton*>())
        if (other != button)
            other->setDefault(false);
    button->setDefault(true);
}

bool AskDelete(unsigned questionId)
{
    // Any answer but Yes counts as a refusal.
    return ShowMessage(LoadResString(questionId), LoadResString(kStringDeleteCaption), MessageIcon::Exclamation,
                       MessageButtons::YesNo, MessageResult::No)
        == MessageResult::Yes;
}

TermObject* FindLedStrip(int ledNumber)
{
    // Without a terminal or a painter there is no strip, and the result is null.
    TerminalPainter* painter = CurrentPainter();
    return painter ? painter->FindStripOfLed(ledNumber) : nullptr;
}

TermObject* FindKeyStrip(int keyNumber)
{
    TerminalPainter* painter = CurrentPainter();
    return painter ? painter->FindStripOfKey(keyNumber) : nullptr;
}

bool CanEditTextStrips()
{
    return bool(GetPictureItemEditors().runTextStripDialog);
}

void EditTextStrip(const TermObject& strip)
{
    const auto& run = GetPictureItemEditors().runTextStripDialog;
    // The views are told only when the dialog function reports success.
    if (run && run(strip.id, nullptr))
        NotifyViews(nullptr, kHintTextStripsChanged, nullptr);
}

LangCopyMode::LangCopyMode(std::uint32_t mode)
{
    if (CLangTool* tool = GetProjectLangTool())
        tool->SetCopyMode(mode);
}

LangCopyMode::~LangCopyMode()
{
    if (CLangTool* tool = GetProjectLangTool())
        tool->SetCopyMode(CLangTool::kShareWhenReusing);
}

std::string NumberText(long long number)
{
    return std::to_string(number);
}

std::string PrefixedNumber(const char* prefix, long long number, const char* suffix)
{
    char text[64];
    // Texts longer than 63 characters are cut off to fit the buffer.
    std::snprintf(text, sizeof text, "%s%lld%s", prefix, number, suffix);
    return text;
}

