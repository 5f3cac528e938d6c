#pragma once

#include "dialogs/setup/BindingTableDialog.h"

#include <memory>

class DSetupDataBuffert;
class DSetupIndex;
class DSetupNoProt;
class DSetupSystemSignals;

// The setup objects that are mainly controller addresses, each edited on a working copy that OK
// copies back: an address is put through the driver while it is checked, and a check that fails
// later must leave the project's object as it was.

// "System Signals": the display, buzzer, backlight, cursor, printer, library and dim registers and
// the commands text.
class CDiaSetupSystemSignals final : public BindingTableDialog
{
public:
    enum : int { IDC_COMMANDS = 157 };

    static std::unique_ptr<CDiaSetupSystemSignals> Create();
    explicit CDiaSetupSystemSignals(DSetupSystemSignals& signals);
    ~CDiaSetupSystemSignals() override;

protected:
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    DSetupSystemSignals& m_signals;
    std::unique_ptr<DSetupSystemSignals> m_copy;
};

// "Index Registers": the eight index registers.
class CDiaSetupIndex final : public BindingTableDialog
{
public:
    static std::unique_ptr<CDiaSetupIndex> Create();
    explicit CDiaSetupIndex(DSetupIndex& index);
    ~CDiaSetupIndex() override;

protected:
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    DSetupIndex& m_index;
    std::unique_ptr<DSetupIndex> m_copy;
};

// "Databuffer Setting": the buffer's control block and read registers and its number of entries;
// each added entry takes 2 bytes of the terminal's project memory.
class CDiaSetupBuffer final : public BindingTableDialog
{
public:
    enum : int { IDC_SIZE = 208 };

    static std::unique_ptr<CDiaSetupBuffer> Create();
    explicit CDiaSetupBuffer(DSetupDataBuffert& buffer);
    ~CDiaSetupBuffer() override;

protected:
    bool Validate() override;
    void StoreData() override;

private:
    DSetupDataBuffert& m_buffer;
    std::unique_ptr<DSetupDataBuffert> m_copy;
};

// "No protocol mode": the control register and the on signal.
class CDiaSetupNoProt final : public BindingTableDialog
{
public:
    static std::unique_ptr<CDiaSetupNoProt> Create();
    explicit CDiaSetupNoProt(DSetupNoProt& noProt);
    ~CDiaSetupNoProt() override;

protected:
    void StoreData() override;
    void AfterApply() override;

private:
    DSetupNoProt& m_noProt;
    std::unique_ptr<DSetupNoProt> m_copy;
};
