/*
 * Offers the two kinds of text and switches the language tool while the dialog is still open, so
 * Cancel does not undo a choice. Project and tool may each be missing; the choice is then kept in
 * the dialog alone.
 */
#include "uikit/CUserSystem.h"

#include "core/StringTable.h"
#include "model/CLangTool.h"
#include "model/ProjectTextIndex.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QRadioButton>

namespace {

CLangTool* LangToolOf(DProject* project)
{
    return project ? project->GetLangTool() : nullptr;
}

} // namespace

CUserSystem::CUserSystem(unsigned captionId, QWidget* parent) : QDialog(parent), m_project(GetProject())
{
    setWindowTitle(QStringLiteral("Choose for ") + ToQt(LoadResString(captionId)));
    DialogBuilder builder(*this);
    m_user = builder.Radio(IDC_USER_TEXTS, "&User texts");
    m_system = builder.Radio(IDC_SYSTEM_TEXTS, "&System texts");
    builder.OkCancel();

    CLangTool* tool = LangToolOf(m_project);
    const bool hasSystemTexts = m_project && m_project->BuiltTextIndex().GetLanguageTableCount() > 0;
    // System texts are preset only if the project has tables for them and a tool exists that is
    // already working on them.
    m_choice = hasSystemTexts && tool && !tool->IsUserTexts() ? kSystemTexts : kUserTexts;
    if (!hasSystemTexts) {
        m_system->setEnabled(false);
        // A tool still on system texts is put back, as this project has none.
        if (tool)
            tool->SetUserTexts(true);
    }
    (m_choice == kUserTexts ? m_user : m_system)->setChecked(true);
    // clicked is not emitted by setChecked, so the preset above does not run Choose.
    connect(m_user, &QRadioButton::clicked, this, [this] { Choose(kUserTexts); });
    connect(m_system, &QRadioButton::clicked, this, [this] { Choose(kSystemTexts); });
}

void CUserSystem::Choose(int choice)
{
    m_choice = choice;
    CLangTool* tool = LangToolOf(m_project);
    if (tool && tool->IsUserTexts() != (choice == kUserTexts))
        tool->SetUserTexts(choice == kUserTexts);
}
