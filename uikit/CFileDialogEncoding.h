#pragma once

#include "uikit/COstFileDialog.h"

class QComboBox;

// The program's file dialog with an extra "Encoding:" choice for text exports and imports. It
// always opens on ANSI; GetEncoding tells the choice afterwards.
class CFileDialogEncoding final : public COstFileDialog
{
    Q_OBJECT
public:
    enum Encoding { kOem = 0, kAnsi = 1, kUnicode = 2 };
    static constexpr int IDC_ENCODING = 1059;

    CFileDialogEncoding(bool open, const QString& defaultExtension = {}, const QString& fileName = {},
                        QWidget* parent = nullptr);

    int GetEncoding() const { return m_encoding; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QComboBox* m_encodingBox;
    int m_encoding = kAnsi;
};
