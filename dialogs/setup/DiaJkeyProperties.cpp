/*
 * Edits the LED check box and the two I/O addresses of one keyboard on m_copy, the working copy
 * held by the base class. The constructor lays out the rows and ties a binder to each address
 * field, PreInitDialog loads the copy into the controls, and Validate stores the controls back
 * before it judges the addresses. AfterApply then tells the open views.
 */
#include "dialogs/setup/DiaJkeyProperties.h"

#include "uikit/DialogBuilder.h"

#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

DiaJkeyProperties::DiaJkeyProperties(DJkey& keyboard, QWidget* parent) : CardDialogBase(keyboard, parent)
{
    setWindowTitle(ToQt(keyboard.GetTypeDisplayName()));
    m_ledAck = DialogBuilder::Make<QCheckBox>(*this, IDC_LED_ACK);
    m_ledAck->setText(QStringLiteral("LED Acknowledge"));
    m_grid->addWidget(m_ledAck, 0, 0, 1, 4);
    const IORowControls enable =
        AddIORow(*this, *m_grid, 1, "Enable I/O", IDC_ENABLE_IO, IDC_ENABLE_BROWSE, IDC_ENABLE_NAME);
    const IORowControls dim = AddIORow(*this, *m_grid, 2, "Dim I/O", IDC_DIM_IO, IDC_DIM_BROWSE, IDC_DIM_NAME);
    enable.name->setReadOnly(true);
    dim.name->setReadOnly(true);
    // The binders work directly on fields of m_copy, which belongs to the base class and so
    // outlives them.
    m_enable.Attach(enable.label, enable.address, enable.browse, nullptr, nullptr, enable.name, &m_copy.m_ioEnable);
    m_dim.Attach(dim.label, dim.address, dim.browse, nullptr, nullptr, dim.name, &m_copy.m_ioDim);
    AddOkCancel(*this, *m_grid);
}

void DiaJkeyProperties::PreInitDialog()
{
    m_ledAck->setChecked(m_copy.m_ledAck.GetValue() != 0);
    m_ledAck->setEnabled(m_copy.m_ledAck.IsAvailable());
    m_enable.UpdateData(false);
    m_dim.UpdateData(false);
}

bool DiaJkeyProperties::ControlsToCopy()
{
    // An unavailable field has its box disabled by PreInitDialog and keeps its value.
    if (m_ledAck->isEnabled())
        m_copy.m_ledAck.SetValue(m_ledAck->isChecked());
    m_enable.UpdateData(true);
    m_dim.UpdateData(true);
    return true;
}

// The two addresses in order; the first refusal reports itself and fails.
bool DiaJkeyProperties::Validate()
{
    ControlsToCopy();
    return m_enable.ValidateEx(true) && m_dim.ValidateEx(true);
}

void DiaJkeyProperties::AfterApply()
{
    // The hint carries the edited keyboard itself; &m_copy would name this dialog's private copy.
    Host().UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_object);
}
