/*
 * Wraps Qt's widget file dialog so that the typed name, its extension and the selected file type
 * stay in step. On OK, accept() works out the path, AcceptFileName checks it and may complete it,
 * and the base class finishes the dialog only after that. Between name and type the influence runs
 * both ways: FollowExtension picks a type from the name, OnTypeChanged rewrites the name from the
 * type, and m_following stops the first from setting off the second. The file types come from
 * AddFilter, while the allowed extensions are a separate list filled by AddExtension.
 */
#include "uikit/COstFileDialog.h"

#include "core/StringTable.h"
#include "platform/UserInteraction.h"
#include "uikit/QtText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>

namespace {

constexpr unsigned kStringInvalidFileName = 584;
constexpr unsigned kStringSaveAs = 30110;
constexpr unsigned kStringOnlyExtensions = 18000;
constexpr unsigned kStringAreAllowed = 18002;

bool HasWildcards(const QString& name)
{
    return name.contains(u'*') || name.contains(u'?');
}

// The extension of a name with its dot; "." for a name ending in a dot, empty without one.
QString ExtensionOf(const QString& path)
{
    const QString name = QFileInfo(path).fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? QString() : name.mid(dot);
}

// Cuts at the first dot, so "*.tva" gives ".tva", the form ExtensionOf returns for a name.
QString PatternExtension(const QString& pattern)
{
    const qsizetype dot = pattern.indexOf(u'.');
    return dot < 0 ? QString() : pattern.mid(dot);
}

// Whether a new file can be made there: it is made exclusively and removed at once.
bool IsCreatable(const QString& path)
{
    QFile probe(path);
    // NewOnly makes the open fail on an existing file, so the removal below can only hit the file
    // made here.
    if (!probe.open(QIODevice::ReadWrite | QIODevice::NewOnly))
        return false;
    probe.close();
    probe.remove();
    return true;
}

void Refuse(const std::string& text)
{
    ShowMessage(text, LoadResString(kStringSaveAs), MessageIcon::Exclamation);
}

} // namespace

COstFileDialog::COstFileDialog(bool open, const QString& defaultExtension, const QString& fileName, QWidget* parent)
    : QFileDialog(parent)
{
    // The child widgets looked up by object name here and in TypedName exist only in Qt's own
    // dialog, not in a native one.
    setOption(QFileDialog::DontUseNativeDialog);
    setAcceptMode(open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    setDefaultSuffix(defaultExtension);
    if (!fileName.isEmpty())
        SetFileName(fileName);
    connect(this, &QFileDialog::filterSelected, this, &COstFileDialog::OnTypeChanged);
    // textEdited reports the user's typing but not setText, so SetTypedName does not come back
    // through FollowExtension.
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        connect(edit, &QLineEdit::textEdited, this, &COstFileDialog::FollowExtension);
    // Wide enough for the name, size, type and date columns of the detail view, each as wide as its
    // texts (a long name scrolls the view rather than being cut).
    resize(size().expandedTo(QSize(fontMetrics().averageCharWidth() * 110, fontMetrics().height() * 30)));
    if (auto* details = findChild<QTreeView*>(QStringLiteral("treeView")))
        for (int column = 0; column < details->header()->count(); ++column)
            details->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
}

void COstFileDialog::AddExtension(const QString& extension)
{
    m_allowed.append(extension);
}

void COstFileDialog::AddFilter(const QString& description, const QString& pattern, bool current)
{
    // "Projects" with "*.tva" becomes "Projects (*.tva)"; Qt takes the pattern from the
    // parentheses, and the same text later identifies the type.
    m_types.push_back({description, pattern, description + QStringLiteral(" (") + pattern + u')'});
    QStringList filters;
    for (const FileType& type : m_types)
        filters.append(type.filter);
    // Read before setNameFilters, which replaces the list and with it the user's selection.
    const QString selected = current ? m_types.back().filter : selectedNameFilter();
    setNameFilters(filters);
    if (!selected.isEmpty())
        selectNameFilter(selected);
    // Drops the leading "*.", so "*.tva" sets "tva"; the pattern has to start with these two
    // characters.
    if (current)
        setDefaultSuffix(pattern.mid(2));
}

void COstFileDialog::SetInitialDir(const QString& folder)
{
    setDirectory(folder);
}

void COstFileDialog::SetInitialDirFromPath(const QString& path)
{
    SetInitialDir(QFileInfo(path).absolutePath());
}

QString COstFileDialog::GetFolder() const
{
    // Follows the last name set or accepted, not the folder being browsed.
    return QFileInfo(m_fileName).absolutePath();
}

void COstFileDialog::SetFileName(const QString& path)
{
    m_fileName = path;
    selectFile(path);
}

void COstFileDialog::SetTitleId(unsigned id)
{
    setWindowTitle(ToQt(LoadResString(id)));
}

QString COstFileDialog::SelectedTypeExtension() const
{
    const QString selected = selectedNameFilter();
    // Types are told apart by their full filter text, so of two equal ones the first wins.
    for (const FileType& type : m_types)
        if (type.filter == selected)
            return PatternExtension(type.pattern);
    return m_allowed.isEmpty() ? QString() : m_allowed.front();
}

// The path is both input and result: it may come back with an extension added. m_fileName changes
// only on success, so a refused name leaves the earlier one in place.
bool COstFileDialog::AcceptFileName(QString& path)
{
    // Only a name that does not exist yet is probed; an existing file is never opened here.
    if (!HasWildcards(path) && !QFileInfo::exists(path) && !IsCreatable(path)) {
        Refuse(LoadResString(kStringInvalidFileName));
        return false;
    }
    const QString extension = ExtensionOf(path);
    // An empty list allows every extension, and a lone "." counts as none.
    if (!m_allowed.isEmpty() && !extension.isEmpty() && extension != u".") {
        if (!m_allowed.contains(extension, Qt::CaseInsensitive)) {
            std::string text = LoadResString(kStringOnlyExtensions);
            for (const QString& allowed : m_allowed)
                text += " '" + FromQt(allowed) + "' ";
            Refuse(text + LoadResString(kStringAreAllowed));
            return false;
        }
    }
    if (extension.isEmpty() || extension == u".") {
        // "plant." loses its dot first, so that adding ".tva" gives "plant.tva" and not
        // "plant..tva".
        if (extension == u".")
            path.chop(1);
        path += SelectedTypeExtension();
        SetTypedName(QFileInfo(path).fileName());
    }
    FollowExtension(path);
    m_fileName = path;
    return true;
}

void COstFileDialog::accept()
{
    const QStringList chosen = selectedFiles();
    const QString typed = TypedName();
    // Wildcards are the framework's: it shows the matching files.
    if (chosen.isEmpty() || HasWildcards(typed)) {
        QFileDialog::accept();
        return;
    }
    // With the suffix "tva", a typed "plant" arrives here as "plant.tva". It is put back to
    // "plant" in the same folder, so that AcceptFileName adds the selected type's extension
    // instead.
    QString path = chosen.front();
    // The framework's default suffix must not hide a missing extension from the check.
    if (!typed.isEmpty() && ExtensionOf(typed).isEmpty())
        path = QFileInfo(path).dir().filePath(typed);
    if (!AcceptFileName(path))
        return;
    // Hands the completed path back to the dialog before the base class reads the selection again.
    selectFile(path);
    QFileDialog::accept();
}

// The file-type list selects the type of the name's extension (the first type without a match).
void COstFileDialog::FollowExtension(const QString& name)
{
    if (m_types.empty())
        return;
    const QString extension = ExtensionOf(name);
    const FileType* match = &m_types.front();
    for (const FileType& type : m_types)
        if (PatternExtension(type.pattern).compare(extension, Qt::CaseInsensitive) == 0) {
            match = &type;
            break;
        }
    // While this is set OnTypeChanged returns at once, so a type chosen from the name does not
    // rewrite that name.
    m_following = true;
    selectNameFilter(match->filter);
    m_following = false;
}

void COstFileDialog::OnTypeChanged(const QString&)
{
    if (m_following)
        return;
    const QString name = TypedName();
    if (name.isEmpty() || HasWildcards(name))
        return;
    // With "plant.tva" typed and a type "*.txt" chosen, the base "plant" is kept and the edit
    // shows "plant.txt".
    const QString extension = ExtensionOf(name);
    QString base = name;
    if (!extension.isEmpty())
        base.chop(extension.size());
    SetTypedName(base + SelectedTypeExtension());
}

QString COstFileDialog::TypedName() const
{
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        return edit->text();
    return {};
}

// A name starting with "." would read as a bare extension: it gets a "*" in front.
void COstFileDialog::SetTypedName(const QString& name)
{
    // ".tva" is shown as "*.tva", which accept() then treats as a wildcard.
    const QString shown = name.startsWith(u'.') ? u'*' + name : name;
    if (auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(shown);
}
