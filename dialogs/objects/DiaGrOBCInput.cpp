/*
 * Edits an object's operator-input switch, command signal, off and on codes and security level as
 * one page of a property sheet. BuildControls creates the widgets, GetPageBinding ties an index to
 * a field of the sheet's working copy and to a member variable, and DoDataExchange moves values
 * between those variables and the controls. The command signal takes another path: it has no
 * binding index here, but is initialised in OnPostInit from the sheet's "CommandIO" binder, which
 * Validate later checks.
 */
#include "dialogs/objects/DiaGrOBCInput.h"

#include "core/CharClasses.h"
#include "core/DDataField.h"
#include "core/DIOValue.h"
#include "core/DNumericFields.h"
#include "dialogs/objects/SecurityLevelPair.h"
#include "model/DGrObject.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace {

// Limits the text of both codes and of the security level.
constexpr int kCodeDigits = 5;
// The order follows binding indices 1 and 2, and m_codes uses the same order: index 2 gives
// kCodeKeys[1], "CodeOn", with m_codes[1].
constexpr const char* kCodeKeys[] = {"CodeOff", "CodeOn"};

} // namespace

DiaGrOBCInput::DiaGrOBCInput(GraphicObjectSheet& sheet, unsigned captionId) : SignalSheetPage(sheet, captionId)
{
}

DiaGrOBCInput::~DiaGrOBCInput() = default;

GraphicSheetPage* DiaGrOBCInput::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrOBCInput(sheet, captionId);
}

IOFieldBinder* DiaGrOBCInput::CommandBinder() const
{
    return Sheet().GetBinder("CommandIO");
}

void DiaGrOBCInput::BuildControls(DialogBuilder& builder)
{
    QGroupBox* group = builder.Group("Input options", 646);
    m_input = builder.Check(kIdInput, "Enable operator input");
    // The group's layout must be a QGridLayout, because the result of the cast is dereferenced
    // here.
    m_command = SignalControls::Make(*group, *qobject_cast<QGridLayout*>(group->layout()), "Command Signal:",
                                     {643, kIdCommandAddress, 652, 0, 0, 653});
    m_codeOff = builder.Edit(kIdCodeOff, "Code OFF:");
    TagLabelOf(*this, m_codeOff, 644);
    m_codeOn = builder.Edit(kIdCodeOn, "Code ON:");
    TagLabelOf(*this, m_codeOn, 645);
    builder.EndGroup();
    m_numbers = builder.Combo(kIdLevelNumbers, "Security Level:");
    m_levelLabel = TagLabelOf(*this, m_numbers, 573);
    m_names = builder.Labelled<CZAVComboBox>(kIdLevelNames);
    // Comes last because the pair takes both combos and the label, which must exist by now.
    m_pair = new SecurityLevelPair(*m_numbers, *m_names, m_levelLabel);
}

// Returns false for an index outside 0 to 3 and also when the working copy has no matching field,
// so a false result does not by itself mark the end of the indices.
bool DiaGrOBCInput::GetPageBinding(int index, ControlBinding& binding)
{
    binding = ControlBinding();
    const DGrObject& copy = Sheet().GetWorkingCopy();
    switch (index) {
    case 0:
        if (DDataField* man = FindFieldOfKey(copy, "Man")) {
            binding.SetFieldOfClass(*man);
            binding.SetVariable3(m_inputEnabled);
            binding.SetControl(m_input);
            return true;
        }
        return false;
    case 1:
    case 2:
        // The cast gives null both for an absent field and for one of another type, and either way
        // the index has no binding.
        if (auto* code = dynamic_cast<DUnsigned*>(FindFieldOfKey(copy, kCodeKeys[index - 1]))) {
            binding.SetField3(*code);
            binding.SetVariable4(m_codes[index - 1]);
            binding.SetControl(index == 1 ? m_codeOff : m_codeOn);
            binding.SetTextLimit(kCodeDigits);
            binding.SetInputFilter(&IsDigitOrBlank);
            if (QWidget* label = FindControl(*this, index == 1 ? 644 : 645))
                binding.AddGroupControl(label);
            return true;
        }
        return false;
    case 3:
        if (DDataField* level = FindFieldOfKey(copy, "SecurityLevel")) {
            SecurityLevelPair::Bind(m_pair, binding, *level, m_level);
            binding.SetTextLimit(kCodeDigits);
            return true;
        }
        return false;
    default:
        return false;
    }
}

void DiaGrOBCInput::DoDataExchange(DataExchange& dx)
{
    if (m_input)
        dx.Check(m_input, m_inputEnabled);
    dx.Text(m_codeOff, m_codes[0]);
    dx.Text(m_codeOn, m_codes[1]);
    dx.Text(m_numbers, m_level);
}

void DiaGrOBCInput::OnPostInit()
{
    SignalSheetPage::OnPostInit();
    LimitTexts(this);
    const DGrObject& copy = Sheet().GetWorkingCopy();
    // The command signal's binder takes no label.
    SignalControls command = m_command;
    // Cleared in a local copy, so m_command keeps its own label.
    command.label = nullptr;
    command.Init(CommandBinder(), dynamic_cast<DIOValue*>(FindFieldOfKey(copy, "CommandIO")));
    m_pair->Load(FindFieldOfKey(copy, "SecurityLevel"));
}

// Passes the sheet's binder and none of the page's widgets, so the call itself does not need
// BuildControls to have run.
bool DiaGrOBCInput::Validate(CPropertySheetGeneral&, PageValidationResult& result)
{
    return ValidateBinders({CommandBinder()}, result);
}
