/*
 * Turns picture files into library symbols one at a time, asking the user whenever a name does not
 * fit. Run gathers the paths and the colour method, ImportFiles loops over the paths under a
 * progress, and ImportFile loads one picture, settles its name and hands the symbol to the
 * library. A file the user declines gives GoOn and the loop continues, while an unreadable
 * picture, a null library or a refused AddTail gives Stop and ends the run.
 */
#include "dialogs/items/SymbolImport.h"

#include "core/StringTable.h"
#include "dialogs/items/CPreviewFileDialog.h"
#include "dialogs/items/SymbolDialogs.h"
#include "model/DBlockContainer.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QDate>
#include <QFileInfo>
#include <QImageReader>

#include <cstdio>
#include <memory>

namespace {

enum : unsigned {
    kStringReading = 650,
    kStringPredefined = 685,
    kStringLoadFailed = 689,
    kStringNewName = 720,
    kStringAlreadyExists = 776,
    kStringRename = 945,
    kStringNameTooLong = 984,
    kStringWarning = 10101,
    kStringCouldNotOpen = 21304,
    kStringImportTitle = 31327,
};

constexpr const char* kProfileSection = "General";
constexpr const char* kImportPathKey = "Symbols import path";

// Without a current terminal no name counts as predefined, so the loop in ImportFile ends at once.
bool IsPredefined(const std::string& name)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->FindSymbolByName(name);
}

} // namespace

SymbolImport::SymbolImport(QWidget& owner) : m_owner(owner), m_library(GetSymbolContainer()) {}

// Formats png and jpg, for example, give "Graphic files (*.png *.jpg)": Qt expects the patterns
// inside the brackets, parted by spaces.
QStringList SymbolImport::NameFilters()
{
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << QStringLiteral("*.") + QString::fromLatin1(format);
    return {QStringLiteral("Graphic files (%1)").arg(patterns.join(QLatin1Char(' '))), QStringLiteral("All Files (*)")};
}

bool SymbolImport::Run(const std::function<void()>& afterImport)
{
    CPreviewFileDialog dialog(&m_owner);
    dialog.setWindowTitle(ToQt(LoadResString(kStringImportTitle)));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setDirectory(FilePathToQt(Profile::GetString(kProfileSection, kImportPathKey)));
    dialog.setNameFilters(NameFilters());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QStringList files = dialog.selectedFiles();
    // Stored before the colour question, so the folder is remembered even when the user cancels
    // there.
    Profile::WriteString(kProfileSection, kImportPathKey,
                         FilePathFromQt(QFileInfo(files.front()).absolutePath() + QLatin1Char('/')));
    CDiaColorRes method(&m_owner);
    if (method.exec() != QDialog::Accepted)
        return false;
    // The result is dropped on purpose of the return value: true from Run means that the import
    // was started, not that each file went in.
    ImportFiles(files, method.GetMethod(), afterImport);
    return true;
}

bool SymbolImport::ImportFiles(const QStringList& paths, int method, const std::function<void()>& afterImport)
{
    bool stopped = false;
    {
        // The inner block closes the progress before afterImport and the failure message run.
        // OpenProgress may give null, hence the tests.
        std::unique_ptr<Progress> progress = User().OpenProgress(LoadResString(kStringReading) + "...");
        if (progress)
            progress->SetRange(0, int(paths.size()));
        for (int i = 0; i < paths.size() && !stopped; ++i) {
            // Cancel is looked at between files only and leaves stopped false, so a cancelled
            // import still returns true and shows no failure message.
            if (progress && progress->IsCancelled())
                break;
            stopped = ImportFile(paths[i], method, paths.size() == 1 ? m_nameOfOneFile : std::string()) == Step::Stop;
            if (progress)
                progress->SetPosition(i + 1);
        }
    }
    // Runs after a stop as well, because files before the failing one are already in the library.
    if (afterImport)
        afterImport();
    if (stopped)
        ShowMessage(LoadResString(kStringCouldNotOpen), LoadResString(kStringWarning), MessageIcon::Exclamation);
    return !stopped;
}

std::string SymbolImport::AskName(unsigned captionId, const std::string& name)
{
    CSymbolNameDlg dialog(LoadResString(captionId), LoadResString(kStringNewName) + ":", name, &m_owner);
    return dialog.exec() == QDialog::Accepted ? dialog.GetName() : std::string();
}

SymbolImport::Step SymbolImport::ImportFile(const QString& file, int method, const std::string& given)
{
    if (!m_library)
        return Step::Stop;
    const bool longNames = SymbolsHaveLongNames();
    // Both sources are brought to ANSI so that the next line can convert them alike. Only the last
    // suffix is cut: "pump.v2.png" gives "pump.v2".
    const std::string baseName = given.empty() ? FromQt(QFileInfo(file).completeBaseName()) : OemToAnsi(given);
    std::string name = longNames ? AnsiToOem(baseName) : DSymbol::FilterName(OemToUpper(AnsiToOem(baseName)));
    const std::size_t limit = DSymbol().GetMaxNameLength();
    // A limit of 0 means none. With a limit of 8, "MOTORPUMP1" is too long and the question starts
    // from "MOTORPUM"; Cancel skips this file only.
    if (limit > 0 && name.size() > limit) {
        name = AskName(kStringNameTooLong, name.substr(0, limit));
        if (name.empty())
            return Step::GoOn;
    }
    std::unique_ptr<DSymbol> symbol = m_library->CreateSymbol();
    {
        std::unique_ptr<DSymbol> loaded = m_library->CreateSymbol();
        if (longNames) {
            loaded->m_longName.SetText(name);
            // The long name identifies the symbol here, and the short name is derived from it so
            // that it is unique.
            loaded->m_name.SetText(loaded->MakeUniqueName(name));
        } else {
            // The name may come from AskName instead of the upper-casing above, so its case is
            // folded again.
            loaded->m_name.SetText(SymbolNamesIgnoreCase() ? OemToUpper(name) : name);
        }
        loaded->m_maskColor.SetValue(DSymbol::kNoMaskColor);
        std::string reason;
        // Any result but 1 is a failure. The reason, if there is one, goes on a second line, and
        // ImportFiles adds its own message once the run has stopped.
        if (loaded->LoadBitmapFile(FilePathFromQt(file), method, &reason) != 1) {
            ShowMessage(LoadResString(kStringLoadFailed) + (reason.empty() ? "" : "\n" + reason),
                        LoadResString(kStringWarning), MessageIcon::Exclamation);
            return Step::Stop;
        }
        symbol->CopyFrom(*loaded);
    }
    symbol->m_dateCreated.SetText(FromQt(QDate::currentDate().toString(Qt::ISODate)));
    // A reference into the symbol, so each SetText below renames the symbol itself.
    DFName& nameField = longNames ? symbol->m_longName : symbol->m_name;
    while (IsPredefined(nameField.GetString())) {
        const std::string entered = AskName(kStringPredefined, nameField.GetString());
        if (entered.empty())
            return Step::GoOn;
        nameField.SetText(entered);
    }
    // Looks the name up again after each rename. A cancelled rename leaves the name as it was, so
    // the same question comes back.
    while (DSymbol* existing = longNames ? m_library->FindByLongName(nameField.GetString())
                                         : m_library->FindByName(nameField.GetString())) {
        char text[512];
        // The resource text serves as a printf format with one string argument; text beyond 511
        // characters is cut.
        std::snprintf(text, sizeof text, LoadResFormat(kStringAlreadyExists).c_str(),
                      OemToAnsi(nameField.GetString()).c_str());
        CSymbolAlreadyExistDlg question(text, &m_owner);
        const int answer = question.exec();
        if (answer == CSymbolAlreadyExistDlg::kOverwrite) {
            // Objects that show the old symbol by its name show the new picture; whatever keeps the
            // old one hears of it before it goes.
            if (longNames)
                symbol->m_name.SetText(existing->m_name.GetString());
            Host().UpdateActiveDocumentViews(&m_owner, kHintSymbolRemoving, existing);
            if (m_removing)
                m_removing(*existing);
            // The existing pointer must not be used after this call, and the break leaves the loop
            // without another lookup.
            m_library->RemoveSymbol(*existing);
            break;
        }
        if (answer != CSymbolAlreadyExistDlg::kRename)
            return Step::GoOn;
        if (const std::string entered = AskName(kStringRename, nameField.GetString()); !entered.empty())
            nameField.SetText(entered);
    }
    // Taken before the move, which empties the unique_ptr; the hint below still needs the address.
    DSymbol* added = symbol.get();
    if (!m_library->AddTail(std::move(symbol)))
        return Step::Stop;
    if (DBlockContainer* blocks = GetBlockContainer())
        blocks->FitObjectsToScreen();
    Host().UpdateActiveDocumentViews(&m_owner, kHintSymbolsChanged, added);
    Host().SetActiveDocumentModified(true);
    return Step::GoOn;
}
