/*
 * Finds a terminal family's colour scheme files, offers their names in a combo box and passes
 * requests for the scheme dialog to a registered runner. Listing visits the user's folder before
 * the program's, and that order decides which of two equal names is kept. The runner is the one
 * piece of state here, shared by registering, querying and running.
 */
#include "dialogs/setup/ColorSchemeFiles.h"

#include "core/LibraryPath.h"
#include "core/StringTable.h"
#include "platform/FilePathText.h"
#include "platform/UserInteraction.h"
#include "terminals/Terminal.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QStandardItemModel>

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kStringCurrentDefault = 18075;
constexpr unsigned kStringNameOutsideCodePage = 18076;
constexpr std::size_t kPatternLength = 6;  // "\*.clr" after the folder

// Being a local static, the runner is constructed on first use, so registering works even during
// another file's static initialization.
ColorSchemeDialogRunner& Runner()
{
    static ColorSchemeDialogRunner runner;
    return runner;
}

bool IsSchemeFile(const std::filesystem::directory_entry& entry)
{
    // With an error code, an entry whose status cannot be read counts as no scheme file instead of
    // throwing.
    std::error_code error;
    if (!entry.is_regular_file(error))
        return false;
    const std::string name = entry.path().filename().string();
    if (name.empty() || name.front() == '.')  // hidden
        return false;
    std::string extension = entry.path().extension().string();
    // Lowercasing accepts "BLUE.CLR" too; the unsigned char parameter matters because std::tolower
    // is undefined for negative values.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return extension == ".clr";
}

} // namespace

std::string CurrentDefaultSchemeName()
{
    return LoadResString(kStringCurrentDefault);
}

std::filesystem::path ColorSchemeFolder(const Terminal& terminal)
{
    LibraryPath path;
    path.GetColorFolder(terminal.GetFamilyName(), LibraryPath::Library::User);
    return path.GetPath();
}

std::filesystem::path ColorSchemeFileToRead(const Terminal& terminal, const std::filesystem::path& fileName)
{
    LibraryPath path;
    path.FindColorFile(terminal.GetFamilyName(), fileName);
    return path.GetPath();
}

int ListColorSchemeFiles(QComboBox& combo, const Terminal& terminal)
{
    combo.clear();
    int result = 1;
    // A project names its scheme in 8-bit project text: a file whose name those letters cannot hold
    // is shown whole but cannot be chosen.
    QStringList names;
    QStringList unnamable;
    for (LibraryPath::Library library : {LibraryPath::Library::User, LibraryPath::Library::Program}) {
        LibraryPath path;
        path.GetColorFolder(terminal.GetFamilyName(), library);
        const std::filesystem::path& folder = path.GetPath();
        // The pattern's 6 characters must fit as well: the longest folder accepted has kMaxPath -
        // 7 characters. A refused folder only sets the result to 0, and the loop goes on with the
        // other library.
        if (folder.empty() || folder.native().size() + kPatternLength >= LibraryPath::kMaxPath) {
            result = 0;
            continue;
        }
        std::error_code error;
        // A folder that cannot be opened gives an empty range through the error code, so it adds
        // no names and leaves the result unchanged.
        for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
            if (!IsSchemeFile(entry))
                continue;
            // Only the last extension is cut: "a.b.clr" lists as "a.b". A name that changes on the
            // way to project text and back goes to the unselectable list.
            const QString name = FilePathToQt(entry.path().stem().string());
            if (names.contains(name) || unnamable.contains(name))  // the user's hides the shipped one
                continue;
            (ToQt(FromQt(name)) == name ? names : unnamable).append(name);
        }
    }
    const auto byName = [](const QString& a, const QString& b) { return CompareNoCase(a.toStdU16String(), b.toStdU16String()) < 0; };
    std::sort(names.begin(), names.end(), byName);
    std::sort(unnamable.begin(), unnamable.end(), byName);
    combo.addItem(ToQt(CurrentDefaultSchemeName()));
    combo.addItems(names);
    for (const QString& name : unnamable) {
        combo.addItem(name);
        // Disabling works through the item model, so a combo with another model type would leave
        // the entry selectable.
        if (auto* items = qobject_cast<QStandardItemModel*>(combo.model()))
            items->item(combo.count() - 1)->setEnabled(false);
        combo.setItemData(combo.count() - 1, ToQt(LoadResString(kStringNameOutsideCodePage)), Qt::ToolTipRole);
    }
    // Must follow the insertions, because Qt selects the first item added to an empty combo.
    combo.setCurrentIndex(-1);
    return result;
}

void ShowColorSchemeProblems(const std::vector<std::string>& problems)
{
    if (problems.empty())
        return;
    std::string text;
    for (const std::string& problem : problems)
        text.append(text.empty() ? "" : "\n").append(problem);
    ShowMessage(text, "Color scheme", MessageIcon::Exclamation);
}

ColorSchemeDialogRunner RegisterColorSchemeDialog(ColorSchemeDialogRunner runner)
{
    // Returning the old runner lets a caller restore it later; passing an empty one unregisters
    // the dialog.
    return std::exchange(Runner(), std::move(runner));
}

bool HasColorSchemeDialog()
{
    return bool(Runner());
}

bool RunColorSchemeDialog(Terminal& terminal, std::string& name, bool disableApply)
{
    // The first test keeps an empty std::function from being called, which would throw.
    return Runner() && Runner()(terminal, name, disableApply);
}
