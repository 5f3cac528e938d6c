#pragma once

#include "dialogs/setup/BindingTableDialog.h"

#include <memory>

class DSetupDisk;
class DSetupOnline;
class DSetupPrinter;
class DSetupUI;

// "Online Settings": which project items may change while the terminal runs. Edits the project's
// object directly.
class CDiaSetupOnline final : public BindingTableDialog
{
public:
    // Null without a project setup.
    static std::unique_ptr<CDiaSetupOnline> Create();
    explicit CDiaSetupOnline(DSetupOnline& online);
};

// "Terminal Options": the user-interface options of the terminal, edited directly. Keys pressed on
// a touch screen neither repeat nor wait for a key delay.
class CDiaSetupTerminal final : public BindingTableDialog
{
public:
    static std::unique_ptr<CDiaSetupTerminal> Create();
    explicit CDiaSetupTerminal(DSetupUI& ui);

protected:
    void OnPostInit() override;
};

// "Printer Settings": the terminal's printer on a working copy, copied back on OK. Graphic size
// belongs to standard-text printers, text orientation to the others.
class CDiaSetupPrinter final : public BindingTableDialog
{
public:
    static std::unique_ptr<CDiaSetupPrinter> Create();
    explicit CDiaSetupPrinter(DSetupPrinter& printer);
    ~CDiaSetupPrinter() override;

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    void AfterApply() override;

private:
    void ApplyPrinterTypeRule();

    DSetupPrinter& m_printer;
    std::unique_ptr<DSetupPrinter> m_copy;
};

// "Disk settings": the size of the terminal's disk and the extension and field separator of its
// files, edited directly. The separator's label stays enabled.
class CDiaSetupDisk final : public BindingTableDialog
{
public:
    static std::unique_ptr<CDiaSetupDisk> Create();
    explicit CDiaSetupDisk(DSetupDisk& disk);
};
