/*
 * Edits a command prompt object's size in columns and rows, its border style, two colours and the
 * texts of four accelerator keys. The table kRows links control ids to fields; BuildControls
 * creates the controls under those ids and attaches the table, and bindings and data exchange then
 * run through m_rows. Opening and closing the key controls is handled apart from the table, by
 * ApplyKeyEnabling, at setup and when the check box is clicked.
 */
#include "dialogs/objects/DiaGrTCPIPCmdPromptGeneral.h"

#include "model/DGrObject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>

#include <utility>

namespace {

constexpr int kIdEnableKeys = 1077;
constexpr int kIdKeyGroup = 1078;
constexpr int kIdTextColor = 572;
constexpr int kIdBgColor = 570;

// The accelerator keys: caption id, edit id, caption on keyboard and on touch terminals.
struct KeyRow
{
    int labelId;
    int editId;
    const char* keyboard;
    const char* touch;
};
// An entry's position is the index of its text in "AccTextField". kRows lists the four entries one
// by one, so a key added here also needs a row there. The "&" marks the mnemonic: "F&1:" is shown
// as F1: with the 1 as its key.
constexpr KeyRow kKeys[] = {
    {1079, 1080, "F&1:", "&1:"},
    {1081, 1082, "F&2:", "&2:"},
    {1083, 1084, "F&3:", "&3:"},
    {1085, 1086, "F&4:", "&4:"},
};

using K = PageRowKind;

// The captions are null because BuildControls creates the controls with their captions; the ids
// here must match the ones it uses.
const PageRow kRows[] = {
    {K::Color, "TextColor", 0, kIdTextColor, nullptr},
    {K::Color, "BgColor", 0, kIdBgColor, nullptr},
    {K::Radios, "Frame", 0, 404, nullptr, 0, nullptr, 0, &RadioIsValue, &RadioIsValue, {1074, 1075, 1076}},
    {K::Unsigned, "Columns", 0, 228, nullptr, 158},
    {K::Unsigned, "Rows", 0, 229, nullptr, 159},
    {K::Check, "EnableAccKeys", 0, kIdEnableKeys, nullptr},
    {K::Text, "AccTextField", 0, kKeys[0].editId, nullptr, kKeys[0].labelId, &IsPrintable},
    {K::Text, "AccTextField", 1, kKeys[1].editId, nullptr, kKeys[1].labelId, &IsPrintable},
    {K::Text, "AccTextField", 2, kKeys[2].editId, nullptr, kKeys[2].labelId, &IsPrintable},
    {K::Text, "AccTextField", 3, kKeys[3].editId, nullptr, kKeys[3].labelId, &IsPrintable},
};

} // namespace

DiaGrTCPIPCmdPromptGeneral::DiaGrTCPIPCmdPromptGeneral(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId), m_rows(kRows)
{
}

DiaGrTCPIPCmdPromptGeneral::~DiaGrTCPIPCmdPromptGeneral() = default;

GraphicSheetPage* DiaGrTCPIPCmdPromptGeneral::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrTCPIPCmdPromptGeneral(sheet, captionId);
}

void DiaGrTCPIPCmdPromptGeneral::BuildControls(DialogBuilder& builder)
{
    TagLabelOf(*this, builder.Edit(228, "No. of &columns:"), 158);
    TagLabelOf(*this, builder.Edit(229, "No. of &rows:"), 159);
    builder.Group("&Border style", 404);
    builder.Radio(1074, "&None");
    builder.Radio(1075, "&Raised");
    builder.Radio(1076, "&Sunken");
    builder.EndGroup();
    m_enableKeys = builder.Check(kIdEnableKeys, "&Enable accelerator keys");
    builder.Group("&Accelerator keys", kIdKeyGroup);
    // Starts with the keyboard captions; OnPostInit replaces them on a terminal with touch keys.
    for (const KeyRow& key : kKeys)
        TagLabelOf(*this, builder.Edit(key.editId, key.keyboard), key.labelId);
    builder.EndGroup();
    auto* colors = new QWidget(this);
    auto* row = new QHBoxLayout(colors);
    for (const auto& [id, caption] : {std::pair{kIdTextColor, "Text"}, std::pair{kIdBgColor, "BG"}}) {
        auto* button = new CColorSelectButton(ToQt(caption), colors);
        // This id is what the colour rows of kRows refer to, so it has to be set before the table
        // is attached.
        SetControlId(button, id);
        row->addWidget(button);
    }
    layout()->addWidget(colors);
    // Placed after the last control, when the ids named in kRows have all been given out.
    m_rows.Attach(*this);
    // Qt emits clicked for the user's action and not for setChecked, so loading a value does not
    // run this; OnPostInit makes the first call itself.
    connect(m_enableKeys, &QCheckBox::clicked, this, [this] { ApplyKeyEnabling(); });
}

bool DiaGrTCPIPCmdPromptGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    return m_rows.GetBinding(Sheet().GetWorkingCopy(), index, binding);
}

void DiaGrTCPIPCmdPromptGeneral::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx);
}

void DiaGrTCPIPCmdPromptGeneral::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    LimitTexts(this);
    const Terminal* terminal = GetCurrentTerminal();
    // A label that is not found is skipped, and without a current terminal the keyboard captions
    // stay.
    if (terminal && terminal->HasTouchKeys())
        for (const KeyRow& key : kKeys)
            if (auto* label = Control<QLabel>(*this, key.labelId))
                label->setText(ToQt(key.touch));
    ApplyKeyEnabling();
}

void DiaGrTCPIPCmdPromptGeneral::ApplyKeyEnabling()
{
    // Decides after the enabling by field availability, for these nine controls alone.
    const bool on = m_enableKeys->isChecked();
    FindControl(*this, kIdKeyGroup)->setEnabled(on);
    // Four keys with a label and an edit make 4 x 2 = 8 controls, and the group box is the ninth.
    // The group alone would not do: in Qt, enabling a parent does not reopen a child that was
    // disabled by a call of its own.
    for (const KeyRow& key : kKeys)
        for (int id : {key.labelId, key.editId})
            if (QWidget* control = FindControl(*this, id))
                control->setEnabled(on);
}
