/*
 * Adds an encoding choice to the file dialog and keeps it in step with the chosen file. Showing
 * the dialog resets the choice, a newly highlighted file may change it through FollowFile, and
 * accepting looks at the file once more. Two flags tell the user's pick from the dialog's own, and
 * after a user pick the file no longer matters.
 */
#include "uikit/CFileDialogEncoding.h"

#include "drivers/CStdioFileEx.h"
#include "platform/FilePathText.h"
#include "uikit/DialogBuilder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

CFileDialogEncoding::CFileDialogEncoding(bool open, const QString& defaultExtension, const QString& fileName,
                                         QWidget* parent)
    : COstFileDialog(open, defaultExtension, fileName, parent)
{
    m_encodingBox = DialogBuilder::Make<QComboBox>(*this, IDC_ENCODING);
    // The items must stay in the order of the Encoding values, because SetEncodingOf uses the
    // value as the item index.
    m_encodingBox->addItem(QStringLiteral("OEM"), int(kOem));
    m_encodingBox->addItem(QStringLiteral("ANSI"), int(kAnsi));
    m_encodingBox->addItem(QStringLiteral("Unicode"), int(kUnicode));
    auto* label = new QLabel(QStringLiteral("Encoding:"), this);
    label->setBuddy(m_encodingBox);
    // The framework's own dialog lays itself out in a grid: the choice takes a row below its own.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        const int row = grid->rowCount();
        grid->addWidget(label, row, 0);
        grid->addWidget(m_encodingBox, row, 1);
    }
    // Connected after the items are added, so the selection of the first item during filling does
    // not count as a user pick.
    connect(m_encodingBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        m_encoding = m_encodingBox->itemData(index).toInt();
        m_pickedByUser = m_pickedByUser || !m_settingChoice;
    });
    if (open)
        connect(this, &QFileDialog::currentChanged, this, &CFileDialogEncoding::FollowFile);
}

void CFileDialogEncoding::showEvent(QShowEvent* event)
{
    SetEncodingOf(kAnsi);
    m_pickedByUser = false;
    COstFileDialog::showEvent(event);
}

void CFileDialogEncoding::done(int result)
{
    // A name that was typed need not have been highlighted in the list, so the final file is
    // examined before the result is handed on.
    if (result == QDialog::Accepted)
        FollowFile(GetFileName());
    COstFileDialog::done(result);
}

void CFileDialogEncoding::SetEncodingOf(int encoding)
{
    m_settingChoice = true;
    m_encodingBox->setCurrentIndex(encoding);
    // Set directly as well, since the combo box sends no signal when the index stays the same.
    m_encoding = encoding;
    m_settingChoice = false;
}

void CFileDialogEncoding::FollowFile(const QString& path)
{
    if (m_pickedByUser || acceptMode() != QFileDialog::AcceptOpen || path.isEmpty())
        return;
    SetEncodingOf(CStdioFileEx::StartsWithUnicodeMark(FilePathFromQt(path)) ? kUnicode : kAnsi);
}
