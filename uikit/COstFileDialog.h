#pragma once

#include <QFileDialog>
#include <QStringList>

#include <vector>

// The program's open and save file dialog: the chosen name must have one of the allowed
// extensions (or none, and then it gets the selected file type's), a new file must be creatable
// where it is chosen, and the file-type list follows the name's extension and back.
class COstFileDialog : public QFileDialog
{
    Q_OBJECT
public:
    // open: an open dialog, else a save dialog. defaultExtension without its dot.
    COstFileDialog(bool open, const QString& defaultExtension = {}, const QString& fileName = {},
                   QWidget* parent = nullptr);

    // With its dot (".tva").
    void AddExtension(const QString& extension);
    // A file type, e.g. ("Projects", "*.tva"); current makes it the selected type and its
    // extension the default one.
    void AddFilter(const QString& description, const QString& pattern, bool current = false);
    void SetInitialDir(const QString& folder);
    // The folder part of a path.
    void SetInitialDirFromPath(const QString& path);
    // The folder of the chosen file.
    QString GetFolder() const;
    void SetFileName(const QString& path);
    QString GetFileName() const { return m_fileName; }
    void SetTitle(const QString& title) { setWindowTitle(title); }
    void SetTitleId(unsigned id);

    // The check on OK: false keeps the dialog open (the user was told why). A name without
    // extension, or ending in ".", gets the selected type's extension.
    bool AcceptFileName(QString& path);
    // The extension of the selected file type: the part of its pattern from the first '.'; with
    // no type selected the first allowed extension.
    QString SelectedTypeExtension() const;

    void accept() override;

private:
    void FollowExtension(const QString& name);
    void OnTypeChanged(const QString& filter);
    QString TypedName() const;
    void SetTypedName(const QString& name);

    struct FileType
    {
        QString description;
        QString pattern;
        QString filter;  // as the dialog shows it
    };
    std::vector<FileType> m_types;
    QStringList m_allowed;
    QString m_fileName;
    bool m_following = false;
};
