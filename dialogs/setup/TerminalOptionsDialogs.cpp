/*
 * Builds the dialogs for online, user-interface, printer and disk options from rows that bind a
 * control to a field of a setup object. Create gives null when the project has no such object. The
 * printer dialog binds to a copy: Validate writes the controls into it and verifies it, StoreData
 * copies it to the project's object, and AfterApply tells the views. The others bind to the
 * project's object itself and leave checking and storing to the base class. Radio groups pass
 * through a pair of conversions between button index and stored value.
 */
#include "dialogs/setup/TerminalOptionsDialogs.h"

#include "core/StringTable.h"
#include "dialogs/setup/PortLineControls.h"
#include "model/DSetup.h"
#include "model/DSetupOnline.h"
#include "model/DSetupUI.h"
#include "model/ProjectAccessors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>

namespace {

constexpr unsigned kStringStandardText = 10241;

// Radio index i stands for value i + 1.
int IndexToValueFromOne(int index) { return index < 0 ? index : index + 1; }
int ValueFromOneToIndex(int value) { return value - 1; }
// The newline radios: "None" (3), "CR/LF" (0), "CR" (1), "LF" (2).
int NewLineIndexToValue(int index) { return index < 0 ? index : (index + 3) % 4; }
// Inverse of the conversion above: value 3 gives (3 + 1) % 4 = 0, "None", and value 0 gives 1,
// "CR/LF". The range check comes first because the remainder would otherwise turn 4 into 1 and
// show "CR/LF" for it.
int NewLineValueToIndex(int value) { return value < 0 || value > 3 ? -1 : (value + 1) % 4; }

template <class Dialog, class Object>
std::unique_ptr<Dialog> MakeFor(Object* object)
{
    return object ? std::make_unique<Dialog>(*object) : nullptr;
}

} // namespace

std::unique_ptr<CDiaSetupOnline> CDiaSetupOnline::Create()
{
    return MakeFor<CDiaSetupOnline>(GetSetupOnline());
}

CDiaSetupOnline::CDiaSetupOnline(DSetupOnline& online)
{
    setWindowTitle(QStringLiteral("Online Settings"));
    AddCheck(101, "&Time channels", online.m_timeChannels);
    FinishLayout();
}

std::unique_ptr<CDiaSetupTerminal> CDiaSetupTerminal::Create()
{
    return MakeFor<CDiaSetupTerminal>(GetSetupUI());
}

CDiaSetupTerminal::CDiaSetupTerminal(DSetupUI& ui)
{
    setWindowTitle(QStringLiteral("Terminal Options"));
    Builder().Group("User interface");
    AddNumberEdit(117, "&Screen save time:", 116, ui.m_screenSaveTime, 5);
    AddCheck(112, "Key &beep", ui.m_beep);
    AddCheck(113, "Key &repeat", ui.m_repeat);
    Builder().EndGroup();
    AddColor(572, "Window", ui.m_windowColor);
    AddColor(567, "FG", ui.m_fgColor);
    AddColor(570, "BG", ui.m_bgColor);
    AddNumberEdit(528, "Key &delay time (ms):", 677, ui.m_keyDelayTime, 5);
    AddRadioGroup("&Trend settings", 1386, {{1384, "Store changed samples"}, {1387, "Store all samples"}},
                  ui.m_trendStorage, &IndexToValueFromOne, &ValueFromOneToIndex);
    // The position in this list, not the control id, decides the stored value: Tab is 1, Semicolon
    // 2, Comma 3. Reordering the buttons would change the meaning of saved projects.
    AddRadioGroup("&FTP delimiter", 1507, {{1385, "Tab"}, {1389, "Semicolon"}, {1388, "Comma"}}, ui.m_delimiter,
                  &IndexToValueFromOne, &ValueFromOneToIndex);
    FinishLayout();
}

void CDiaSetupTerminal::OnPostInit()
{
    BindingTableDialog::OnPostInit();
    const Terminal* terminal = GetCurrentTerminal();
    // Runs after the base class, so these two controls end up disabled whatever it set. Without a
    // current terminal they stay as it left them.
    if (terminal && terminal->HasTouchKeys()) {
        EnableWithLabel(*Control<QLineEdit>(*this, 528), false);
        Control<QCheckBox>(*this, 113)->setEnabled(false);
    }
}

std::unique_ptr<CDiaSetupPrinter> CDiaSetupPrinter::Create()
{
    return MakeFor<CDiaSetupPrinter>(GetSetupPrinter());
}

CDiaSetupPrinter::CDiaSetupPrinter(DSetupPrinter& printer)
    : m_printer(printer), m_copy(std::make_unique<DSetupPrinter>())
{
    // The rows below bind to fields of this copy, so it must live as long as the dialog.
    m_copy->CopyFrom(printer);
    setWindowTitle(QStringLiteral("Printer Settings"));
    DSetupPrinter& copy = *m_copy;
    AddRadioGroup("Handshake", 216, {{214, "&XON/XOFF"}, {215, "C&TS/RTS"}}, copy.m_handshake, &IndexToValueFromOne,
                  &ValueFromOneToIndex);
    AddRadioGroup("Newline Character", 209, {{196, "&None"}, {211, "&CR/LF"}, {212, "C&R"}, {213, "&LF"}},
                  copy.m_newLine, &NewLineIndexToValue, &NewLineValueToIndex);
    AddNumberEdit(207, "Page length:", 217, copy.m_pageLength, 5);
    AddChoiceCombo(535, "Graphic size:", 219, copy.m_grSize);
    AddChoiceCombo(536, "Graphic orientation:", 220, copy.m_grOrientation);
    AddChoiceCombo(900, "Text orientation:", 899, copy.m_textOrientation);
    QComboBox* type = AddChoiceCombo(905, "Printer type:", 904, copy.m_printerType);
    AddChoiceCombo(898, "Paper type:", 895, copy.m_paperType);
    AddRadioGroup("Screen dump", 901, {{902, "Normal"}, {903, "Inverted"}}, copy.m_screenDump, &IndexToValueFromOne,
                  &ValueFromOneToIndex);
    AddAddress("Printer &disable signal:", {998, 999, 1000, 1001}, copy.m_ioPrinterDisable);
    FinishLayout();
    connect(type, &QComboBox::currentIndexChanged, this, [this] { ApplyPrinterTypeRule(); });
}

CDiaSetupPrinter::~CDiaSetupPrinter() = default;

void CDiaSetupPrinter::OnPostInit()
{
    BindingTableDialog::OnPostInit();
    // Sets the starting state; later changes of the printer type come through the combo's signal.
    ApplyPrinterTypeRule();
}

void CDiaSetupPrinter::ApplyPrinterTypeRule()
{
    const bool standardText =
        FromQt(Control<QComboBox>(*this, 905)->currentText()) == LoadResString(kStringStandardText);
    // A field that is not available is left alone, so the rule cannot enable its control.
    if (m_copy->m_grSize.IsAvailable())
        EnableWithLabel(*Control<QComboBox>(*this, 535), standardText);
    if (m_copy->m_textOrientation.IsAvailable())
        EnableWithLabel(*Control<QComboBox>(*this, 900), !standardText);
}

bool CDiaSetupPrinter::Validate()
{
    if (!ValidateBindings() || !ValidateAllAddresses())
        return false;
    // The copy must hold the entered values before VerifyCopy looks at them. If that fails, only
    // the copy has changed.
    ControlsToData();
    StoreAddresses();
    return VerifyCopy(*m_copy);
}

void CDiaSetupPrinter::StoreData()
{
    BindingTableDialog::StoreData();
    m_printer.CopyFrom(*m_copy);
    m_printer.SetModified(true);
}

void CDiaSetupPrinter::AfterApply()
{
    // The hint carries the project's object, not the copy, which goes away with the dialog.
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_printer);
}

std::unique_ptr<CDiaSetupDisk> CDiaSetupDisk::Create()
{
    return MakeFor<CDiaSetupDisk>(GetSetupDisk());
}

CDiaSetupDisk::CDiaSetupDisk(DSetupDisk& disk)
{
    setWindowTitle(QStringLiteral("Disk settings"));
    AddNumberEdit(561, "&Disk size (KB):", 560, disk.m_size);
    AddTextEdit(563, "&File extension:", 562, disk.m_extension, 3);
    AddNumberEdit(565, "F&ield separator code:", 564, disk.m_separator);
    // Takes the label out of the separator's row, and so must directly follow the call that adds
    // that row.
    LastRow().group.clear();
    FinishLayout();
}
