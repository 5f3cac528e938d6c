/*
 * Builds the file types of the project file dialog from one table of brands and keeps DMain's
 * project directory in step with the user's choice. IsOffered decides which rows count; the
 * constructor and IsProjectFileName both go through it, so the open dialog and the name check
 * agree. AskForProjectFile makes the round trip: it starts from DMain's directory, runs DoModal,
 * which stores the chosen folder there, and hands the chosen name back to its caller.
 */
#include "app/CProjectFileDialog.h"

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinApp.h"
#include "platform/FilePathText.h"
#include "terminals/CurrentTerminal.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"

#include <filesystem>

namespace {

bool IsOfBrand0(const Terminal& t) { return t.IsZavjModel(); }
bool IsOfBrand1(const Terminal& t) { return t.IsTarvikModel(); }
bool IsOfBrand2(const Terminal& t) { return t.IsWqModel(); }
bool IsOfBrand3(const Terminal& t) { return t.IsBxModel(); }
bool IsOfBrand4(const Terminal& t) { return t.IsVornModel(); }
bool IsOfBrand5(const Terminal& t) { return t.IsRukModel(); }
bool IsOfBrand6(const Terminal& t) { return t.IsHnModel(); }

// The filters appear in the order of these rows. A pattern must be "*" followed by the extension
// with its dot, since the code below cuts off exactly one character to get the extension.
constexpr CProjectFileDialog::BrandRow kBrandRows[] = {
    {&COstWinApp::IsBrandBit0, &IsOfBrand0, "Panelforge Project File (*.osa)", "*.osa"},
    {&COstWinApp::IsBrandBit1, &IsOfBrand1, "TARVIK DIVA Project File (*.tva)", "*.tva"},
    {&COstWinApp::IsBrandBit2, &IsOfBrand2, "WQWIN Project File (*.wqa)", "*.wqa"},
    {&COstWinApp::IsBrandBit3, &IsOfBrand3, "Varnel Builder Project File (*.bxa)", "*.bxa"},
    {&COstWinApp::IsBrandBit4, &IsOfBrand4, "k voRN HMI-Programmer Project File (*.vpa)", "*.vpa"},
    {&COstWinApp::IsBrandBit5, &IsOfBrand5, "Kelvo Builder Project File (*.ruk)", "*.ruk"},
    {&COstWinApp::IsBrandBit6, &IsOfBrand6, "HN Programmer Project File (*.hnr)", "*.hnr"},
};

// The filter text without the pattern it shows at its end: the file dialog adds the pattern.
QString Description(const char* filterText)
{
    const QString text = QString::fromLatin1(filterText);
    // Searching from the end leaves an earlier bracket in the name alone: "WQWIN Project File
    // (*.wqa)" gives "WQWIN Project File".
    const qsizetype open = text.lastIndexOf(QStringLiteral(" ("));
    return open < 0 ? text : text.left(open);
}

} // namespace

std::span<const CProjectFileDialog::BrandRow> CProjectFileDialog::BrandTable()
{
    return kBrandRows;
}

bool CProjectFileDialog::IsOffered(const BrandRow& row, bool open, const Terminal* model)
{
    if (row.buildFlag())
        return true;
    // A save without a current terminal gets the build flag's types alone. Opening does not look
    // at model, which is why IsProjectFileName can pass null.
    if (!open)
        return model && row.modelQuery(*model);
    return COstWinApp::IsInternalBuild();
}

bool CProjectFileDialog::IsProjectFileName(const std::string& fileName)
{
    const QString name = FilePathToQt(fileName);
    // "*.osa" becomes ".osa", so "PLANT.OSA" matches and "plantosa" does not.
    for (const BrandRow& row : kBrandRows)
        if (IsOffered(row, true, nullptr) && name.endsWith(QLatin1String(row.pattern).mid(1), Qt::CaseInsensitive))
            return true;
    return false;
}

CProjectFileDialog::CProjectFileDialog(const std::string& fileName, const std::string& initialFolder, unsigned titleId,
                                       bool open, QWidget* parent)
    : COstFileDialog(open, {}, {}, parent ? parent : GetMainFrame())
{
    SetTitleId(titleId);
    setOption(QFileDialog::DontConfirmOverwrite, false);
    const Terminal* model = GetCurrentTerminal();
    bool first = true;
    for (const BrandRow& row : kBrandRows)
        if (IsOffered(row, open, model)) {
            const QString pattern = QString::fromLatin1(row.pattern);
            AddExtension(pattern.mid(1));
            AddFilter(Description(row.filterText), pattern, first);
            first = false;
        }
    const std::filesystem::path given(fileName);
    // Saving "/work/a.osa" starts in "/work" whatever initialFolder says; a bare "a.osa" has no
    // parent path and falls back to initialFolder.
    if (!open && given.has_parent_path())
        SetInitialDir(FilePathToQt(given.parent_path().string()));
    else if (!initialFolder.empty())
        SetInitialDir(FilePathToQt(initialFolder));
    if (!fileName.empty())
        SetFileName(FilePathToQt(fileName));
}

int CProjectFileDialog::DoModal()
{
    const int result = exec();
    if (result == QDialog::Accepted)
        if (DMain* main = GetMain())
            main->SetProjectDirectory(FilePathFromQt(GetFolder()));
    return result;
}

bool AskForProjectFile(std::string& fileName, unsigned titleId, bool open)
{
    DMain* main = GetMain();
    CProjectFileDialog dialog(fileName, main ? main->GetProjectDirectory() : std::string(), titleId, open);
    if (dialog.DoModal() != QDialog::Accepted || dialog.GetFileName().isEmpty())
        return false;
    // Written after OK with a name; a cancelled dialog leaves the caller's proposal untouched.
    fileName = FilePathFromQt(dialog.GetFileName());
    return true;
}
