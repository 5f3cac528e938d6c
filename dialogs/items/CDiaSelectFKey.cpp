/*
 * Offers the function keys F1 to F22 as radio buttons and hands the caller the number of a free
 * one. The base class works out which keys are free from a key container and a key group; the
 * global dialog supplies the project's keys, the local one those of the source block. OnPostInit
 * picks the default through virtual hooks, so it runs after construction, and StoreData copies the
 * result to the public members. The local dialog also collects the text for a key field label.
 */
#include "dialogs/items/CDiaSelectFKey.h"

#include "model/DBlock.h"
#include "model/DKeyContainer.h"
#include "model/TBlockRules.h"
#include "project/DProject.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "platform/TextConversion.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FormatKeyRow.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>

namespace {

// The range is half open: a group with first key 5 and count 4 holds keys 5 to 8. A missing group
// holds none.
bool InGroup(const TFKey* group, int key)
{
    return group && key >= group->GetFirst() && key < group->GetFirst() + group->GetCount();
}

// Null when the block's container is of another kind or absent; the dialog then offers no free
// key.
DKeyContainer* KeysOf(const DBlock& block)
{
    return dynamic_cast<DKeyContainer*>(block.GetKeyContainer());
}

// The key's list row on one line, as a disabled radio shows a key already defined.
std::string KeyDescription(const DKey& key)
{
    std::string text = FormatKeyRow(key);
    std::replace(text.begin(), text.end(), '\t', ' ');
    return text;
}

} // namespace

CDiaSelectFKey::CDiaSelectFKey(DProject& project, DBlock& target, DKeyContainer* keys, const TFKey* group,
                               QWidget* parent)
    : CDiaGeneral(parent), m_project(project), m_target(target), m_keys(keys), m_group(group),
      m_builder(std::make_unique<DialogBuilder>(*this))
{
    auto* radios = new QWidget(this);
    auto* grid = new QGridLayout(radios);
    for (int i = 0; i < kRadioCount; ++i) {
        m_radios[std::size_t(i)] = DialogBuilder::Make<QRadioButton>(*radios, IDC_F1 + i);
        m_radios[std::size_t(i)]->setText(QStringLiteral("F%1").arg(i + 1));
        // Fills two columns of eleven: F11 ends the first and F12, with i = 11, starts the second
        // at row 0.
        grid->addWidget(m_radios[std::size_t(i)], i % 11, i / 11);
    }
    m_builder->Place(radios);
}

CDiaSelectFKey::~CDiaSelectFKey() = default;

// Takes key numbers from 1, while the array starts at 0; null outside 1 to kRadioCount.
QRadioButton* CDiaSelectFKey::Radio(int key) const
{
    return key >= 1 && key <= kRadioCount ? m_radios[std::size_t(key - 1)] : nullptr;
}

int CDiaSelectFKey::ChooseDefault(int lowestFree, int) const
{
    return lowestFree;
}

int CDiaSelectFKey::CheckedKey() const
{
    for (int key = 1; key <= kRadioCount; ++key)
        if (Radio(key)->isChecked())
            return key;
    return 0;
}

// Sorts the keys into free, defined and outside the group. With group keys 1 to 8, keys 1 and 2
// defined and key fields at 5 to 8, the lowest free key is 3 and the lowest with a key field 5;
// ChooseDefault decides between them. A disabled key that is not defined keeps its plain "F" text.
void CDiaSelectFKey::OnPostInit()
{
    int lowestFree = 0;
    int lowestFreeInKeyField = 0;
    for (int key = 1; key <= kRadioCount; ++key) {
        QRadioButton* radio = Radio(key);
        DKey* defined = m_keys ? m_keys->FindKey(std::uint32_t(key)) : nullptr;
        const bool free = m_keys && InGroup(m_group, key) && !defined;
        radio->setEnabled(free);
        if (free) {
            lowestFree = lowestFree ? lowestFree : key;
            if (IsKeyFieldKey(key) && !lowestFreeInKeyField)
                lowestFreeInKeyField = key;
        } else if (defined) {
            radio->setText(ToQt(KeyDescription(*defined)));
        }
    }
    const int chosen = ChooseDefault(lowestFree, lowestFreeInKeyField);
    if (chosen)
        Radio(chosen)->setChecked(true);
    // OK depends on the default alone: once a radio is checked, the user can move the choice but
    // not clear it.
    if (auto* ok = Control<QPushButton>(*this, IDOK))
        ok->setEnabled(chosen != 0);
}

bool CDiaSelectFKey::Validate()
{
    return CheckedKey() != 0;
}

void CDiaSelectFKey::StoreData()
{
    m_key = CheckedKey();
}

CDiaSelectFKeyGlobal::CDiaSelectFKeyGlobal(DProject& project, DBlock& target, const Terminal& terminal,
                                           QWidget* parent)
    : CDiaSelectFKey(project, target, project.Get<DKeyContainer>(ProjectContents::kKeys), terminal.GetFunctionKeys(),
                     parent)
{
    setWindowTitle(QStringLiteral("Select global function key"));
    Builder().OkCancel();
}

CDiaSelectFKeyLocal::CDiaSelectFKeyLocal(DProject& project, DBlock& source, DBlock& target, const Terminal& terminal,
                                         QWidget* parent)
    : CDiaSelectFKey(project, target, KeysOf(source), terminal.GetBlockFunctionKeys(), parent), m_source(source),
      m_terminal(terminal), m_keyFieldKeys(terminal.GetKeyFieldKeys()), m_multiLanguage(project.IsMultiLanguageActive())
{
    setWindowTitle(QStringLiteral("Select local function key"));
    m_insertBox = Builder().Check(IDC_INSERT_KEY_FIELD, "&Insert key field in source block");
    m_textLabel = Builder().Label("Key field text:", IDC_KEY_FIELD_LABEL);
    m_textEdit = Builder().Labelled<CUniCodeEdit>(IDC_KEY_FIELD_TEXT);
    m_textEdit->EnableUnicode(m_multiLanguage);
    m_textLabel->setBuddy(m_textEdit);
    Builder().OkCancel();
    for (int key = 1; key <= kRadioCount; ++key)
        connect(Radio(key), &QRadioButton::clicked, this, [this] { OnKeyChosen(); });
    // Records the user's own clicks; the setChecked in OnKeyChosen does not emit clicked, so it
    // cannot overwrite the wish.
    connect(m_insertBox, &QCheckBox::clicked, this, [this](bool on) { m_insertKeyField = on; });
}

int CDiaSelectFKeyLocal::ChooseDefault(int lowestFree, int lowestFreeInKeyField) const
{
    return lowestFreeInKeyField ? lowestFreeInKeyField : lowestFree;
}

bool CDiaSelectFKeyLocal::IsKeyFieldKey(int key) const
{
    return InGroup(m_keyFieldKeys, key);
}

void CDiaSelectFKeyLocal::OnPostInit()
{
    // The base class must check the default radio first, because OnKeyChosen at the end reads the
    // checked key.
    CDiaSelectFKey::OnPostInit();
    if (m_textEdit->IsUnicodeEnabled())
        m_textEdit->SetUnicodeText(m_wideText);
    else
        m_textEdit->SetTextOem(m_text);
    const TBlockRules* rules = DBlock::GetBlockAdapter();
    m_textEdit->setMaxLength(int((rules ? *rules : TBlockRules::Base()).GetMaxLineLength()));
    OnKeyChosen();
}

// Two ways lead to a label: a graphic source block with a key rectangle in a suitable group, or a
// terminal with the key field adapter and a key in the key field group. Failing the first still
// leaves the second to be tried.
bool CDiaSelectFKeyLocal::IsKeyFieldPossible(int key) const
{
    ScreenRect rect;
    int group = 0;
    // Keys beside the left and right edges of the screen take a label drawn in a graphic block.
    if (m_source.IsGraphicBlock() && m_terminal.GetFunctionKeyRect(key, rect, group) && group != 0 && group != 3 &&
        group != 4)
        return true;
    return m_terminal.HasAdapterKind(AdapterKind::KeyField) && IsKeyFieldKey(key);
}

void CDiaSelectFKeyLocal::OnKeyChosen()
{
    const int key = CheckedKey();
    const bool possible = key != 0 && IsKeyFieldPossible(key);
    for (QWidget* control : std::initializer_list<QWidget*>{m_insertBox, m_textLabel, m_textEdit})
        control->setEnabled(possible);
    // The box is shown unchecked for a key without a label, but m_insertKeyField keeps the wish,
    // so the tick returns when a suitable key is chosen.
    m_insertBox->setChecked(possible && m_insertKeyField);
}

void CDiaSelectFKeyLocal::StoreData()
{
    CDiaSelectFKey::StoreData();
    // Takes the box as shown, so the result is false for a key that cannot have a label, whatever
    // was wished before.
    m_insertKeyField = m_insertBox->isChecked();
    if (m_textEdit->IsUnicodeEnabled()) {
        m_wideText = m_textEdit->GetUnicodeText();
        // Both forms are filled whichever one was edited, so the caller may read either.
        // Characters missing from the OEM set survive in m_wideText alone.
        m_text = Utf16ToOem(m_wideText);
    } else {
        m_text = m_textEdit->GetTextOem();
        m_wideText = OemToUtf16(m_text);
    }
}
