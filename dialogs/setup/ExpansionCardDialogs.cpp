/*
 * Builds the settings dialogs of the expansion cards and picks the right one for a card type in
 * MakeCardDialog. In these dialogs the constructor lays out a four-column grid, PreInitDialog
 * loads m_copy into the controls, and ControlsToCopy stores them back and returns false when an
 * entry is refused. ControlOf leads from a field of the copy to the control that shows it. I/O
 * addresses go through binders tied to fields of the copy, the other entries through StoreText or
 * SetValue.
 */
#include "dialogs/setup/ExpansionCardDialogs.h"

#include "core/BrandTexts.h"
#include "dialogs/setup/CDiaSetupPort.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FillHelpers.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// The label takes column 0 and the edit columns 1 to 3, so these rows line up with the full-width
// rows that span four columns.
QLineEdit* AddEditRow(QWidget& dialog, QGridLayout& grid, int row, const char* label, int id)
{
    auto* edit = DialogBuilder::Make<QLineEdit>(dialog, id);
    grid.addWidget(BuddyLabel(QString::fromLatin1(label), &dialog, edit), row, 0);
    grid.addWidget(edit, row, 1, 1, 3);
    return edit;
}

// Compares whole names without regard to case: "j910" matches "J910", but "J910X" does not.
bool IsFamily(const char* a, const char* b)
{
    return QString::fromLatin1(a).compare(QString::fromLatin1(b), Qt::CaseInsensitive) == 0;
}

} // namespace

DiaSetupCardPBDP::DiaSetupCardPBDP(DSetupCardPBDP& card, QWidget* parent) : CardDialogBase(card, parent)
{
    setWindowTitle(ToQt(GetBrandText(5) + " Settings"));
    m_ioArea = AddEditRow(*this, *m_grid, 0, "Input/Output-area size (bytes):", IDC_IO_AREA);
    AddOkCancel(*this, *m_grid);
}

void DiaSetupCardPBDP::PreInitDialog()
{
    m_ioArea->setText(ToQt(m_copy.m_ioAreaSize.GetText()));
    // The enabled state set here also tells ControlsToCopy whether to store the edit.
    m_ioArea->setEnabled(m_copy.m_ioAreaSize.IsAvailable());
}

bool DiaSetupCardPBDP::ControlsToCopy()
{
    // A disabled edit counts as accepted and leaves the field alone; otherwise the answer of
    // StoreText is passed on.
    return !m_ioArea->isEnabled() || StoreText(m_copy.m_ioAreaSize, m_ioArea, FromQt(m_ioArea->text()));
}

QWidget* DiaSetupCardPBDP::ControlOf(const DDataField* field) const
{
    // Fields are compared by address, so only a field of m_copy is recognised, not the same field
    // of the card it was copied from.
    return field == &m_copy.m_ioAreaSize ? m_ioArea : nullptr;
}

DiaSetupCardVR128J::DiaSetupCardVR128J(DSetupCardVR128J& card, QWidget* parent) : CardDialogBase(card, parent)
{
    setWindowTitle(QStringLiteral("VRC 128J"));
    m_keys = AddEditRow(*this, *m_grid, 0, "Number of keys:", IDC_KEYS);
    m_allKeys = DialogBuilder::Make<QCheckBox>(*this, IDC_ALL_KEYS);
    m_allKeys->setText(QStringLiteral("Map all terminal keys to expansion keyboard"));
    m_grid->addWidget(m_allKeys, 1, 0, 1, 4);
    // Control ids need to be unique within one dialog only: 528 is the name edit here and the area
    // size edit in DiaSetupCardPBDP.
    const IORowControls io = AddIORow(*this, *m_grid, 2, "Start IO:", IDC_START_IO, IDC_START_IO_BROWSE, IDC_START_IO_NAME);
    m_startIO.Attach(io.label, io.address, io.browse, nullptr, nullptr, io.name, &m_copy.m_startIO);
    AddOkCancel(*this, *m_grid);
}

void DiaSetupCardVR128J::PreInitDialog()
{
    m_keys->setText(ToQt(m_copy.m_numberOfKeys.GetText()));
    m_allKeys->setChecked(m_copy.m_allKeysOnExp.GetValue() != 0);
    m_allKeys->setEnabled(m_copy.m_allKeysOnExp.IsAvailable());
    // These two families map no terminal keys to the card: OK stores 0.
    if (const Terminal* terminal = GetCurrentTerminal()) {
        // This comes after the field's own value and availability have been shown, because it has
        // to override both. Without a current terminal they stand as loaded.
        const std::string family = terminal->GetFamilyName();
        if (IsFamily(family.c_str(), "J910") || IsFamily(family.c_str(), "J710")) {
            m_allKeys->setChecked(false);
            m_allKeys->setEnabled(false);
        }
    }
    m_startIO.UpdateData(false);
}

bool DiaSetupCardVR128J::ControlsToCopy()
{
    // Both entries that can be refused are checked before the check box and the address are
    // stored.
    if (!StoreText(m_copy.m_numberOfKeys, m_keys, FromQt(m_keys->text())) || !m_startIO.Validate())
        return false;
    // Stored even when the box is disabled; that is how the box cleared by PreInitDialog for the
    // two families reaches the copy as 0.
    m_copy.m_allKeysOnExp.SetValue(m_allKeys->isChecked());
    m_startIO.UpdateData(true);
    return true;
}

QWidget* DiaSetupCardVR128J::ControlOf(const DDataField* field) const
{
    // The casts give the branches one common type, since a QLineEdit pointer and a QCheckBox
    // pointer do not convert to each other. The start address has no entry and yields null.
    return field == &m_copy.m_numberOfKeys ? static_cast<QWidget*>(m_keys)
           : field == &m_copy.m_allKeysOnExp ? static_cast<QWidget*>(m_allKeys)
                                              : nullptr;
}

DiaSetupCardVR64J::DiaSetupCardVR64J(DSetupCardVR64J& card, QWidget* parent) : CardDialogBase(card, parent)
{
    setWindowTitle(QStringLiteral("VRC 64J"));
    const IORowControls keys =
        AddIORow(*this, *m_grid, 0, "Start IO Keys :", IDC_START_IO, IDC_START_IO_BROWSE, IDC_START_IO_NAME);
    const IORowControls leds =
        AddIORow(*this, *m_grid, 1, "Start IO LEDs :", IDC_START_LED, IDC_START_LED_BROWSE, IDC_START_LED_NAME);
    // One binder for the keys and one for the LEDs, tied to separate fields of the copy. Their ids
    // and fields must not be crossed, as ControlOf relies on the same pairing.
    m_startIO.Attach(keys.label, keys.address, keys.browse, nullptr, nullptr, keys.name, &m_copy.m_startIO);
    m_startLed.Attach(leds.label, leds.address, leds.browse, nullptr, nullptr, leds.name, &m_copy.m_startIOLed);
    AddOkCancel(*this, *m_grid);
}

void DiaSetupCardVR64J::PreInitDialog()
{
    m_startIO.UpdateData(false);
    m_startLed.UpdateData(false);
}

bool DiaSetupCardVR64J::ControlsToCopy()
{
    // The keys' address first: a refused LED address stores neither.
    if (!m_startIO.Validate() || !m_startLed.Validate())
        return false;
    // UpdateData(true) moves the controls into the fields, the opposite way to the calls in
    // PreInitDialog.
    m_startIO.UpdateData(true);
    m_startLed.UpdateData(true);
    return true;
}

QWidget* DiaSetupCardVR64J::ControlOf(const DDataField* field) const
{
    // The class keeps no pointers to the address edits, so they are looked up by the ids given to
    // AddIORow.
    return field == &m_copy.m_startIO      ? FindControl(*this, IDC_START_IO)
           : field == &m_copy.m_startIOLed ? FindControl(*this, IDC_START_LED)
                                           : nullptr;
}

DiaSetupCardMemory::DiaSetupCardMemory(DSetupCardMemory& card, QWidget* parent) : CardDialogBase(card, parent)
{
    setWindowTitle(ToQt(GetBrandText(6) + " "));
    auto* use = new QGroupBox(QStringLiteral("Use"), this);
    auto* useLayout = new QVBoxLayout(use);
    // Both buttons get the group box as parent, and Qt makes radio buttons with the same parent
    // exclusive, so checking one clears the other.
    m_memory = DialogBuilder::Make<QRadioButton>(*use, IDC_MEMORY);
    m_memory->setText(QStringLiteral("&Memory expansion"));
    m_backup = DialogBuilder::Make<QRadioButton>(*use, IDC_BACKUP);
    m_backup->setText(QStringLiteral("&Backup"));
    useLayout->addWidget(m_memory);
    useLayout->addWidget(m_backup);
    m_grid->addWidget(use, 0, 0, 1, 4);
    m_manufacturer = DialogBuilder::Make<QComboBox>(*this, IDC_MANUFACTURER);
    m_size = DialogBuilder::Make<QComboBox>(*this, IDC_SIZE);
    m_grid->addWidget(BuddyLabel(QStringLiteral("Manufacturer:"), this, m_manufacturer), 1, 0);
    m_grid->addWidget(m_manufacturer, 1, 1, 1, 3);
    m_grid->addWidget(BuddyLabel(QStringLiteral("Size:"), this, m_size), 2, 0);
    m_grid->addWidget(m_size, 2, 1, 1, 3);
    AddOkCancel(*this, *m_grid);
}

void DiaSetupCardMemory::PreInitDialog()
{
    // Use 1 is memory expansion and 2 is backup. With another value neither button is checked, and
    // ControlsToCopy then stores 1.
    const std::uint32_t use = m_copy.m_use.GetValue();
    m_memory->setChecked(use == 1);
    m_backup->setChecked(use == 2);
    m_backup->setEnabled(m_copy.m_use.IsChoiceAvailable(2));
    m_memory->setEnabled(m_copy.m_use.IsChoiceAvailable(1));
    FillChoiceListAndSelect(m_copy.m_manufacturer, *m_manufacturer);
    FillChoiceListAndSelect(m_copy.m_size, *m_size);
}

bool DiaSetupCardMemory::ControlsToCopy()
{
    // Backup checked gives 2, everything else gives 1, so the field ends up with one of the two
    // uses.
    m_copy.m_use.SetValue(m_backup->isChecked() ? 2 : 1);
    // The manufacturer is stored first; when it is refused, the size is not tried.
    return StoreText(m_copy.m_manufacturer, m_manufacturer, FromQt(m_manufacturer->currentText())) &&
           StoreText(m_copy.m_size, m_size, FromQt(m_size->currentText()));
}

QWidget* DiaSetupCardMemory::ControlOf(const DDataField* field) const
{
    // The use is shown by two buttons, and the memory one stands for both.
    return field == &m_copy.m_manufacturer ? static_cast<QWidget*>(m_manufacturer)
           : field == &m_copy.m_size       ? static_cast<QWidget*>(m_size)
           : field == &m_copy.m_use        ? static_cast<QWidget*>(m_memory)
                                           : nullptr;
}

// Type 2 has a setup for each slot, so slot 2 gets m_pbdp2, as does any slot other than 1. The
// other types have one setup whichever slot they are in: type 4 opens m_keyboardCard for slot 1
// and slot 2 alike. The caller owns the dialog, which gets no parent here, and ports and
// networkPort must outlive it because the dialog writes to them on OK.
std::unique_ptr<QDialog> MakeCardDialog(DSetupExpansionPorts& ports, DNetPort& networkPort, int slot, int cardType)
{
    switch (cardType) {
    case 2: return std::make_unique<DiaSetupCardPBDP>(slot == 1 ? ports.m_pbdp1 : ports.m_pbdp2);
    case 3: return CDiaSetupPort::CreateForNetworkCard(networkPort);
    case 4: return std::make_unique<DiaSetupCardVR128J>(ports.m_keyboardCard);
    case 5: return std::make_unique<DiaSetupCardVR64J>(ports.m_ioCard);
    case 6: return std::make_unique<DiaSetupCardMemory>(ports.m_memoryCard);
    default: return nullptr;
    }
}
