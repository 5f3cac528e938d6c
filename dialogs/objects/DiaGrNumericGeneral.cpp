/*
 * Builds the General page of two kinds of object from one row table, with a NumericPageLayout
 * saying which rows are left out and which signal and Access page belong to it. The omitted mask
 * steers building, binding and data exchange alike, so the three agree on which rows exist.
 * OnPostInit looks up the Access page and passes its limits, together with the scaling controls,
 * to the binder; OnCalc works on the same limits. Register enters both variants under their class
 * names.
 */
#include "dialogs/objects/DiaGrNumericGeneral.h"

#include "core/DIOValue.h"
#include "dialogs/objects/CDiaOffsetGainCalc.h"
#include "dialogs/objects/DiaGrDiagramInput.h"
#include "dialogs/objects/DiaInput.h"
#include "model/DGrObject.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/ValidationReport.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

// What one General page class shows: its signal, the rows it leaves out, its Access page, and
// whether an invalid signal is told already when the page is left.
struct NumericPageLayout
{
    const char* pageClass;
    const char* signalKey;
    const char* accessClass;
    std::uint64_t omitted;
    bool warnOnLeave;
};

namespace {

using K = PageRowKind;

// Alignment radios: Right (1) and Center (3); "Left" (2) has none.
int AdjustValue(int index)
{
    return index == 0 ? 1 : index == 1 ? 3 : -1;
}

// The inverse of AdjustValue: value 3 gives index 1, which gives 3 again. A stored 2 gives -1, so
// no radio stands for it.
int AdjustIndex(int value)
{
    return value == 1 ? 0 : value == 3 ? 1 : -1;
}

// Indexes kRowTable, so both must keep the same order; the static_assert below compares the number
// of entries, not their order. Position matters too: BuildControls puts the rows before kOffset in
// the page's own grid and the rest in frames.
enum Row : std::size_t { kColumns, kRowCount, kPositions, kZeroFill, kDecimals, kAdjust, kFrame, kTableFrame,
                         kItemFrame, kOffset, kGain, kTextColor, kBgColor, kRows };

const PageRow kRowTable[] = {
    {K::Unsigned, "Columns", 0, 228, "&Columns:", 158, &IsDigitOrBlank, 5},
    {K::Unsigned, "Rows", 0, 229, "&Rows", 159, &IsDigitOrBlank, 5},
    {K::Unsigned, "Positions", 0, 222, "&Positions:", 151, &IsDigitOrBlank, 5},
    {K::Check, "ZeroFill", 0, 21073, "&Zero fill"},
    {K::Unsigned, "Decimals", 0, 223, "&Decimals:", 152, &IsDigitOrBlank, 5},
    {K::Radios, "Adjust", 0, 410, "&Alignment", 0, nullptr, 0, &AdjustValue, &AdjustIndex, {566, 412},
     {"&Right", "&Center"}},
    {K::Radios, "Frame", 0, 404, "&Border style", 0, nullptr, 0, &RadioIsValue, &RadioIsValue, {196, 553, 554},
     {"None", "Raised", "Sunken"}},
    {K::Radios, "TableFrame", 0, 884, "&Table border style", 0, nullptr, 0, &RadioIsValue, &RadioIsValue,
     {886, 887, 888}, {"&None", "&Raised", "&Sunken"}},
    {K::Radios, "ItemFrame", 0, 885, "&Item border style", 0, nullptr, 0, &RadioIsValue, &RadioIsValue,
     {197, 555, 556}, {"&None", "&Raised", "&Sunken"}},
    {K::Real, "Offset", 0, 226, "&Offset:", 155, &IsNumberChar, 25},
    {K::Real, "Gain", 0, 227, "&Gain:", 156, &IsNumberChar, 25},
    {K::Color, "TextColor", 0, 572, "Text"},
    {K::Color, "BgColor", 0, 570, "BG"},
};
static_assert(std::size(kRowTable) == kRows);

// Rows are bits of a 64-bit mask: kFrame is index 6, so Bit(kFrame) is 64. The first layout below
// omits the rows 0, 1, 7 and 8, which makes 1 + 2 + 128 + 256 = 387.
constexpr std::uint64_t Bit(Row row)
{
    return std::uint64_t(1) << row;
}

// Register and MakePage pick entries by index, so reordering them means changing both calls there
// only if the indexes stop covering the array. Pages keep a reference to their entry, which works
// because the array has static storage.
const NumericPageLayout kLayouts[] = {
    {"DiaGrAnaNumericGeneral", "IO", "DiaGrAnaNumericInput", Bit(kColumns) | Bit(kRowCount) | Bit(kTableFrame) |
     Bit(kItemFrame), true},
    {"DiaGrNumericTableGeneral", "StartIO", "DiaGrDiagramInput", Bit(kFrame), false},
};

constexpr int kIdCalc = 341;

// The factory receives just the sheet and the caption, so the layout index is fixed at compile
// time, with one function per layout.
template <int Index>
GraphicSheetPage* MakePage(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrNumericGeneral(sheet, captionId, kLayouts[Index]);
}

} // namespace

DiaGrNumericGeneral::DiaGrNumericGeneral(GraphicObjectSheet& sheet, unsigned captionId,
                                         const NumericPageLayout& layout)
    : GraphicSheetPage(sheet, captionId), m_layout(layout), m_rows(kRowTable)
{
}

DiaGrNumericGeneral::~DiaGrNumericGeneral() = default;

void DiaGrNumericGeneral::Register()
{
    SetGraphicPageFactory(kLayouts[0].pageClass, &MakePage<0>);
    SetGraphicPageFactory(kLayouts[1].pageClass, &MakePage<1>);
}

QWidget* DiaGrNumericGeneral::Control(int id) const
{
    // An id whose row is not below kRows belongs to no table row and gives null; the signal's
    // controls and the calculator button are not found this way.
    const std::size_t row = m_rows.RowOf(id);
    return row < kRows ? m_rows.Control(row) : nullptr;
}

void DiaGrNumericGeneral::BuildControls(DialogBuilder&)
{
    QGridLayout& grid = PageGrid(*this);
    m_signal = SignalControls::Make(*this, grid, "Analog &signal:", {337, 338, 339, 334, 335, 340});
    // Stops before kOffset: the scaling and colour rows are built further down without asking the
    // mask, so setting their bits would not keep their controls away.
    for (std::size_t row = 0; row < kOffset; ++row)
        if (!(m_layout.omitted >> row & 1))
            m_rows.Build(row, *this, grid);
    QGridLayout* scaling = nullptr;
    QGroupBox* frame = AddFrame(*this, "&Engineering units scaling", 0, scaling);
    m_rows.Build(kOffset, *frame, *scaling);
    m_rows.Build(kGain, *frame, *scaling);
    m_calc = DialogBuilder::MakeButton(*frame, kIdCalc, "Calc...");
    scaling->addWidget(m_calc, scaling->rowCount(), 1);
    connect(m_calc, &QPushButton::clicked, this, &DiaGrNumericGeneral::OnCalc);
    QGridLayout* colours = nullptr;
    frame = AddFrame(*this, "", 0, colours);
    m_rows.Build(kTextColor, *frame, *colours);
    m_rows.Build(kBgColor, *frame, *colours);
}

bool DiaGrNumericGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    // Takes the same mask as BuildControls, so that no binding is offered for a row whose control
    // was not built.
    return m_rows.GetBinding(Sheet().GetWorkingCopy(), index, binding, m_layout.omitted);
}

void DiaGrNumericGeneral::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx, m_layout.omitted);
}

// Keeps the pointers and not the values, so the page and both numbers must outlive their use here.
// The limits are read where the Access page holds them, and changes made there are seen without
// another call.
void DiaGrNumericGeneral::SetLimitSource(CPropertyPageGeneral* page, double* low, double* high)
{
    m_limitPage = page;
    m_low = low;
    m_high = high;
}

void DiaGrNumericGeneral::OnPostInit()
{
    LimitTexts(this);
    GraphicObjectSheet& sheet = Sheet();
    IOFieldBinder* binder = sheet.GetIOFieldBinder();
    // The cast gives null when the working copy has no such field or it is not a DIOValue, and
    // Init is then called with a null field.
    m_signal.Init(binder, dynamic_cast<DIOValue*>(FindFieldOfKey(sheet.GetWorkingCopy(), m_layout.signalKey)));
    // The limits the calculator and the signal's data type work on are the Access page's.
    GraphicSheetPage* access = sheet.FindPage(m_layout.accessClass);
    QWidget* lowEdit = nullptr;
    QWidget* highEdit = nullptr;
    if (auto* input = dynamic_cast<DiaInput*>(access)) {
        SetLimitSource(input, &input->minimum, &input->maximum);
        lowEdit = input->GetMinimumEdit();
        highEdit = input->GetMaximumEdit();
    } else if (auto* table = dynamic_cast<DiaGrDiagramInput*>(access)) {
        SetLimitSource(table, &table->Minimum(), &table->Maximum());
        lowEdit = table->GetMinimumEdit();
        highEdit = table->GetMaximumEdit();
    }
    // Has to follow SetLimitSource, since m_low and m_high are passed by their current value. If
    // the Access page is of neither type, they and both limit edits are still null. The gain and
    // offset go in as addresses inside m_rows, so they stay valid only while this page lives.
    if (binder)
        binder->SetScalingControls(m_rows.Control(kOffset), m_rows.Control(kGain), m_calc, m_rows.Control(kDecimals),
                                   m_rows.Control(kPositions), lowEdit, highEdit, true, nullptr, nullptr,
                                   &m_rows.Real(kGain), &m_rows.Real(kOffset), m_low, m_high, this, access);
}

void DiaGrNumericGeneral::OnCalc()
{
    // The limits are the object's, also when the Access page was never shown.
    if (m_limitPage)
        m_limitPage->DataToControls(m_limitPage);
    CDiaOffsetGainCalc calculator(nullptr, nullptr, m_rows.Control(kOffset), m_rows.Control(kGain), this, m_low,
                                  m_high);
    calculator.exec();
    // Takes the limits from the Access page's controls back into its data after the dialog closes,
    // whatever result exec() returned.
    if (m_limitPage)
        m_limitPage->ControlsToData(m_limitPage);
}

// The layout's flag is tested first, so the numeric table page does not validate its signal here.
// The base class alone decides whether the page may be left.
bool DiaGrNumericGeneral::OnKillActive()
{
    // Only a warning here: OK and Apply still refuse the signal.
    if (IOFieldBinder* binder = Sheet().GetIOFieldBinder(); m_layout.warnOnLeave && binder && !binder->Validate())
        ReportValidationFailure(binder->GetAddressEdit());
    return GraphicSheetPage::OnKillActive();
}
