/*
 * Lets the user fill one of the project's text tables from a built-in language. The box lists the
 * built-in tables the project has, and the Get button runs a language transfer and then lists them
 * again. On OK the chosen table is added to the project under the name of the table whose number
 * the constructor received, and the dialog closes only if that succeeds.
 */
#include "app/CNewSystemLanguage.h"

#include "dialogs/transfer/CDiaTransfer.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/WaitCursor.h"

#include <QComboBox>
#include <QPushButton>

#include <string>

namespace {

// Built-in languages are numbered from 1100 to 1199.
constexpr int kBuiltInLanguageCount = 100;

} // namespace

CNewSystemLanguage::CNewSystemLanguage(int userLanguage, QWidget* parent)
    : QDialog(parent), m_userLanguage(userLanguage)
{
    setWindowTitle(QStringLiteral("User defined system language"));
    DialogBuilder b(*this);
    b.Combo(IDC_COPY_FROM, "Copy from");
    connect(b.Button(IDC_GET, "&Get"), &QPushButton::clicked, this, [this] { OnGet(); });
    b.OkCancel();
    Fill();
}

void CNewSystemLanguage::Fill()
{
    auto* languages = Control<QComboBox>(*this, IDC_COPY_FROM);
    languages->clear();
    if (DProject* project = GetProject())
        for (int index = 0; index < kBuiltInLanguageCount; ++index) {
            // Numbers without a table are left out, so the number is stored with the entry; accept
            // needs it, not the position.
            std::string name;
            if (project->GetBuiltInLanguageTable(index, name))
                languages->addItem(ToQt(name), index);
        }
    // With an empty list there is nothing to copy, so OK stays disabled until a transfer brings a
    // language.
    FindControl(*this, IDOK)->setEnabled(languages->count() > 0);
}

void CNewSystemLanguage::OnGet()
{
    CDiaTransfer transfer(CDiaTransfer::kLanguageTransfer, GetMain(), this);
    transfer.exec();
    // The list is read again however the transfer ended, which also moves the selection back to
    // the start.
    Fill();
}

void CNewSystemLanguage::accept()
{
    DProject* project = GetProject();
    if (!project)
        return;
    auto* languages = Control<QComboBox>(*this, IDC_COPY_FROM);
    const int source = languages->currentIndex() < 0 ? 0 : languages->currentData().toInt();
    std::string name;
    std::string ignored;
    project->GetTextTableName(m_userLanguage, name);
    int result = 0;
    {
        // The block ends the wait cursor before the dialog closes.
        WaitCursor wait;
        result = project->AddLanguage(project->GetBuiltInLanguageTable(source, ignored), name);
    }
    // A negative result leaves the dialog open, so another language can be tried.
    if (result >= 0)
        QDialog::accept();
}
