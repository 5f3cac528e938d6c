#include "app/CAboutDlg.h"

#include "app/CLicense.h"
#include "app/COstWinApp.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "uikit/CommandIcon.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr unsigned kStringAbout = 623;
constexpr int kIconSize = 48;

// A static text: shown as written, an ampersand as a character rather than a mnemonic.
QLabel* StaticText(QWidget& parent, int id, const std::string& text)
{
    auto* label = DialogBuilder::Make<QLabel>(parent, id);
    label->setTextFormat(Qt::PlainText);
    label->setText(ToQt(text));
    return label;
}

} // namespace

CAboutDlg::CAboutDlg(QWidget* parent) : CAboutDlg(GetProgramVersion(), GetVersionText(), parent)
{
}

CAboutDlg::CAboutDlg(const ProgramVersion& version, const std::string& versionText, QWidget* parent)
    : QDialog(parent)
{
    setWindowTitle(ToQt(LoadResString(kStringAbout) + " " + version.fileDescription));
    auto* icon = DialogBuilder::Make<QLabel>(*this, IDC_ICON);
    icon->setPixmap(NamedIcon("program").pixmap(kIconSize, kIconSize));
    icon->setAlignment(Qt::AlignTop);

    auto* texts = new QVBoxLayout;
    texts->addWidget(StaticText(*this, IDC_DESCRIPTION, version.fileDescription));
    texts->addWidget(StaticText(*this, IDC_VERSION, versionText));
    texts->addWidget(StaticText(*this, IDC_LEGAL, version.legalCopyright));
    // The stretch takes up the spare height, so the texts stay at the top.
    texts->addStretch();

    auto* buttons = new QVBoxLayout;
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    buttons->addWidget(ok);
    QPushButton* license = DialogBuilder::MakeButton(*this, IDC_LICENSE, "&License");
    connect(license, &QPushButton::clicked, this, [this] { OnLicense(); });
    // The button is made in either case and only hidden without the brand bit, so its id exists in
    // the dialog regardless.
    license->setVisible(COstWinApp::IsBrandBit3());
    buttons->addWidget(license);
    buttons->addStretch();

    // Passing this makes the row the dialog's layout, and adding the two columns gives it
    // ownership of them. The stretch of 1 gives extra width to the texts.
    auto* row = new QHBoxLayout(this);
    row->addWidget(icon);
    row->addLayout(texts, 1);
    row->addLayout(buttons);
}

void CAboutDlg::OnLicense()
{
    // exec returns only once the licence box is closed, so it can live on the stack.
    CLicense license(this);
    license.exec();
}
