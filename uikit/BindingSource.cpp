/*
 * Runs a search or an action over a window's bindings by asking GetBinding for index 0, 1, 2 and
 * so on until it answers false. The searches by control, variable and field share one loop with
 * the validity test, which stops at the first match; limiting, loading and storing use a second
 * loop that visits every binding. No binding is kept between steps, so a source must number its
 * bindings without gaps, or the walk ends early.
 */
#include "uikit/BindingSource.h"

#include "core/Validation.h"
#include "uikit/ValidationReport.h"

#include <QComboBox>
#include <QLineEdit>

#include <vector>

// With this default StoreChanged passes true to Transfer for each changed binding, just as
// StoreAll does.
bool BindingSource::IsDuplicateName(int, const ControlBinding&)
{
    return false;
}

namespace {

// The caller's binding is written only on a match; a walk without one leaves its earlier content
// alone.
template <typename Predicate>
bool FindBinding(BindingSource& source, ControlBinding& binding, Predicate matches)
{
    for (int index = 0;; ++index) {
        ControlBinding candidate;
        if (!source.GetBinding(index, candidate))
            return false;
        if (matches(candidate)) {
            binding = candidate;
            return true;
        }
    }
}

template <typename Action>
void ForEachBinding(BindingSource& source, Action action)
{
    for (int index = 0;; ++index) {
        ControlBinding binding;
        if (!source.GetBinding(index, binding))
            return;
        action(index, binding);
    }
}

} // namespace

void NoteRefusal(const ControlBinding& binding)
{
    const std::optional<ControlBinding::RefusedRange> refused = binding.FindRefusedRange();
    if (QWidget* control = binding.GetControl())
        NoteRefusedRange(*control, refused ? refused->range : std::string());
    if (refused && GetPendingMessage().empty())
        GetValidationText(refused->below ? kErrTooSmall : kErrTooLarge);
}

bool FindBindingByWnd(BindingSource& source, const QWidget* control, ControlBinding& binding)
{
    return FindBinding(source, binding, [&](const ControlBinding& b) { return b.GetControl() == control; });
}

bool FindBindingByVariable(BindingSource& source, const void* variable, ControlBinding& binding)
{
    return FindBinding(source, binding, [&](const ControlBinding& b) { return b.GetVariable() == variable; });
}

bool FindBindingByField(BindingSource& source, const DDataField* field, ControlBinding& binding)
{
    return FindBinding(source, binding, [&](const ControlBinding& b) { return b.GetField() == field; });
}

void FocusBoundControl(BindingSource& source, const DDataField* field)
{
    ControlBinding binding;
    // A null field is turned away before the search, as it would match the first binding that has
    // no field.
    if (field && FindBindingByField(source, field, binding) && binding.GetControl())
        binding.GetControl()->setFocus();
}

bool AreBindingsValid(BindingSource& source, ControlBinding& binding, DisabledControls disabled)
{
    // The search looks for an invalid binding, so a find means failure and the result is negated.
    // A binding without a control is tested in both modes.
    const bool found = FindBinding(source, binding, [&](const ControlBinding& b) {
        const QWidget* control = b.GetControl();
        if (disabled == DisabledControls::Skip && control && !control->isEnabled())
            return false;
        return !b.IsValid();
    });
    if (found)
        NoteRefusal(binding);
    return !found;
}

void LimitTexts(BindingSource& source)
{
    ForEachBinding(source, [](int, const ControlBinding& binding) {
        // A limit of 0 leaves the control's length as it is. A combo box has a line edit to limit
        // only while it is editable.
        if (const int limit = ControlBinding::VariableTextLimit(binding.GetVariableKind())) {
            QWidget* control = binding.GetControl();
            if (auto* edit = qobject_cast<QLineEdit*>(control))
                edit->setMaxLength(limit);
            else if (auto* combo = qobject_cast<QComboBox*>(control); combo && combo->lineEdit())
                combo->lineEdit()->setMaxLength(limit);
        }
        // Comes after the kind's limit, so that a limit set here has the last word.
        binding.EnableGroup();
    });
}

void LoadAll(BindingSource& source)
{
    ForEachBinding(source, [](int, const ControlBinding& binding) { binding.UpdateVariable(false); });
}

void StoreChanged(BindingSource& source)
{
    // The comparison is finished for all bindings before the first store, so storing one cannot
    // change the answer for a later one.
    std::vector<int> changed;
    ForEachBinding(source, [&](int index, const ControlBinding& binding) {
        if (binding.UpdateVariable(true))
            changed.push_back(index);
    });
    for (int index : changed) {
        ControlBinding binding;
        if (source.GetBinding(index, binding))
            binding.Transfer(!source.IsDuplicateName(index, binding));
    }
}

void StoreAll(BindingSource& source)
{
    ForEachBinding(source, [](int, const ControlBinding& binding) { binding.Transfer(true); });
}
