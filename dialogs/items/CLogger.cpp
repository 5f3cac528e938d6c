/*
 * Holds two dialogs that edit on a copy and write to the model only in StoreData: CLogger for a
 * data logger and CDiaIO for a single signal. In CLogger, plain values pass from the copy through
 * members to the controls, while three binders tie the signals straight to the copy's fields.
 * ControlsToCopy brings both back, and Validate tests the result before it can be stored. CDiaIO
 * needs just one binder and leaves the check to the value it edits.
 */
#include "dialogs/items/CLogger.h"

#include "core/CharClasses.h"
#include "core/DIOValue.h"
#include "core/Validation.h"
#include "model/DGrTrend.h"
#include "model/DLogger.h"
#include "raster/fonts/TimeText.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/QtText.h"
#include "uikit/SignalControls.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

constexpr std::uint32_t kMaxSampleNumber = 65534;

// The ids stand in the order label, address, browse button, index, type, name. InitBinder picks
// them by position, so the order matters.
struct SignalRow
{
    const char* caption;
    std::array<int, 6> ids;
};
// The three signal rows of the logger, in the order of its binders.
constexpr SignalRow kSignalRows[] = {
    {"Sample full si&gnal:", {CLogger::IDC_FULL_LABEL, CLogger::IDC_FULL, CLogger::IDC_FULL_IO, 0, 0, CLogger::IDC_FULL_NAME}},
    {"Ena&ble sampling signal:",
     {CLogger::IDC_ENABLE_LABEL, CLogger::IDC_ENABLE, CLogger::IDC_ENABLE_IO, 0, 0, CLogger::IDC_ENABLE_NAME}},
    {"&Erase samples signal:",
     {CLogger::IDC_ERASE_LABEL, CLogger::IDC_ERASE, CLogger::IDC_ERASE_IO, 0, 0, CLogger::IDC_ERASE_NAME}}};

// Uses positions 0, 1, 2 and 5 of the ids. The index control is passed as null, and the data type
// comes as its own argument, null for the logger's signals.
void InitBinder(QWidget& dialog, IOFieldBinder& binder, const std::array<int, 6>& ids, QComboBox* dataType,
                DIOValue& field)
{
    binder.Init(FindControl(dialog, ids[0]), Control<CIOEdit>(dialog, ids[1]), Control<QPushButton>(dialog, ids[2]),
                nullptr, dataType, Control<QLineEdit>(dialog, ids[5]), &field);
}

} // namespace

CLogger::CLogger(DLogger& logger, QWidget* parent)
    : CDiaGeneral(parent), m_logger(logger), m_copy(std::make_unique<DLogger>())
{
    m_copy->CopyFrom(logger);
    setWindowTitle(QStringLiteral("Data logger"));
    DialogBuilder b(*this);
    b.Edit(IDC_NAME, "&Name:");
    b.Edit(IDC_FULL_LIMIT, "Sample &full limit:");
    b.Edit(IDC_INTERVAL, "&Sample interval:");
    b.Edit(IDC_COUNT, "Sample &count:");
    b.Group("Store", IDC_STORE);
    m_changed = b.Radio(IDC_CHANGED, "Changed");
    m_all = b.Radio(IDC_ALL, "All");
    b.EndGroup();
    auto* signals = new QWidget(this);
    auto* grid = new QGridLayout(signals);
    grid->setContentsMargins(0, 0, 0, 0);
    for (const SignalRow& row : kSignalRows)
        SignalControls::Make(*signals, *grid, row.caption, row.ids);
    layout()->addWidget(signals);
    b.OkCancel();
}

CLogger::~CLogger() = default;

// Numbers outside 0 to 65534 are not accepted; name and interval pass as plain text and are
// checked later, in Validate. The radio order makes Changed 0 and All 1, as OnPostInit and
// ControlsToCopy expect.
void CLogger::DoDataExchange(DataExchange& dx)
{
    dx.Text(FindControl(*this, IDC_NAME), m_name);
    dx.Text(FindControl(*this, IDC_FULL_LIMIT), m_fullLimit, 0, kMaxSampleNumber);
    dx.Text(FindControl(*this, IDC_INTERVAL), m_interval);
    dx.Text(FindControl(*this, IDC_COUNT), m_count, 0, kMaxSampleNumber);
    dx.Radio({m_changed, m_all}, m_store);
}

void CLogger::OnPostInit()
{
    DLogger& copy = *m_copy;
    m_name = copy.m_name.GetText();
    m_fullLimit = copy.m_sampleFullLimit.GetValue();
    m_interval = copy.m_sampleInt.GetText();
    m_count = copy.m_sampleCount.GetValue();
    m_store = copy.m_storeAll.GetValue() ? 1 : 0;
    // The members must hold the copy's values by now, because this call carries them into the
    // controls.
    UpdateData(false);
    // Same order as kSignalRows: the loop pairs binder, ids and field by index, and a swap would
    // store one signal in another's field.
    DIOValue* fields[] = {&copy.m_sampleFullIO, &copy.m_enableIO, &copy.m_eraseIO};
    for (std::size_t i = 0; i < m_binders.size(); ++i)
        InitBinder(*this, m_binders[i], kSignalRows[i].ids, nullptr, *fields[i]);
    // A text field's maximum of 0 means no limit.
    auto limit = [](QLineEdit& edit, std::size_t maximum) {
        // QLineEdit would accept no characters at all with a maximum length of 0, so the limit is
        // then left unset.
        if (maximum)
            edit.setMaxLength(int(maximum));
    };
    auto* name = Control<QLineEdit>(*this, IDC_NAME);
    InstallEditFilter(*name, &IsPrintable);
    limit(*name, copy.m_name.GetMaxLength());
    for (int id : {IDC_FULL_LIMIT, IDC_COUNT})
        InstallEditFilter(*Control<QLineEdit>(*this, id), &IsDigitOrBlank);
    auto* interval = Control<QLineEdit>(*this, IDC_INTERVAL);
    InstallEditFilter(*interval, &IsTimeChar);
    limit(*interval, copy.m_sampleInt.GetMaxLength());
    // Each choice only where the field takes its value.
    m_changed->setEnabled(copy.m_storeAll.IsValidText("0"));
    m_all->setEnabled(copy.m_storeAll.IsValidText("1"));
    // Comes last, so that filling the controls does not leave the dialog marked as modified.
    SetModified(false);
}

// Takes names, numbers and the store choice from the members, not from the controls, so the data
// exchange must have saved them first. Only the binders read their controls directly.
void CLogger::ControlsToCopy()
{
    DLogger& copy = *m_copy;
    copy.m_name.SetText(m_name);
    copy.m_sampleFullLimit.SetValue(m_fullLimit);
    copy.m_sampleInt.SetText(m_interval);
    copy.m_sampleCount.SetValue(m_count);
    copy.m_storeAll.SetValue(m_store == 1);
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
}

void CLogger::Focus(int id)
{
    if (QWidget* control = FindControl(*this, id))
        control->setFocus();
}

bool CLogger::Validate()
{
    ControlsToCopy();
    // The interval is kept as "hh:mm:ss", hours at most 99, minutes and seconds at most 59: a typed
    // 75 seconds becomes 59 rather than a refusal.
    if (NormalizeTimeText(m_copy->m_sampleInt) == 0) {
        // StoreData calls ControlsToCopy again, which writes m_interval over the copy's interval.
        // Without this line the typed text would replace the normalised one; the next line shows
        // the user what will be stored.
        m_interval = m_copy->m_sampleInt.GetText();
        Control<QLineEdit>(*this, IDC_INTERVAL)->setText(ToQt(m_interval));
    }
    if (DGrTrend::IsNameInUse(&m_logger, *m_copy)) {
        GetValidationText(kNameNotUnique);
        Focus(IDC_NAME);
        return false;
    }
    DDataField* failing = nullptr;
    // Verify reports the failing field by pointer, and the table maps it to the control that gets
    // the focus. The store choice has two radios, and Changed stands for both.
    if (!m_copy->Verify(failing)) {
        DLogger& copy = *m_copy;
        const std::pair<const DDataField*, int> controls[] = {
            {&copy.m_name, IDC_NAME},         {&copy.m_sampleFullLimit, IDC_FULL_LIMIT},
            {&copy.m_sampleInt, IDC_INTERVAL}, {&copy.m_sampleCount, IDC_COUNT},
            {&copy.m_storeAll, IDC_CHANGED},   {&copy.m_sampleFullIO, IDC_FULL},
            {&copy.m_enableIO, IDC_ENABLE},    {&copy.m_eraseIO, IDC_ERASE}};
        for (const auto& [field, id] : controls)
            if (field == failing)
                Focus(id);
        return false;
    }
    return true;
}

// The one place where the logger itself changes. The copy is filled afresh, then taken over as a
// whole and marked as modified.
void CLogger::StoreData()
{
    ControlsToCopy();
    m_logger.CopyFrom(*m_copy);
    m_logger.SetModified(true);
}

CDiaIO::CDiaIO(DIOValue& value, QWidget* parent)
    : CDiaGeneral(parent), m_value(value), m_copy(std::make_unique<DIOValue>())
{
    m_copy->CopyFrom(value);
    setWindowTitle(QStringLiteral("I/O"));
    DialogBuilder b(*this);
    auto* row = new QWidget(this);
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(0, 0, 0, 0);
    SignalControls::Make(*row, *grid, "Analog signal:", {IDC_LABEL, IDC_ADDRESS, IDC_BROWSE, 0, IDC_TYPE, IDC_NAME});
    layout()->addWidget(row);
    b.OkCancel();
}

CDiaIO::~CDiaIO() = default;

void CDiaIO::OnPostInit()
{
    // The binder works on the object that m_copy owns, so m_copy must not be replaced while the
    // dialog is open.
    m_binder.Init(FindControl(*this, IDC_LABEL), Control<CIOEdit>(*this, IDC_ADDRESS),
                  Control<QPushButton>(*this, IDC_BROWSE), nullptr, Control<QComboBox>(*this, IDC_TYPE),
                      Control<QLineEdit>(*this, IDC_NAME), m_copy.get());
}

bool CDiaIO::Validate()
{
    // Has to come first: the check below reads the copy, which would otherwise still hold the
    // earlier address.
    m_binder.UpdateData(true);
    // The slot's own check asks the model's logger adapter; its message stays pending.
    return m_value.IsValidText(m_copy->GetText());
}

void CDiaIO::StoreData()
{
    // Copies the whole value, not just the address text that Validate tested.
    m_value.CopyFrom(*m_copy);
}
