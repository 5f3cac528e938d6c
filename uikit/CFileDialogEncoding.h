#pragma once

#include "uikit/COstFileDialog.h"

class QComboBox;

// The program's file dialog with an extra "Encoding:" choice for text exports and imports. It
// always opens on ANSI; an open dialog then follows the file chosen, Unicode for a file that
// begins with a byte-order mark and ANSI for any other, until the user picks an encoding.
// GetEncoding tells the choice afterwards.
class CFileDialogEncoding final : public COstFileDialog
{
    Q_OBJECT
public:
    enum Encoding { kOem = 0, kAnsi = 1, kUnicode = 2 };
    static constexpr int IDC_ENCODING = 1059;

    CFileDialogEncoding(bool open, const QString& defaultExtension = {}, const QString& fileName = {},
                        QWidget* parent = nullptr);

    int GetEncoding() const { return m_encoding; }

    void done(int result) override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    // The choice the dialog itself makes; it leaves the user's own pick alone.
    void SetEncodingOf(int encoding);
    void FollowFile(const QString& path);

    QComboBox* m_encodingBox;
    int m_encoding = kAnsi;
    bool m_pickedByUser = false;
    bool m_settingChoice = false;
};
