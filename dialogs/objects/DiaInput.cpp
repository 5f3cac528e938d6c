/*
 * Builds a sheet page for operator input from one of four layout rows and ties its controls to the
 * fields of the sheet's working copy. Registration gives the page registry one factory per row;
 * the page then creates just the controls its row asks for, and the same two edits serve as either
 * limits or range. GetPageBinding numbers the rows that have a field, DoDataExchange moves the
 * members to and from the controls, and the security level goes through a SecurityLevelPair that
 * also follows the switch. SetAcknowledge has to precede both binding and display, since the bound
 * key and the caption depend on it.
 */
#include "dialogs/objects/DiaInput.h"

#include "core/CharClasses.h"
#include "core/DBase.h"
#include "core/DDataField.h"
#include "core/DEnumerated.h"
#include "core/DNumericFields.h"
#include "core/StringTable.h"
#include "dialogs/objects/SecurityLevelPair.h"
#include "model/DBlockObject.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// What one Access page class shows. The limits and the range take the same two edits.
struct InputPageLayout
{
    // Also the name a page is looked up by: DiaTxGeneral's calculator asks the sheet for
    // "DiaGrAnaNumericInput".
    const char* pageClass;
    bool inputSwitch;      // "&Enable operator input" (336)
    // Not to be combined with range in one row: both put their edits into m_first and m_second, so
    // the later pair would replace the earlier one.
    bool limits;           // minimum and maximum values, edits 224 and 225
    bool range;            // the input range, edits 223 and 224
    bool limitsFollowFields;  // the limit rows are enabled on activation by the copy's fields
    const char* levelCaption;
};

namespace {

constexpr unsigned kIdEnableAcknowledge = 21183;
constexpr int kIdInputCheck = 336;
constexpr int kIdMinLabel = 153;
constexpr int kIdMaxLabel = 154;
constexpr int kIdRangeLabel = 1083;
constexpr int kIdRangeToLabel = 1084;
constexpr int kIdRangeStart = 223;
constexpr int kIdMinEdit = 224;
constexpr int kIdMaxEdit = 225;
constexpr int kIdLevelLabel = 573;
constexpr int kIdLevelNumbers = 608;
constexpr int kIdLevelNames = 609;
constexpr int kRangeLimit = 5;

const InputPageLayout kLayouts[] = {
    {"DiaInputMini", true, false, false, false, "&Security Level:"},
    {"DiaGrAnaNumericInput", true, true, false, false, "&Security Level:"},
    {"DiaInputSecurity", false, true, false, true, "&Security Level:"},
    {"DiaLibTextInput", false, false, true, false, "Security Level:"},
};

// The registry takes a plain function address, which carries no data, so the layout index is a
// template argument and each row gets a factory of its own.
template <int Index>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaInput(sheet, captionId, kLayouts[Index]);
}

} // namespace

// The page keeps a reference to the layout, not a copy, so the row must outlive it; the rows of
// kLayouts are static.
DiaInput::DiaInput(GraphicObjectSheet& sheet, unsigned captionId, const InputPageLayout& layout)
    : GraphicSheetPage(sheet, captionId), m_layout(layout)
{
}

DiaInput::~DiaInput() = default;

void DiaInput::Register()
{
    SetGraphicPageFactory(kLayouts[0].pageClass, &MakePage<0>);
    SetGraphicPageFactory(kLayouts[1].pageClass, &MakePage<1>);
    SetGraphicPageFactory(kLayouts[2].pageClass, &MakePage<2>);
    SetGraphicPageFactory(kLayouts[3].pageClass, &MakePage<3>);
}

void DiaInput::BuildControls(DialogBuilder& builder)
{
    if (m_layout.inputSwitch)
        m_check = builder.Check(kIdInputCheck, "&Enable operator input");
    if (m_layout.limits) {
        m_first = builder.Edit(kIdMinEdit, "M&inimum input value:");
        m_firstLabel = TagLabelOf(*this, m_first, kIdMinLabel);
        m_second = builder.Edit(kIdMaxEdit, "M&aximum input value:");
        m_secondLabel = TagLabelOf(*this, m_second, kIdMaxLabel);
    }
    if (m_layout.range) {
        m_first = builder.Edit(kIdRangeStart, "&Input range:");
        m_firstLabel = TagLabelOf(*this, m_first, kIdRangeLabel);
        // Id 224 is the end of the range here but the minimum in the limits layouts, where it
        // belongs to m_first.
        m_second = builder.Edit(kIdMinEdit, "to:");
        m_secondLabel = TagLabelOf(*this, m_second, kIdRangeToLabel);
    }
    m_numbers = builder.Combo(kIdLevelNumbers, m_layout.levelCaption);
    m_levelLabel = TagLabelOf(*this, m_numbers, kIdLevelLabel);
    m_names = builder.Combo(kIdLevelNames);
    m_pair = new SecurityLevelPair(*m_numbers, *m_names, m_levelLabel);
    // QCheckBox::clicked comes from the user's clicks and not from setChecked, so OnPostInit
    // applies the initial state itself.
    if (m_check)
        connect(m_check, &QCheckBox::clicked, this, [this](bool checked) { ApplySwitch(checked); });
}

void DiaInput::DoDataExchange(DataExchange& dx)
{
    if (m_check)
        dx.Check(m_check, inputEnabled);
    if (m_layout.limits) {
        dx.Text(m_first, minimum);
        dx.Text(m_second, maximum);
    }
    if (m_layout.range) {
        dx.Text(m_first, rangeStart);
        dx.Text(m_second, rangeEnd);
    }
    // The level travels as the text of the number combo; the name combo is not exchanged here.
    dx.Text(m_numbers, level);
}

bool DiaInput::GetPageBinding(int index, ControlBinding& binding)
{
    // The sheet hands one binding to every row it passes: no group control of another row stays.
    binding = ControlBinding();
    const DBase& copy = Sheet().GetCopy();
    const auto addCaption = [&binding](QWidget* caption) {
        if (caption)
            binding.AddGroupControl(caption);
    };
    // The rows the layout has, in order: switch, first value, second value, level. A row whose field
    // the object lacks (a multiple choice has no limits) is left out; the rows after it stay.
    const bool twoValues = m_layout.limits || m_layout.range;
    // A null entry means that the layout or the object has no such row. The array's order is the
    // binding order, and its positions are the cases of the switch below.
    DDataField* const fields[] = {
        m_layout.inputSwitch ? FindFieldOfKey(copy, m_acknowledge ? "Ack" : "Man") : nullptr,
        !twoValues         ? nullptr
        : m_layout.range   ? FindFieldOfKey(copy, "StartIndex")
                           : FindFieldOfKind(copy, kKindMinValue),
        !twoValues         ? nullptr
        : m_layout.range   ? FindFieldOfKey(copy, "EndIndex")
                           : FindFieldOfKind(copy, kKindMaxValue),
        LevelField(),
    };
    int row = -1;
    // The countdown moves only on rows with a field, because && skips left-- on null ones. With a
    // switch and a level but no values, index 0 gives row 0 and index 1 gives row 3. A negative or
    // too large index finds nothing and returns false.
    for (int i = 0, left = index; i < 4; ++i)
        if (fields[i] && left-- == 0) {
            row = i;
            break;
        }
    if (row < 0)
        return false;
    DDataField& field = *fields[row];
    switch (row) {
    case 0:
        binding.SetFieldOfClass(field);
        binding.SetVariable3(inputEnabled);
        binding.SetControl(m_check);
        return true;
    case 1:
    case 2: {
        const bool first = row == 1;
        binding.SetFieldOfClass(field);
        if (m_layout.range) {
            // Range ends are unsigned counts, so they take the digit filter and at most five
            // characters; the limits are doubles and get neither.
            binding.SetVariable4(first ? rangeStart : rangeEnd);
            binding.SetTextLimit(kRangeLimit);
            binding.SetInputFilter(&IsDigitOrBlank);
        } else {
            binding.SetVariable8(first ? minimum : maximum);
        }
        binding.SetControl(first ? m_first : m_second);
        addCaption(first ? m_firstLabel : m_secondLabel);
        return true;
    }
    default:
        SecurityLevelPair::Bind(m_pair, binding, field, level);
        return true;
    }
}

DDataField* DiaInput::LevelField() const
{
    return FindFieldOfKind(Sheet().GetCopy(), kKindSecurityLevel);
}

void DiaInput::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    // The pair is loaded before ApplySwitch works on it below.
    m_pair->Load(LevelField());
    if (m_check && m_acknowledge)
        m_check->setText(ToQt(LoadResString(kIdEnableAcknowledge)));
    if (m_check)
        ApplySwitch(inputEnabled != 0);
}

void DiaInput::ApplySwitch(bool checked)
{
    m_pair->ApplyInputSwitch(checked, LevelField(), level);
}

void DiaInput::OnSetActive()
{
    // After the framework's activation, which builds the page the first time.
    GraphicSheetPage::OnSetActive();
    if (m_layout.limitsFollowFields) {
        const DBase& copy = Sheet().GetCopy();
        const DDataField* min = FindFieldOfKind(copy, kKindMinValue);
        const DDataField* max = FindFieldOfKind(copy, kKindMaxValue);
        // A field the object lacks counts like an unavailable one, so its caption and edit are
        // disabled. This is worked out again on each activation and so follows the copy's present
        // state.
        const bool minOn = min && min->IsAvailable();
        const bool maxOn = max && max->IsAvailable();
        for (QWidget* control : {static_cast<QWidget*>(m_firstLabel), static_cast<QWidget*>(m_first)})
            if (control)
                control->setEnabled(minOn);
        for (QWidget* control : {static_cast<QWidget*>(m_secondLabel), static_cast<QWidget*>(m_second)})
            if (control)
                control->setEnabled(maxOn);
    }
}
