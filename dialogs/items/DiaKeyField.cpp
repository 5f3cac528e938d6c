/*
 * Edits the size, the show-empty option and the key texts of one key field on a copy, m_work. The
 * constructor fills the copy, OnPostInit shows it, Validate reads the controls back and checks
 * them, and StoreData alone writes the target. The current terminal supplies the first key and the
 * key count, which bound the loops over the texts. m_wide is fixed at construction and decides
 * whether texts move as Unicode or as 8-bit text, in both directions.
 */
#include "dialogs/items/DiaKeyField.h"

#include "core/DMultiLangString.h"
#include "core/Validation.h"
#include "model/CLangTool.h"
#include "model/DBlock.h"
#include "model/TKeyFieldRules.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// Multi-language texts are copied as shared library entries while the copy runs, then reused.
void CopyKeyField(DKeyField& target, const DKeyField& source)
{
    DProject* project = GetProject();
    CLangTool* tool = project ? project->GetLangTool() : nullptr;
    // The mode is state of the project's shared tool, so it must be set back after the copy. It
    // returns to kShareWhenReusing, not to whatever was set before. Without a project or tool the
    // copy simply runs.
    if (tool)
        tool->SetCopyMode(CLangTool::kShareEntry);
    target.CopyFrom(source);
    if (tool)
        tool->SetCopyMode(CLangTool::kShareWhenReusing);
}

const TFKey* KeyFieldKeys()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetKeyFieldKeys() : nullptr;
}

std::string TrimLeft(std::string text)
{
    // "  AB " becomes "AB ". For a text of blanks only, the search returns npos and erase removes
    // everything.
    text.erase(0, text.find_first_not_of(" \t"));
    return text;
}

} // namespace

DiaKeyField::DiaKeyField(DKeyField& target, int key, QWidget* parent)
    : CDiaGeneral(parent), m_target(target), m_key(key)
{
    CopyKeyField(m_work, target);
    MakeWorkingCopies(m_work);
    if (const TFKey* keys = KeyFieldKeys()) {
        m_first = keys->GetFirst();
        // The control arrays hold kMaxKeys entries, so a terminal with more keys is cut to that
        // number.
        m_count = std::min(keys->GetCount(), kMaxKeys);
    }
    DProject* project = GetProject();
    // Has to be known before BuildControls, which sets up each edit by it.
    m_wide = project && project->IsMultiLanguageActive();
    BuildControls();
}

DiaKeyField::~DiaKeyField() = default;

void DiaKeyField::BuildControls()
{
    setWindowTitle(QStringLiteral("Keyfield"));
    DialogBuilder builder(*this);
    builder.Group("Keyfield size", 722);
    const char* sizes[4] = {"Disabled", "1 line", "2 lines", "Upper"};
    // A button's index is the row count it stands for: 0, 1 or 2. The fourth is created but
    // hidden, and UpdateEnabling replaces it with "2 lines" when it is checked.
    for (int i = 0; i < 4; ++i) {
        m_sizes[i] = builder.Radio(kIdDisabled + i, sizes[i]);
        connect(m_sizes[i], &QRadioButton::clicked, this, [this] { UpdateEnabling(); });
    }
    m_sizes[3]->hide();
    builder.EndGroup();
    m_showEmpty = builder.Check(kIdShowEmpty, "&Show empty keyfields");

    m_texts = new QGroupBox(QStringLiteral("Key texts"), this);
    SetControlId(m_texts, kIdTexts);
    builder.Place(m_texts);
    auto* grid = new QGridLayout(m_texts);
    m_upperLabel = new QLabel(QStringLiteral("Upper "), m_texts);
    SetControlId(m_upperLabel, kIdUpperLabel);
    m_lowerLabel = new QLabel(QStringLiteral("Lower"), m_texts);
    SetControlId(m_lowerLabel, kIdLowerLabel);
    grid->addWidget(m_upperLabel, 1, 0);
    grid->addWidget(m_lowerLabel, 2, 0);
    // Zero means no adapter or no limit, and the edits then keep their default length.
    const std::size_t limit = DKeyField::GetKeyFieldAdapter() ? DKeyField::GetKeyFieldAdapter()->GetMaxTextLength() : 0;
    for (int i = 0; i < kMaxKeys; ++i) {
        // Columns are built for all kMaxKeys, also beyond the terminal's keys. With m_first 1 and
        // m_count 4, index 3 shows F4 from the terminal, while index 4 shows F6 from the i + 2
        // rule and stays disabled.
        const int number = i < m_count ? m_first + i : i + 2;
        m_keyLabels[i] = new QLabel(QStringLiteral("F%1").arg(number), m_texts);
        SetControlId(m_keyLabels[i], kIdFirstKeyLabel + i);
        m_upper[i] = DialogBuilder::Make<CUniCodeEdit>(*m_texts, kUpperEditIds[i]);
        m_lower[i] = DialogBuilder::Make<CUniCodeEdit>(*m_texts, kLowerEditIds[i]);
        for (CUniCodeEdit* edit : {m_upper[i], m_lower[i]}) {
            edit->EnableUnicode(m_wide);
            if (limit)
                edit->setMaxLength(int(limit));
        }
        grid->addWidget(m_keyLabels[i], 0, i + 1);
        grid->addWidget(m_upper[i], 1, i + 1);
        grid->addWidget(m_lower[i], 2, i + 1);
    }
    builder.OkCancel();
}

// The option needs an available field at index 1. A block as parent must also be a graphic block;
// a parent of another type, or none, does not prevent it.
bool DiaKeyField::ShowsShowEmpty() const
{
    const auto* owner = dynamic_cast<const DBlock*>(m_target.GetParent());
    FieldRef field;
    const bool offered = DBase::GetFieldRef(m_work, &DKeyField::EnumFields, 1, field) && field.field->IsAvailable();
    return offered && (!owner || owner->IsGraphicBlock());
}

void DiaKeyField::OnPostInit()
{
    FieldRef size;
    DBase::GetFieldRef(m_work, &DKeyField::EnumFields, 0, size);
    const std::uint32_t stored = m_work.GetRowCount();
    // Tries each size on the copy and asks the field whether it is valid, which decides whether
    // the button can be chosen. The stored count must be put back before anything else reads it.
    for (int i = 0; i < 3; ++i) {
        m_work.SetRowCount(std::uint32_t(i));
        m_sizes[i]->setEnabled(size.field && size.field->IsValid());
    }
    m_work.SetRowCount(stored);
    // A larger stored value would run past the four buttons, so none is checked then.
    if (stored < 4)
        m_sizes[stored]->setChecked(true);
    if (ShowsShowEmpty()) {
        m_showEmpty->setChecked(m_work.GetShowEmpty());
    } else {
        m_showEmpty->setChecked(false);
        m_showEmpty->hide();
    }
    ShowTexts();
    // Needed here because setChecked does not emit clicked, the signal that otherwise leads to
    // this call.
    UpdateEnabling();
    // With m_first 1, key 5 gives index 4. The focus goes to the upper edit for two lines and
    // otherwise to the lower one; a negative key or one outside the range leaves the focus alone.
    const int entry = m_key - m_first;
    if (CheckedSize() != 0 && m_key >= 0 && entry >= 0 && entry < m_count)
        (CheckedSize() == 2 ? m_upper[entry] : m_lower[entry])->setFocus();
}

int DiaKeyField::CheckedSize() const
{
    for (int i = 0; i < 4; ++i)
        if (m_sizes[i]->isChecked())
            return i;
    return -1;
}

// A single line lives in the lower row, so the upper edits are open only with two lines. Keys from
// m_count on stay disabled at each size.
void DiaKeyField::UpdateEnabling()
{
    if (m_sizes[3]->isChecked())
        m_sizes[2]->setChecked(true);
    const bool disabled = m_sizes[0]->isChecked();
    const bool two = m_sizes[2]->isChecked();
    m_texts->setEnabled(!disabled);
    m_upperLabel->setEnabled(two);
    m_lowerLabel->setEnabled(!disabled);
    for (int i = 0; i < kMaxKeys; ++i) {
        m_upper[i]->setEnabled(i < m_count && two);
        m_lower[i]->setEnabled(i < m_count && !disabled);
        m_keyLabels[i]->setEnabled(i < m_count && !disabled);
    }
    m_showEmpty->setEnabled(!disabled);
}

void DiaKeyField::ShowTexts()
{
    for (int i = 0; i < m_count; ++i) {
        DKeyField::TextField* texts[2] = {m_work.GetUpper(i), m_work.GetLower(i)};
        CUniCodeEdit* edits[2] = {m_upper[i], m_lower[i]};
        for (int row = 0; row < 2; ++row) {
            if (m_wide)
                edits[row]->SetUnicodeText(texts[row]->GetWideText());
            else
                edits[row]->SetTextOem(texts[row]->GetText());
        }
    }
}

// The controls into the working copy; 8-bit texts lose their leading blanks.
void DiaKeyField::ReadTexts()
{
    // With no size button checked, the copy keeps its row count. Texts are read from disabled
    // edits too, so switching to fewer lines does not drop the other row.
    const int size = CheckedSize();
    if (size >= 0)
        m_work.SetRowCount(std::uint32_t(size));
    // isHidden is true only after an explicit hide, as in OnPostInit; isVisible would also be
    // false while the dialog itself is not shown.
    if (!m_showEmpty->isHidden())
        m_work.SetShowEmpty(m_showEmpty->isChecked());
    else
        m_work.SetShowEmpty(false);
    for (int i = 0; i < m_count; ++i) {
        DKeyField::TextField* texts[2] = {m_work.GetUpper(i), m_work.GetLower(i)};
        CUniCodeEdit* edits[2] = {m_upper[i], m_lower[i]};
        for (int row = 0; row < 2; ++row) {
            if (m_wide)
                texts[row]->SetWideTextEx(edits[row]->GetUnicodeText(), true);
            else
                texts[row]->SetText(TrimLeft(edits[row]->GetTextOem()));
        }
    }
}

// Compares addresses, so the field must belong to m_work. A null or unmatched field leads to the
// checked size button, or to the first one when none is checked.
QWidget* DiaKeyField::ControlOfField(const DDataField* field)
{
    for (int i = 0; i < m_count; ++i) {
        if (field == m_work.GetUpper(i))
            return m_upper[i];
        if (field == m_work.GetLower(i))
            return m_lower[i];
    }
    return m_sizes[std::max(0, CheckedSize())];
}

void DiaKeyField::DoDataExchange(DataExchange& dx)
{
    // Wide texts skip this check altogether, as do edits that are disabled.
    for (int i = 0; i < m_count && !m_wide; ++i)
        for (CUniCodeEdit* edit : {m_upper[i], m_lower[i]})
            if (edit->isEnabled())
                dx.StorableLetters(edit);
}

bool DiaKeyField::Validate()
{
    // Showing the texts again after reading lets the user see the trimmed form that is being
    // checked.
    ReadTexts();
    ShowTexts();
    // Single texts come first, then the rules for the field as a whole. Disabled edits are passed
    // over, so a bad text in an unused upper row does not block the dialog.
    for (int i = 0; i < m_count; ++i)
        for (auto [field, edit] : {std::pair{m_work.GetUpper(i), m_upper[i]}, std::pair{m_work.GetLower(i), m_lower[i]}})
            if (edit->isEnabled() && !field->IsValid()) {
                edit->setFocus();
                return false;
            }
    const TKeyFieldRules* rules = DKeyField::GetKeyFieldAdapter();
    const DDataField* failing = nullptr;
    if (rules && !GetValidationText(rules->ValidateObject(m_work, failing))) {
        ControlOfField(failing)->setFocus();
        return false;
    }
    return true;
}

void DiaKeyField::StoreData()
{
    ReadTexts();
    // The target must have the new contents before CommitWorkingCopies runs on it, the counterpart
    // of MakeWorkingCopies in the constructor.
    CopyKeyField(m_target, m_work);
    CommitWorkingCopies(m_target, false);
    m_target.SetModified(true);
}

// Returns 1 only for an accepted dialog. 0 covers both a cancelled dialog and one that never
// opened because the terminal has no key field keys or no adapter is set.
int RunKeyFieldDialog(DKeyField& keyField, int key, QWidget* parent, bool workingCopy)
{
    if (!KeyFieldKeys() || !DKeyField::GetKeyFieldAdapter())
        return 0;
    DiaKeyField dialog(keyField, key, parent);
    dialog.SetEditsWorkingCopy(workingCopy);
    return dialog.exec() == QDialog::Accepted ? 1 : 0;
}
