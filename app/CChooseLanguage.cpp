/*
 * Fills a list with the built-in texts and the language tables that fit this program version, then
 * switches the running program to the chosen one. Two maps filled side by side tie a file name to
 * the language name shown for it, and the shown name leads back to the file on OK. The folder
 * searched is one static string shared by the whole program. On OK the table is loaded and made
 * active first, and the choice is written to the profile after that, so a table that fails to load
 * is not remembered.
 */
#include "app/CChooseLanguage.h"

#include "app/AppGlobals.h"
#include "app/COstWinApp.h"
#include "core/ProgramVersion.h"
#include "core/StringTable.h"
#include "platform/Exceptions.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/ProfileFilePath.h"
#include "platform/UserInteraction.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCoreApplication>
#include <QListWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <vector>

namespace {

constexpr const char* kGeneral = "General";
constexpr const char* kLanguageKey = "Language_DLL";
constexpr const char* kOwnTexts = "EXE";
constexpr unsigned kStringLanguageName = 523;
constexpr unsigned kStringTextsReplaced = 35359;
constexpr std::size_t kMaxNameLength = 80;

// The table of a language file when it was made for this program version and parses; else none. A
// file that is no language table (binary data, far too large) is refused as the start-up refuses it.
std::optional<StringTable> ReadMatchingTable(const std::filesystem::path& path)
{
    try {
        const std::string content = StringTable::ReadFile(path.string());
        std::uint32_t first = 0;
        std::uint32_t second = 0;
        // Only the second version number has to match the program's; the first is read but not
        // compared. Text without a readable version is refused before it is parsed.
        if (!StringTable::ReadVersion(content, first, second) || second != GetProgramVersion().secondNumber)
            return std::nullopt;
        return StringTable::Parse(content, path.string());
    } catch (const FileError&) {
        return std::nullopt;
    }
}

std::string& ChosenLanguageFolder()
{
    static std::string folder;
    return folder;
}

} // namespace

CChooseLanguage::CChooseLanguage(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Choose menu language"));
    DialogBuilder b(*this);
    m_list = DialogBuilder::Make<QListWidget>(*this, IDC_LANGUAGES);
    if (auto* outer = qobject_cast<QVBoxLayout*>(layout()))
        outer->insertWidget(0, m_list);
    b.OkCancel();
    connect(m_list, &QListWidget::itemDoubleClicked, this, &CChooseLanguage::accept);
    Fill();
}

std::string CChooseLanguage::LanguageFolder()
{
    const std::string& chosen = ChosenLanguageFolder();
    return chosen.empty() ? FilePathFromQt(QCoreApplication::applicationDirPath()) : chosen;
}

void CChooseLanguage::SetLanguageFolder(std::string folder)
{
    ChosenLanguageFolder() = std::move(folder);
}

void CChooseLanguage::Offer(const std::string& file, std::string name)
{
    // A table without a text 523 has no name to show and is left out of the list.
    if (name.empty())
        return;
    // The cut name serves as list text and as map key alike, so accept() finds the file again from
    // what the list shows.
    name.resize(std::min(name.size(), kMaxNameLength));
    m_nameOfFile[file] = name;
    m_fileOfName[name] = file;
    m_list->addItem(ToQt(name));
}

void CChooseLanguage::Fill()
{
    m_nameOfFile.clear();
    m_fileOfName.clear();
    m_list->clear();
    const std::string current = Profile::GetFilePath(kGeneral, kLanguageKey, kOwnTexts);
    // The name comes from the built-in table, not the active one, so this row reads the same while
    // another language is in use.
    Offer(kOwnTexts, StringTable::Default().Text(kStringLanguageName));

    std::vector<std::filesystem::path> files;
    std::error_code error;
    // With the error code given, a folder that can't be opened yields an empty range, and the
    // built-in texts stay the one offer.
    for (const auto& entry : std::filesystem::directory_iterator(LanguageFolder(), error)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(error) && name.starts_with("lang") && name.ends_with(".txt"))
            files.push_back(entry.path());
    }
    // Directory order is unspecified; sorting gives the list the same order on each run.
    std::sort(files.begin(), files.end());
    for (const std::filesystem::path& path : files)
        if (std::optional<StringTable> table = ReadMatchingTable(path))
            Offer(path.filename().string(), table->Text(kStringLanguageName));

    if (auto found = m_nameOfFile.find(current); found != m_nameOfFile.end()) {
        const QList<QListWidgetItem*> items = m_list->findItems(ToQt(found->second), Qt::MatchExactly);
        if (!items.isEmpty())
            m_list->setCurrentItem(items.front());
    }
}

void CChooseLanguage::accept()
{
    const QListWidgetItem* item = m_list->currentItem();
    auto found = item ? m_fileOfName.find(FromQt(item->text())) : m_fileOfName.end();
    if (found == m_fileOfName.end()) {
        QDialog::accept();
        return;
    }
    const std::string& file = found->second;
    if (file == kOwnTexts) {
        StringTable::UseDefault();
    } else {
        // The table is read anew, since the file may have changed or gone after the list was
        // filled. On failure the active texts and the profile stay as they were.
        std::optional<StringTable> table = ReadMatchingTable(std::filesystem::path(LanguageFolder()) / file);
        if (!table) {
            ShowMessage("Error loading language DLL", {}, MessageIcon::Exclamation);
            QDialog::accept();
            return;
        }
        MakeActive(std::move(*table));
    }
    Profile::WriteFilePath(kGeneral, kLanguageKey, file);
    if (COstWinApp* app = AfxGetApp())
        app->SetHelpFileFor(file == kOwnTexts ? file : (std::filesystem::path(LanguageFolder()) / file).string());
    QDialog::accept();
}

void CChooseLanguage::MakeActive(StringTable table)
{
    const std::vector<unsigned> replaced = StringTable::SetActive(std::move(table));
    if (replaced.empty())
        return;
    std::string ids;
    for (unsigned id : replaced)
        ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    // Loaded after SetActive, so the message itself comes from the new table. Replaced ids 12 and
    // 40 appear in it as "12, 40".
    std::string text = LoadResFormat(kStringTextsReplaced);
    if (const std::size_t at = text.find("%s"); at != std::string::npos)
        text.replace(at, 2, ids);
    ShowMessage(text, {}, MessageIcon::Exclamation);
}
