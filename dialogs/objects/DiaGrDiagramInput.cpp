/*
 * Builds and binds the numeric table's input page: four rows from a table, followed by a security
 * level shown in two lists. The rows run through m_rows, while a SecurityLevelPair ties the two
 * lists together and m_level carries the level's text in the exchange. BuildControls makes the
 * pair, so OnPostInit and the switch handler have to come after it.
 */
#include "dialogs/objects/DiaGrDiagramInput.h"

#include "core/DDataField.h"
#include "dialogs/objects/SecurityLevelPair.h"
#include "model/DGrObject.h"
#include "uikit/DataExchange.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

namespace {

// Places in kRowTable, in the same order, ending with their count.
enum Row : std::size_t { kMin, kMax, kMan, kDirection, kRows };

const PageRow kRowTable[] = {
    {PageRowKind::Real, "MinValue", 0, 224, "M&inimum input value:", 153, &IsNumberChar, 25},
    {PageRowKind::Real, "MaxValue", 0, 225, "M&aximum input value:", 154, &IsNumberChar, 25},
    {PageRowKind::Check, "Man", 0, 336, "&Enable operator input"},
    {PageRowKind::Radios, "Direction", 0, 348, "Input &direction", 0, nullptr, 0, &RadioPlusOne, &RadioMinusOne,
     {567, 413}, {"&Vertical", "&Horizontal"}},
};
// Catches a row added on one side alone, but not two rows that changed places.
static_assert(std::size(kRowTable) == kRows);

constexpr int kIdLevelLabel = 573;
constexpr int kIdLevelNumbers = 608;
constexpr int kIdLevelNames = 609;

} // namespace

DiaGrDiagramInput::DiaGrDiagramInput(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId), m_rows(kRowTable)
{
}

DiaGrDiagramInput::~DiaGrDiagramInput() = default;

GraphicSheetPage* DiaGrDiagramInput::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrDiagramInput(sheet, captionId);
}

double& DiaGrDiagramInput::Minimum() { return m_rows.Real(kMin); }
double& DiaGrDiagramInput::Maximum() { return m_rows.Real(kMax); }
QWidget* DiaGrDiagramInput::GetMinimumEdit() const { return m_rows.Control(kMin); }
QWidget* DiaGrDiagramInput::GetMaximumEdit() const { return m_rows.Control(kMax); }

void DiaGrDiagramInput::BuildControls(DialogBuilder&)
{
    QGridLayout& grid = PageGrid(*this);
    for (std::size_t row = 0; row < kRows; ++row)
        m_rows.Build(row, *this, grid);
    // Read after the rows are built, so the level goes below them.
    const int at = grid.rowCount();
    m_levelLabel = DialogBuilder::Make<QLabel>(*this, kIdLevelLabel);
    m_levelLabel->setText(ToQt("&Security Level:"));
    m_numbers = DialogBuilder::Make<QComboBox>(*this, kIdLevelNumbers);
    m_names = DialogBuilder::Make<CZAVComboBox>(*this, kIdLevelNames);
    m_levelLabel->setBuddy(m_numbers);
    grid.addWidget(m_levelLabel, at, 0);
    grid.addWidget(m_numbers, at, 1);
    grid.addWidget(m_names, at, 2);
    m_pair = new SecurityLevelPair(*m_numbers, *m_names, m_levelLabel);
    connect(static_cast<QCheckBox*>(m_rows.Control(kMan)), &QCheckBox::clicked, this,
            [this](bool checked) { ApplySwitch(checked); });
}

bool DiaGrDiagramInput::GetPageBinding(int index, ControlBinding& binding)
{
    const DGrObject& copy = Sheet().GetWorkingCopy();
    if (m_rows.GetBinding(copy, index, binding))
        return true;
    // The level follows the rows the object has.
    int rows = 0;
    // Counts the bindings by asking until one fails. With four rows bound, index 4 fails and
    // becomes the level's; with three it is index 3.
    for (ControlBinding probe; m_rows.GetBinding(copy, rows, probe);)
        ++rows;
    DDataField* level = LevelField();
    // Ends the sequence for an index past the level, and at the level's own index when the object
    // has no such field.
    if (index != rows || !level)
        return false;
    binding = ControlBinding();
    SecurityLevelPair::Bind(m_pair, binding, *level, m_level);
    return true;
}

void DiaGrDiagramInput::DoDataExchange(DataExchange& dx)
{
    m_rows.Exchange(dx);
    dx.Text(m_numbers, m_level);
}

DDataField* DiaGrDiagramInput::LevelField() const
{
    return FindFieldOfKind(Sheet().GetWorkingCopy(), kKindSecurityLevel);
}

void DiaGrDiagramInput::OnPostInit()
{
    LimitTexts(this);
    // The lists are loaded before the switch rule acts on them. The switch is read from the
    // exchanged value, as no click has come yet.
    m_pair->Load(LevelField());
    ApplySwitch(m_rows.Integer(kMan) != 0);
}

void DiaGrDiagramInput::ApplySwitch(bool checked)
{
    m_pair->ApplyInputSwitch(checked, LevelField(), m_level);
}
