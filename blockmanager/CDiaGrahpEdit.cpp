/*
 * Lets the user choose the program that edits bitmaps and starts it on request. The dialog and
 * RunBitmapEditor are linked only by the profile entry: StoreData writes it, and RunBitmapEditor
 * reads it at each start. Programs and folders open through a replaceable ProgramStarter when it
 * has the matching function, otherwise through Qt. SetProgramStarter hands back the previous
 * starter, so a caller can restore it.
 */
#include "blockmanager/CDiaGrahpEdit.h"

#include "core/StringTable.h"
#include "platform/FilePathText.h"
#include "platform/Profile.h"
#include "uikit/COstFileDialog.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectDocument.h"
#include "uikit/QtText.h"
#include "uikit/ViewHelpers.h"

#include <QDesktopServices>
#include <QDir>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QUrl>

#include <utility>

namespace {

constexpr int IDC_FILE_NAME = 532;
constexpr int IDC_BROWSE = 474;
constexpr unsigned kStringSelectGraphEditor = 10076;
constexpr unsigned kStringExeExtension = 10077;
constexpr unsigned kStringExeFilter = 10078;
constexpr const char* kSection = "Settings";
constexpr const char* kKey = "GraphEditorFile";
constexpr const char* kDefaultEditor = "MSPaint";

} // namespace

CDiaGrahpEdit::CDiaGrahpEdit(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(QStringLiteral("Graph Editor"));
    DialogBuilder b(*this);
    b.Edit(IDC_FILE_NAME, "&File Name:");
    connect(b.Button(IDC_BROWSE, "&Browse..."), &QPushButton::clicked, this, [this] { OnBrowse(); });
    b.OkCancel();
}

void CDiaGrahpEdit::PreInitDialog()
{
    m_fileName = Profile::GetString(kSection, kKey, kDefaultEditor);
    Control<QLineEdit>(*this, IDC_FILE_NAME)->setText(FilePathToQt(m_fileName));
}

void CDiaGrahpEdit::StoreData()
{
    m_fileName = FilePathFromQt(Control<QLineEdit>(*this, IDC_FILE_NAME)->text());
    Profile::WriteString(kSection, kKey, m_fileName);
}

void CDiaGrahpEdit::accept()
{
    ProjectDocument* document = GetViewDocument(GetActiveView());
    // The editor's path lives in the profile, not in the project, so the flag is remembered here
    // and put back after the base class has accepted.
    const bool wasModified = document && document->IsModified();
    CDiaGeneral::accept();
    if (document)
        document->SetModifiedFlag(wasModified);
}

void CDiaGrahpEdit::OnBrowse()
{
    const QString extension = ToQt(LoadResString(kStringExeExtension)).remove(QStringLiteral("*."));
    COstFileDialog dialog(true, extension, {}, this);
    dialog.setWindowTitle(ToQt(LoadResString(kStringSelectGraphEditor)));
    // Description and pattern alternate between the bars.
    const QStringList parts = ToQt(LoadResString(kStringExeFilter)).split(QLatin1Char('|'));
    // Empty descriptions come from closing bars: "Programs|*.exe||" splits into four pieces, and
    // the pair made of the last two is skipped.
    for (int i = 0; i + 1 < parts.size(); i += 2)
        if (!parts[i].isEmpty())
            dialog.AddFilter(parts[i], parts[i + 1], i == 0);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return;
    // Only the dialog's own data changes here; the profile is written by StoreData.
    m_fileName = FilePathFromQt(dialog.selectedFiles().first());
    Control<QLineEdit>(*this, IDC_FILE_NAME)->setText(FilePathToQt(m_fileName));
}

namespace {

ProgramStarter& InstalledStarter()
{
    // Created on first use, so it does not depend on the initialization order of other files.
    static ProgramStarter starter;
    return starter;
}

bool StartProgram(const std::string& program)
{
    if (InstalledStarter().start)
        return InstalledStarter().start(program);
    // The path is passed as the program with an empty argument list, so blanks in it do not split
    // it.
    return QProcess::startDetached(FilePathToQt(program), {});
}

bool ExploreFolder(const std::string& folder)
{
    if (InstalledStarter().explore)
        return InstalledStarter().explore(folder);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(FilePathToQt(folder)));
}

} // namespace

ProgramStarter SetProgramStarter(ProgramStarter starter)
{
    return std::exchange(InstalledStarter(), std::move(starter));
}

bool RunBitmapEditor()
{
    const std::string program = Profile::GetString(kSection, kKey, kDefaultEditor);
    // The default editor is the second try when the chosen one does not start; if both fail, the
    // current folder is opened instead.
    for (const std::string& candidate : {program, std::string(kDefaultEditor)})
        if (!candidate.empty() && StartProgram(candidate))
            return true;
    return ExploreFolder(FilePathFromQt(QDir::currentPath()));
}
