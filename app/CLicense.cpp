/*
 * Loads the licence text in the constructor and shows it in a read-only box closed by one button.
 * A failed open is reported before the controls are built.
 */
#include "app/CLicense.h"

#include "platform/Exceptions.h"
#include "platform/PrivateProfile.h"
#include "platform/UserInteraction.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <cerrno>
#include <fstream>

namespace {

constexpr std::size_t kMaxErrorText = 1024;

} // namespace

CLicense::CLicense(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("License"));
    const std::string path = (GetProgramFolder() / "license.txt").string();
    if (std::ifstream file(path); file) {
        for (std::string line; std::getline(file, line);) {
            // getline drops only the line feed, so a line ending in CR LF arrives as "text\r" and
            // loses its last character here.
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            m_text += line + "\r\r\n";
        }
    } else {
        // A stream need not set errno, so zero falls back to ENOENT below.
        const int error = errno;
        try {
            ThrowSystemFileError(path, error ? error : ENOENT);
        } catch (const FileError& failure) {
            ShowMessage(ErrorMessage(failure).substr(0, kMaxErrorText), {}, MessageIcon::None);
        }
    }

    auto* text = DialogBuilder::Make<QPlainTextEdit>(*this, IDC_LICENSE_TEXT);
    text->setReadOnly(true);
    text->setLineWrapMode(QPlainTextEdit::NoWrap);
    // The box gets plain line feeds in a copy; m_text keeps its own line ends for GetText.
    QString shown = ToQt(m_text);
    text->setPlainText(shown.replace(QStringLiteral("\r\r\n"), QStringLiteral("\n")));
    text->setMinimumSize(560, 320);
    QPushButton* ok = DialogBuilder::MakeButton(*this, IDOK, "OK");
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
}
