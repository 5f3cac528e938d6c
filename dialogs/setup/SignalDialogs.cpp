/*
 * Provides the dialogs for system signals, index registers, the data buffer and no-protocol mode,
 * each a table of signal addresses. Each dialog works on its own copy of the model object: the
 * constructor ties the rows to the copy's fields, and StoreData lets the base class finish before
 * copying the result to the model. Cancelling therefore leaves the model as it was. Validate names
 * rows by their position, so the order of the AddAddress calls and those positions must change
 * together. Create gives null when the project has no such object.
 */
#include "dialogs/setup/SignalDialogs.h"

#include "core/Validation.h"
#include "model/DSetup.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/ProjectAccessors.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "project/GrowthConfirmations.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"

#include <QLineEdit>

namespace {

// Every terminal family flag clear: the reverse signal is checked only there.
bool IsMainFamily(const Terminal& terminal)
{
    return !terminal.IsTarvikModel() && !terminal.IsVornModel() && !terminal.IsRukModel() && !terminal.IsHnModel() &&
           !terminal.IsWqModel() && !terminal.IsBxModel();
}

// Bytes of terminal memory per data buffer entry.
constexpr std::uint32_t kBytesPerBufferEntry = 2;

// Object needs a default constructor and CopyFrom; the caller owns the result.
template <class Object>
std::unique_ptr<Object> CopyOf(const Object& object)
{
    auto copy = std::make_unique<Object>();
    copy->CopyFrom(object);
    return copy;
}

} // namespace

// ---- system signals

std::unique_ptr<CDiaSetupSystemSignals> CDiaSetupSystemSignals::Create()
{
    DSetupSystemSignals* signals = GetSetupSystemSignals();
    return signals ? std::make_unique<CDiaSetupSystemSignals>(*signals) : nullptr;
}

CDiaSetupSystemSignals::CDiaSetupSystemSignals(DSetupSystemSignals& signals)
    : m_signals(signals), m_copy(CopyOf(signals))
{
    setWindowTitle(QStringLiteral("System Signals"));
    DSetupSystemSignals& copy = *m_copy;
    // The order of these rows fixes the positions that the enum in Validate names. A row that
    // lists four ids leaves the fifth at its default.
    const struct
    {
        const char* caption;
        AddressRowIds ids;
        DIOValue& field;
    } rows[] = {
        {"&Current display reg:", {150, 159, 162, 141, 1059}, copy.m_ioDisplay},
        {"&New display reg:", {151, 131, 132, 142, 1349}, copy.m_ioNewDisplay},
        {"Bu&zzer reg:", {153, 161, 136, 144, 1350}, copy.m_ioBeep},
        {"&Backlight signal:", {164, 147, 165, 166}, copy.m_ioBacklight},
        {"&Reverse signal:", {156, 140, 148, 149}, copy.m_ioReverse},
        {"Cursor. c&trl. block:", {167, 168, 169, 170, 1352}, copy.m_ioCursorCtrl},
        {"Cursor. mo&ve reg:", {180, 181, 182, 183}, copy.m_ioCursorMove},
        {"&Printer status reg:", {184, 185, 186, 187}, copy.m_ioPrinterStatus},
        {"&Library index reg:", {177, 178, 179, 678, 1355}, copy.m_ioLibraryIndex},
        {"&Dim backlight reg:", {188, 189, 190, 679}, copy.m_ioDimBackLight},
    };
    for (const auto& row : rows)
        AddAddress(row.caption, row.ids, row.field);
    AddTextEdit(IDC_COMMANDS, "C&ommands:", 158, copy.m_commands, int(copy.m_commands.GetMaxLength()));
    FinishLayout();
}

// Defaulted here, where the model type is complete, because destroying m_copy needs the full type.
CDiaSetupSystemSignals::~CDiaSetupSystemSignals() = default;

bool CDiaSetupSystemSignals::Validate()
{
    StoreAddresses();
    if (!ValidateBindings())
        return false;
    // Row positions as the constructor adds them, from kDisplay at 0 to kDim at 9. A row inserted
    // there needs its name at the same place here.
    enum { kDisplay, kNewDisplay, kBeep, kBacklight, kReverse, kCursorCtrl, kCursorMove, kPrinterStatus, kLibrary, kDim };
    // The lists give the order of the checks, which differs from the order on screen: the new
    // display register is named before the current one.
    if (!ValidateAddresses({kNewDisplay, kDisplay, kBeep, kBacklight}))
        return false;
    const Terminal* terminal = GetCurrentTerminal();
    // Without a current terminal the reverse signal is passed over as well.
    if (terminal && IsMainFamily(*terminal) && !ValidateAddresses({kReverse}))
        return false;
    return ValidateAddresses({kCursorCtrl, kCursorMove, kLibrary, kPrinterStatus, kDim});
}

void CDiaSetupSystemSignals::StoreData()
{
    // The base class goes first, so that whatever it still writes to the copy is in place when the
    // copy goes to the model.
    BindingTableDialog::StoreData();
    m_signals.CopyFrom(*m_copy);
}

void CDiaSetupSystemSignals::AfterApply()
{
    // Names the project's object, not m_copy, which is private to this dialog.
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_signals);
}

// ---- index registers

std::unique_ptr<CDiaSetupIndex> CDiaSetupIndex::Create()
{
    DSetupIndex* index = GetSetupIndex();
    return index ? std::make_unique<CDiaSetupIndex>(*index) : nullptr;
}

CDiaSetupIndex::CDiaSetupIndex(DSetupIndex& index) : m_index(index), m_copy(CopyOf(index))
{
    setWindowTitle(QStringLiteral("Index Registers"));
    constexpr AddressRowIds kRows[DSetupIndex::kRegisterCount] = {
        {131, 129, 130, 139, 354},  {132, 136, 140, 138, 360},  {133, 135, 141, 137, 366},
        {161, 162, 163, 164, 1062}, {134, 142, 143, 150, 1064}, {144, 145, 146, 151, 1065},
        {147, 148, 149, 152, 1061}, {165, 166, 167, 168, 1350},
    };
    // Row n edits register n, while the caption counts from 1: n = 0 gives "Index reg &1:", whose
    // digit is also the shortcut key.
    for (int n = 0; n < DSetupIndex::kRegisterCount; ++n) {
        const std::string caption = "Index reg &" + std::to_string(n + 1) + ":";
        AddAddress(caption.c_str(), kRows[n], m_copy->m_registers[std::size_t(n)]);
    }
    FinishLayout();
}

CDiaSetupIndex::~CDiaSetupIndex() = default;

// Every row is checked here, with no exception for the terminal's family as in the system signals.
bool CDiaSetupIndex::Validate()
{
    StoreAddresses();
    return ValidateAllAddresses();
}

void CDiaSetupIndex::StoreData()
{
    BindingTableDialog::StoreData();
    m_index.CopyFrom(*m_copy);
}

void CDiaSetupIndex::AfterApply()
{
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_index);
}

// ---- data buffer

std::unique_ptr<CDiaSetupBuffer> CDiaSetupBuffer::Create()
{
    DSetupDataBuffert* buffer = GetSetupDataBuffert();
    return buffer ? std::make_unique<CDiaSetupBuffer>(*buffer) : nullptr;
}

CDiaSetupBuffer::CDiaSetupBuffer(DSetupDataBuffert& buffer) : m_buffer(buffer), m_copy(CopyOf(buffer))
{
    setWindowTitle(QStringLiteral("Databuffer Setting"));
    AddNumberEdit(IDC_SIZE, "&Buffer size:", 218, m_copy->m_size, 5);
    AddAddress("&Control block reg:", {483, 485, 486, 487}, m_copy->m_ioControl);
    AddAddress("&Read reg:", {484, 488, 489, 490}, m_copy->m_ioRead);
    FinishLayout();
}

CDiaSetupBuffer::~CDiaSetupBuffer() = default;

bool CDiaSetupBuffer::Validate()
{
    // The positions count address rows only, so 1 is the read register and 0 the control block;
    // the size edit is not among them.
    if (!ValidateBindings() || !ValidateAddresses({1, 0}))
        return false;
    // The new size is read from the row, while m_buffer still holds the old one because StoreData
    // has not run yet.
    const std::uint32_t entries = RowOf(m_copy->m_size)->unsignedNumber;
    const std::uint32_t before = m_buffer.m_size.GetValue();
    DProject* project = GetProject();
    // Growth is confirmed only when the size is in use, has risen and a project is open. Going
    // from 100 to 150 entries asks for (150 - 100) * 2 = 100 bytes. Testing entries against before
    // first keeps the unsigned subtraction from wrapping around.
    if (!m_buffer.m_size.IsAvailable() || entries <= before || !project ||
        ConfirmProjectGrowth(*project, (entries - before) * kBytesPerBufferEntry))
        return true;
    GetValidationText(kErrProjectTooLarge);
    // Refused growth returns the user to the size, the one value that can be lowered to fit.
    Control<QLineEdit>(*this, IDC_SIZE)->setFocus();
    return false;
}

void CDiaSetupBuffer::StoreData()
{
    BindingTableDialog::StoreData();
    m_buffer.CopyFrom(*m_copy);
}

// ---- no-protocol mode

std::unique_ptr<CDiaSetupNoProt> CDiaSetupNoProt::Create()
{
    DSetup* setup = GetProjectSetup();
    // The no-protocol settings are reached through the project's setup, so only a missing setup
    // gives null.
    return setup ? std::make_unique<CDiaSetupNoProt>(setup->GetNoProt()) : nullptr;
}

CDiaSetupNoProt::CDiaSetupNoProt(DSetupNoProt& noProt) : m_noProt(noProt), m_copy(CopyOf(noProt))
{
    setWindowTitle(QStringLiteral("No protocol mode"));
    AddAddress("No prot. c&trl. reg:", {155, 139, 163, 146}, m_copy->m_noProtCtrl);
    AddAddress("No protocol on signal:", {990, 991, 992, 993}, m_copy->m_noProtOn);
    FinishLayout();
}

CDiaSetupNoProt::~CDiaSetupNoProt() = default;

void CDiaSetupNoProt::StoreData()
{
    BindingTableDialog::StoreData();
    // Until this line the setup's own object is unchanged, so Cancel has nothing to undo.
    m_noProt.CopyFrom(*m_copy);
}

void CDiaSetupNoProt::AfterApply()
{
    UpdateActiveDocumentViews(nullptr, kHintObjectChanged, &m_noProt);
}
