/*
 * Reads an owner's name server configuration, strips spaces from text and puts a picked file into
 * a line edit.
 */
#include "dialogs/setup/NameSourcePaths.h"

#include "model/IONamingDrvInt.h"
#include "uikit/QtText.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>

namespace {

constexpr std::size_t kMaxConfig = 260;

} // namespace

std::string OwnerConfig(const IONamingDrvInt& owner)
{
    // Empty without a name server; longer configurations keep their first 260 bytes.
    return owner.HasNameServer() ? owner.GetNameServerConfig().substr(0, kMaxConfig) : std::string();
}

std::string TrimmedLeft(const std::string& text)
{
    const std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

std::string Trimmed(const std::string& text)
{
    std::string trimmed = TrimmedLeft(text);
    // For text of spaces only, find_last_not_of gives npos and npos + 1 wraps to 0, so the erase
    // is valid.
    trimmed.erase(trimmed.find_last_not_of(' ') + 1);
    return trimmed;
}

void BrowseNameFile(QLineEdit& edit, const char* title, const QString& filter)
{
    const QString chosen = QFileDialog::getOpenFileName(&edit, QString::fromLatin1(title),
                                                        QFileInfo(edit.text()).absolutePath(),
                                                        filter + QStringLiteral(";;All Files (*.*)"));
    // Cancelling returns an empty string, which leaves the edit unchanged.
    if (!chosen.isEmpty())
        edit.setText(chosen);
}
