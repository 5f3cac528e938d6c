#pragma once

#include "dialogs/setup/CardDialogBase.h"
#include "model/DSetupExpansionPorts.h"
#include "uikit/IOFieldBinder.h"

#include <memory>

class DNetPort;
class QCheckBox;
class QComboBox;
class QRadioButton;

// The settings of the cards in the expansion slots, each on a working copy of its card setup.

// "VRC PBDP Settings": the PROFIBUS DP card's I/O area.
class DiaSetupCardPBDP final : public CardDialogBase<DSetupCardPBDP>
{
public:
    enum : int { IDC_IO_AREA = 528 };
    explicit DiaSetupCardPBDP(DSetupCardPBDP& card, QWidget* parent = nullptr);

protected:
    void PreInitDialog() override;
    bool ControlsToCopy() override;
    QWidget* ControlOf(const DDataField* field) const override;
    bool MarksObjectModified() const override { return false; }

private:
    QLineEdit* m_ioArea;
};

// "VRC 128J": the keyboard card.
class DiaSetupCardVR128J final : public CardDialogBase<DSetupCardVR128J>
{
public:
    enum : int { IDC_KEYS = 703, IDC_START_IO = 704, IDC_START_IO_BROWSE = 705, IDC_ALL_KEYS = 706, IDC_START_IO_NAME = 528 };
    explicit DiaSetupCardVR128J(DSetupCardVR128J& card, QWidget* parent = nullptr);

protected:
    void PreInitDialog() override;
    bool ControlsToCopy() override;
    QWidget* ControlOf(const DDataField* field) const override;

private:
    QLineEdit* m_keys;
    QCheckBox* m_allKeys;
    IOFieldBinder m_startIO;
};

// "VRC 64J": the I/O card's first key and LED addresses.
class DiaSetupCardVR64J final : public CardDialogBase<DSetupCardVR64J>
{
public:
    enum : int {
        IDC_START_IO = 1329, IDC_START_IO_BROWSE = 1332, IDC_START_IO_NAME = 1337,
        IDC_START_LED = 908, IDC_START_LED_BROWSE = 1331, IDC_START_LED_NAME = 1338
    };
    explicit DiaSetupCardVR64J(DSetupCardVR64J& card, QWidget* parent = nullptr);

protected:
    void PreInitDialog() override;
    bool ControlsToCopy() override;
    QWidget* ControlOf(const DDataField* field) const override;

private:
    IOFieldBinder m_startIO;
    IOFieldBinder m_startLed;
};

// "VRC MC": the memory card's use, maker and size.
class DiaSetupCardMemory final : public CardDialogBase<DSetupCardMemory>
{
public:
    enum : int { IDC_MEMORY = 702, IDC_BACKUP = 703, IDC_MANUFACTURER = 892, IDC_SIZE = 971 };
    explicit DiaSetupCardMemory(DSetupCardMemory& card, QWidget* parent = nullptr);

protected:
    void PreInitDialog() override;
    bool ControlsToCopy() override;
    QWidget* ControlOf(const DDataField* field) const override;

private:
    QRadioButton* m_memory;
    QRadioButton* m_backup;
    QComboBox* m_manufacturer;
    QComboBox* m_size;
};

// The card dialog of a card type on the given card setups and network port (the project's or
// working copies); null for a type without settings. Card type 3 has the network port's dialog.
std::unique_ptr<QDialog> MakeCardDialog(DSetupExpansionPorts& ports, DNetPort& networkPort, int slot, int cardType);
