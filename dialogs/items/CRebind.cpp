/*
 * Offers two radio buttons and converts between them and a mode number: SetMode presets the choice
 * before the dialog runs, and GetMode reads it afterwards, testing the keep-name button first.
 */
#include "dialogs/items/CRebind.h"

#include "uikit/DialogBuilder.h"

#include <QRadioButton>

CRebind::CRebind(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rebind"));
    DialogBuilder builder(*this);
    m_keepName = builder.Radio(IDC_KEEP_NAME, "Update address and keep name on objects");
    m_keepAddress = builder.Radio(IDC_KEEP_ADDRESS, "Update name and keep address on objects");
    builder.OkCancel();
}

void CRebind::SetMode(int mode)
{
    m_keepName->setChecked(mode == kKeepName);
    m_keepAddress->setChecked(mode == kKeepAddress);
}

int CRebind::GetMode() const
{
    if (m_keepName->isChecked())
        return kKeepName;
    return m_keepAddress->isChecked() ? kKeepAddress : -1;
}
