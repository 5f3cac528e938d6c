/*
 * Builds the touch key's text page and describes each control to the sheet as a numbered binding
 * to a field of the key's working copy. BuildControls creates the editors and must run before
 * DoDataExchange, which indexes the radios directly. GetPageBinding and DoDataExchange name the
 * same member variables, so both have to agree on the variable behind each control. Small pairs of
 * functions translate radio positions to stored numbers and back.
 */
#include "dialogs/objects/DiaGrTouchKeyText.h"

#include "core/CharClasses.h"
#include "core/DEnumerated.h"
#include "dialogs/objects/ObjectFields.h"
#include "dialogs/objects/PageRows.h"
#include "model/DGrTouchKey.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/CUniCodeEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>

#include <span>

namespace {

constexpr int kLineIds[] = {343, 344, 398, 400, 402};
// The first nine ids follow the grid from top left to bottom right. The last, 1578, belongs to
// Stretch although its number falls inside the series, so the order here must stay.
constexpr int kPlacementIds[] = {1575, 1576, 1577, 1579, 1580, 1581, 1582, 1583, 1584, 1578};
constexpr int kTextLimit = 40;
constexpr int kStretched = 10;

// Bindings 0 to 4 are the text lines, so kBindAdjust must equal kLines; kBindings comes out as 8,
// the end of the range.
enum Binding : int { kBindAdjust = 5, kBindPosition, kBindColor, kBindings };

// Alignment radios Left, Center, Right stand for 2, 3 and 1.
int AdjustValue(int index)
{
    constexpr int kValues[] = {2, 3, 1};
    return index >= 0 && index < 3 ? kValues[index] : 0;
}

// Exact inverse of AdjustValue: Left is index 0, stored as 2, and 2 gives 0 again. No checked
// radio is -1, stored as 0, and 0 leads back to -1.
int AdjustIndex(int value)
{
    return value == 1 ? 2 : value == 2 ? 0 : value == 3 ? 1 : -1;
}

// "Stretched" has no radio on this page.
int TextPlacementIndex(int value)
{
    // Placements 1 to 9 give radios 0 to 8; 10 gives -1, which PlacementValue turns into 10 again,
    // so a stretched key stays stretched while no radio is checked.
    return value >= 1 && value < kStretched ? value - 1 : -1;
}

} // namespace

std::vector<QRadioButton*> BuildPlacementRadios(QWidget& page, bool stretch)
{
    QGridLayout* grid = nullptr;
    QGroupBox* group = AddFrame(page, "&Placement", 0, grid);
    std::vector<QRadioButton*> radios;
    for (int i = 0; i < 9; ++i) {
        radios.push_back(DialogBuilder::Make<QRadioButton>(*group, kPlacementIds[i]));
        // Radio 5 lands in row 1, column 2, which ties the index to the place on the key.
        grid->addWidget(radios.back(), i / 3, i % 3);
    }
    if (stretch) {
        radios.push_back(DialogBuilder::Make<QRadioButton>(*group, kPlacementIds[9]));
        radios.back()->setText(QStringLiteral("Stretch"));
        grid->addWidget(radios.back(), 3, 0, 1, 3);
    }
    return radios;
}

int PlacementValue(int index)
{
    // With the Stretch radio present its index 9 also gives 10, so a page with that radio and one
    // without store the same number.
    return index >= 0 ? index + 1 : kStretched;
}

DiaGrTouchKeyText::DiaGrTouchKeyText(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId)
{
    DProject* project = GetProject();
    // Fixed once per page: bindings and data exchange both branch on it and must use the same set
    // of buffers. Without a project the narrow texts are used.
    m_wide = project && project->IsMultiLanguageActive();
}

DiaGrTouchKeyText::~DiaGrTouchKeyText() = default;

GraphicSheetPage* DiaGrTouchKeyText::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrTouchKeyText(sheet, captionId);
}

void DiaGrTouchKeyText::BuildControls(DialogBuilder&)
{
    QGridLayout* lines = nullptr;
    QGroupBox* texts = AddFrame(*this, "&Texts", 0, lines);
    for (int i = 0; i < kLines; ++i) {
        m_edits[i] = DialogBuilder::Make<CUniCodeEdit>(*texts, kLineIds[i]);
        lines->addWidget(m_edits[i], i, 0);
    }
    QGridLayout* alignment = nullptr;
    QGroupBox* adjust = AddFrame(*this, "&Alignment", 0, alignment);
    constexpr int kAdjustIds[] = {411, 412, 566};
    constexpr const char* kAdjustCaptions[] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        m_adjustRadios[i] = DialogBuilder::Make<QRadioButton>(*adjust, kAdjustIds[i]);
        m_adjustRadios[i]->setText(ToQt(kAdjustCaptions[i]));
        alignment->addWidget(m_adjustRadios[i], 0, i);
    }
    m_placement = BuildPlacementRadios(*this, false);
    QGridLayout* colours = nullptr;
    QGroupBox* frame = AddFrame(*this, "", 0, colours);
    m_colorButton = new CColorSelectButton(QStringLiteral("Text"), frame);
    SetControlId(m_colorButton, 572);
    colours->addWidget(m_colorButton, 0, 0);
}

bool DiaGrTouchKeyText::GetPageBinding(int index, ControlBinding& binding)
{
    if (index < 0 || index >= kBindings)
        return false;
    binding = ControlBinding();
    // The reference cast throws std::bad_cast if the working copy is not a touch key.
    auto& key = dynamic_cast<DGrTouchKey&>(Sheet().GetWorkingCopy());
    if (index < kLines) {
        binding.SetField11(key.GetTextField(index));
        if (m_wide)
            binding.SetVariable2(m_wideTexts[index]);
        else
            binding.SetVariable1(m_texts[index]);
        binding.SetControl(m_edits[index]);
        binding.SetTextLimit(kTextLimit);
        binding.SetInputFilter(&IsPrintable);
        return true;
    }
    // Ties a radio group to a variable: the first radio stands for the group, map turns the index
    // into the stored value and reverse does the opposite.
    const auto radios = [&binding](std::span<QRadioButton* const> group, std::int32_t& variable,
                                   ControlBinding::ValueMap map, ControlBinding::ValueMap reverse) {
        binding.SetVariable3(variable);
        binding.SetControl(group.empty() ? nullptr : group.front());
        binding.SetValueMap(map);
        binding.SetExtraCallback(reverse);
        for (const QRadioButton* radio : group)
            if (radio)
                binding.AddChoiceControlId(GetControlId(radio));
    };
    switch (index) {
    case kBindAdjust:
        if (auto* adjust = dynamic_cast<DEnumerated*>(FindFieldOfKey(key, "Adjust")))
            binding.SetField1(*adjust);
        radios(m_adjustRadios, m_adjust, &AdjustValue, &AdjustIndex);
        break;
    case kBindPosition:
        binding.SetField1(key.GetTextPositionField());
        radios(m_placement, m_position, &PlacementValue, &TextPlacementIndex);
        break;
    case kBindColor:
        if (DDataField* colour = FindFieldOfKey(key, "TextColor"))
            binding.SetFieldOfClass(*colour);
        binding.SetVariable9(m_color);
        binding.SetControl(m_colorButton);
        break;
    }
    return true;
}

void DiaGrTouchKeyText::DoDataExchange(DataExchange& dx)
{
    for (int i = 0; i < kLines; ++i)
        if (m_wide)
            dx.Text(m_edits[i], m_wideTexts[i]);
        else
            dx.Text(m_edits[i], m_texts[i]);
    dx.Radio({m_adjustRadios[0], m_adjustRadios[1], m_adjustRadios[2]}, m_adjust);
    dx.Radio({m_placement[0], m_placement[1], m_placement[2], m_placement[3], m_placement[4], m_placement[5],
              m_placement[6], m_placement[7], m_placement[8]},
             m_position);
    DDX_ColorSelectButton(dx, m_colorButton, m_color);
}

void DiaGrTouchKeyText::OnPostInit()
{
    LimitTexts(this);
}
