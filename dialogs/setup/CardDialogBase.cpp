/*
 * Builds the pieces settings dialogs share: a labelled I/O address row and the closing button row,
 * both placed in the caller's grid. Address rows go in first, since the button row is appended
 * below whatever the grid holds.
 */
#include "dialogs/setup/CardDialogBase.h"

#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QLineEdit>

QLabel* BuddyLabel(const QString& text, QWidget* parent, QWidget* buddy)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(buddy);
    return label;
}

IORowControls AddIORow(QWidget& dialog, QGridLayout& grid, int row, const char* label, int addressId, int browseId,
                       int nameId)
{
    // The address edit must exist before the label, which takes it as buddy; the braced list then
    // creates the browse button before the name edit.
    auto* address = DialogBuilder::Make<CIOEdit>(dialog, addressId);
    IORowControls controls{BuddyLabel(QString::fromLatin1(label), &dialog, address), address,
                           DialogBuilder::Make<CIOButton>(dialog, browseId), DialogBuilder::Make<QLineEdit>(dialog, nameId)};
    controls.browse->setText(QStringLiteral("I/O"));
    grid.addWidget(controls.label, row, 0);
    grid.addWidget(controls.address, row, 1);
    grid.addWidget(controls.browse, row, 2);
    grid.addWidget(controls.name, row, 3);
    return controls;
}

void AddOkCancel(QDialog& dialog, QGridLayout& grid)
{
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    QPushButton* ok = DialogBuilder::MakeButton(dialog, IDOK, "OK");
    ok->setDefault(true);
    QPushButton* cancel = DialogBuilder::MakeButton(dialog, IDCANCEL, "Cancel");
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, &QDialog::reject);
    row->addWidget(ok);
    row->addWidget(cancel);
    // With rows 0 to 3 filled, rowCount() is 4, so the buttons land below them; the column span of
    // -1 reaches the grid's right edge.
    grid.addLayout(row, grid.rowCount(), 0, 1, -1);
}

void FocusControl(QWidget* control)
{
    if (control)
        control->setFocus();
}
