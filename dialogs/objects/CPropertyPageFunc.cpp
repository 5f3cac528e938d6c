/*
 * Runs a tab that edits one function of an object's container, with a layout table deciding which
 * edits exist, which field each one feeds and what it starts from. Loading copies the function's
 * fields, or defaults, into variables and then into the controls. Checking goes the other way: the
 * signals are read first, because they decide whether the function is created, deleted or kept,
 * and only then are values and signals written into it and validated.
 */
#include "dialogs/objects/CPropertyPageFunc.h"

#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DFuncContainer.h"
#include "core/DNumericFields.h"
#include "core/ObjectTypeTable.h"
#include "core/Validation.h"
#include "dialogs/objects/ObjectFields.h"
#include "uikit/SignalControls.h"
#include "model/DFunc.h"
#include "model/DGrObject.h"
#include "terminals/CurrentTerminal.h"
#include "uikit/CPropertySheetGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/ModificationTracker.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include <algorithm>
#include <string_view>

namespace {

constexpr const char* kSignalKeys[] = {"IO_X", "IO_Y"};
// Label, address edit, browse button and name edit of the X and Y signals.
constexpr int kSignalControls[2][4] = {{1436, 1435, 1437, 343}, {340, 341, 342, 344}};
constexpr std::uint32_t kMaxValue = 65535;


} // namespace

// The layout is kept by reference, so it must outlive the page. Loading waits for OnInitDialog,
// since a virtual call from here would not reach a derived class's Load.
CPropertyPageFunc::CPropertyPageFunc(const FuncTabLayout& layout, DBase& object, QWidget* parent)
    : CTabCtrlDialogGeneral(layout.templateId, parent), m_layout(layout), m_object(&object),
      m_signals{DIOValue("IO_X"), DIOValue("IO_Y")}
{
    Build();
}

CPropertyPageFunc::~CPropertyPageFunc() = default;

void CPropertyPageFunc::Build()
{
    auto* outer = new QVBoxLayout(this);
    auto* axes = new QHBoxLayout;
    outer->addLayout(axes);
    for (int axis = 0; axis < kSignalCount; ++axis) {
        auto* group = new QGroupBox(QString::fromLatin1(axis == 0 ? m_layout.groupX : m_layout.groupY), this);
        auto* grid = new QGridLayout(group);
        const int* ids = kSignalControls[axis];
        const SignalControls signal = SignalControls::Create(*group, "Signal:", {ids[0], ids[1], ids[2], 0, 0, ids[3]});
        m_signalEdits[std::size_t(axis)] = signal.address;
        grid->addWidget(signal.label, 0, 0);
        grid->addWidget(signal.address, 0, 1);
        grid->addWidget(signal.browse, 0, 2);
        grid->addWidget(signal.name, 1, 1, 1, 2);
        int line = 2;
        for (std::size_t row = 0; row < m_layout.rows.size(); ++row) {
            const FuncTabRow& entry = m_layout.rows[row];
            if (entry.axis != axis)
                continue;
            auto* edit = DialogBuilder::Make<QLineEdit>(*group, entry.control);
            InstallEditFilter(*edit, +[](char c) { return c >= '0' && c <= '9'; });
            auto* caption = new QLabel(QString::fromLatin1(entry.label), group);
            caption->setBuddy(edit);
            grid->addWidget(caption, line, 0);
            grid->addWidget(edit, line++, 1, 1, 2);
            m_edits[row] = edit;
            // A value counts as an edit only while its axis has a signal.
            ModificationTracker::LeaveToPage(*edit);
            connect(edit, &QLineEdit::textEdited, this, [this, axis] { OnValueEdited(axis); });
        }
        axes->addWidget(group);
        // Typing a signal always counts as an edit.
        connect(m_signalEdits[std::size_t(axis)], &QLineEdit::textEdited, this, [this] { MarkEdited(); });
    }
}

void CPropertyPageFunc::OnValueEdited(int axis)
{
    if (!m_signals[std::size_t(axis)].IsEmpty())
        MarkEdited();
}

// Load must come after the binders are attached, because its last step shows the signals through
// them.
void CPropertyPageFunc::OnInitDialog()
{
    for (int axis = 0; axis < kSignalCount; ++axis) {
        const int* ids = kSignalControls[axis];
        m_binders[std::size_t(axis)].Attach(FindControl(*this, ids[0]), m_signalEdits[std::size_t(axis)],
                                            Control<QPushButton>(*this, ids[2]), nullptr, nullptr,
                                            Control<QLineEdit>(*this, ids[3]), &m_signals[std::size_t(axis)]);
    }
    Load();
}

void CPropertyPageFunc::Detach()
{
    m_object = nullptr;
    m_container = nullptr;
    m_function = nullptr;
}

// The cast relies on the type number alone, so pass only types whose class derives from DFunc.
DFunc* CPropertyPageFunc::FindInContainer(std::uint32_t type) const
{
    if (m_container)
        for (const auto& child : m_container->Children())
            if (child->GetType() == type)
                return static_cast<DFunc*>(child.get());
    return nullptr;
}

// m_function points into the container, so this has to run again when the object gets a new one.
// The signal copies are overwritten only when a function is found; the values are filled in both
// cases.
void CPropertyPageFunc::Load()
{
    if (!m_object)
        return;
    m_container = m_object->GetFuncContainer();
    m_function = FindInContainer(m_layout.funcType);
    if (m_function)
        DataToVariables();
    else
        SetDefaults();
    UpdateData(false);
    if (m_function)
        for (int axis = 0; axis < kSignalCount; ++axis)
            m_signals[std::size_t(axis)] = *static_cast<DIOValue*>(FindFieldOfKey(*m_function, kSignalKeys[axis]));
    ShowSignals();
}

void CPropertyPageFunc::SetDefaults()
{
    auto* graphic = dynamic_cast<DGrObject*>(m_object);
    const auto field = [this](const char* key) {
        auto* number = dynamic_cast<DRangedField<std::int32_t>*>(FindFieldOfKey(*m_object, key));
        return number ? number->GetValue() : 0;
    };
    for (std::size_t row = 0; row < m_layout.rows.size(); ++row) {
        std::int64_t value = 0;
        switch (m_layout.rows[row].byDefault) {
        case FuncDefault::Zero: value = 0; break;
        case FuncDefault::Hundred: value = 100; break;
        case FuncDefault::ObjectX: value = field("x"); break;
        case FuncDefault::ObjectY: value = field("y"); break;
        case FuncDefault::ObjectXHalfDisplay: value = field("x") + GetDisplayPixelWidth() / 2; break;
        case FuncDefault::ObjectYHalfDisplay: value = field("y") + GetDisplayPixelHeight() / 2; break;
        case FuncDefault::Width: value = graphic ? graphic->GetWidth() : 0; break;
        case FuncDefault::Height: value = graphic ? graphic->GetHeight() : 0; break;
        }
        // Keeps a default within the range DoDataExchange asks for. An object at x = 100 on a
        // display 640 pixels wide gives 100 + 320 = 420 for a half-display row; one at x = -20
        // gives 0 for a plain x row.
        m_values[row] = std::uint32_t(std::clamp<std::int64_t>(value, 0, kMaxValue));
    }
}

// Indexes 0 and 1 are the signals and 2 to 9 the eight layout rows, so index 10 ends the walk. A
// row whose field is not a DUnsigned also returns false, which stops the loops below before any
// later row.
bool CPropertyPageFunc::GetBinding(int index, ControlBinding& binding)
{
    if (!m_function || index < 0)
        return false;
    binding = ControlBinding();
    binding.SetDialog(this);
    if (index < kSignalCount) {
        binding.SetField0(*FindFieldOfKey(*m_function, kSignalKeys[index]));
        binding.SetControl(m_signalEdits[std::size_t(index)]);
        return true;
    }
    const std::size_t row = std::size_t(index - kSignalCount);
    if (row >= m_layout.rows.size())
        return false;
    auto* field = dynamic_cast<DUnsigned*>(FindFieldOfKey(*m_function, m_layout.rows[row].key));
    if (!field)
        return false;
    binding.SetField3(*field);
    binding.SetVariable4(m_values[row]);
    binding.SetControl(m_edits[row]);
    return true;
}

void CPropertyPageFunc::DataToVariables()
{
    ControlBinding binding;
    for (int i = 0; GetBinding(i, binding); ++i)
        binding.UpdateVariable(false);
}

// Signal bindings carry no variable and are skipped here; AssignSignals writes those fields.
// Without a function the loop body does not run.
void CPropertyPageFunc::VariablesToData()
{
    ControlBinding binding;
    for (int i = 0; GetBinding(i, binding); ++i)
        if (binding.GetVariable())
            binding.Transfer(false);
}

void CPropertyPageFunc::DoDataExchange(DataExchange& dx)
{
    // Every value is a 16-bit number of the terminal: a larger one is refused, not cut.
    for (std::size_t row = 0; row < m_layout.rows.size(); ++row)
        ExchangeRange(dx, m_edits[row], m_values[row], 0, kMaxValue);
}

void CPropertyPageFunc::SignalsFromControls()
{
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(true);
}

void CPropertyPageFunc::ShowSignals()
{
    for (IOFieldBinder& binder : m_binders)
        binder.UpdateData(false);
}

bool CPropertyPageFunc::BothSignalsEmpty() const
{
    return m_signals[0].IsEmpty() && m_signals[1].IsEmpty();
}

void CPropertyPageFunc::AssignSignals()
{
    for (int axis = 0; axis < kSignalCount; ++axis)
        static_cast<DIOValue*>(FindFieldOfKey(*m_function, kSignalKeys[axis]))->Assign(m_signals[std::size_t(axis)]);
}

// The raw pointer is taken before ownership moves into the container. The tab's input is not in
// the new function yet; Check writes it right afterwards.
void CPropertyPageFunc::CreateFunction()
{
    std::unique_ptr<DBase> made = CreateObjectOfType(m_layout.funcType);
    m_function = static_cast<DFunc*>(made.get());
    if (!m_container) {
        m_object->SetFuncContainer(std::make_unique<DFuncContainer>());
        m_container = m_object->GetFuncContainer();
    }
    m_container->AddTail(std::move(made));
    FunctionCreated();
}

void CPropertyPageFunc::DeleteFunction()
{
    DContainer::Position at = m_container->Find(m_function);
    m_container->DeleteAt(at);
    m_function = nullptr;
    FunctionDeleted();
}

// The values must already be in m_values, through SaveControls or UpdateData(true); only the
// signals are read from their controls here. A signal on either axis is enough to create the
// function, and it is deleted only when both are empty. A failed check does not undo the change,
// since it runs on the stored input.
bool CPropertyPageFunc::Check(PageValidationResult& result)
{
    if (!m_object)
        return true;
    m_container = m_object->GetFuncContainer();
    SignalsFromControls();
    const bool empty = BothSignalsEmpty();
    if (!m_function && !empty)
        CreateFunction();
    else if (m_function && empty)
        DeleteFunction();
    if (!m_function)
        return true;
    // The signals are checked as they will be stored.
    VariablesToData();
    AssignSignals();
    const DDataField* bad = nullptr;
    if (GetValidationText(m_function->Check(bad)))
        return true;
    ControlBinding binding;
    // Turns the failing field back into its edit by searching the binding table. When no field was
    // named, the result's control stays as it was.
    if (bad && FindBindingByField(*this, bad, binding))
        result.control = binding.GetControl();
    return false;
}

// Values refused by UpdateData stop the call before anything is created, deleted or stored. After
// that the input is in the function by the time the check judges it, so the outcome is dropped and
// the message cleared.
void CPropertyPageFunc::OnOK()
{
    if (!m_object || !UpdateData(true))
        return;
    PageValidationResult result;
    Check(result);
    ClearPendingMessage();
}
