/*
 * Edits a touch key's symbol and where it is placed, with a preview of the symbol. The symbol
 * makes a round trip: StoreSymbol converts the edit's text and puts it into the key, then
 * RefreshSymbol reads the field back, fills the edit and redraws the preview. m_name is the name
 * as the key has it and m_shown the text of the edit. The placement goes through the page's one
 * binding instead.
 */
#include "dialogs/objects/DiaGrTouchKeySymbol.h"

#include "dialogs/objects/DiaGrTouchKeyText.h"
#include "dialogs/objects/PageRows.h"
#include "dialogs/objects/SymbolNameMapping.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/DGrTouchKey.h"
#include "platform/TextConversion.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace {

constexpr int kIdSymbolEdit = 423;
constexpr int kIdSelect = 758;

int SymbolPlacementIndex(int value)
{
    // Values 1 to 10 belong to the ten placement radios: 3 gives index 2, while 0 or 11 gives -1,
    // no radio.
    return value >= 1 && value <= 10 ? value - 1 : -1;
}

} // namespace

DiaGrTouchKeySymbol::DiaGrTouchKeySymbol(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId)
{
}

DiaGrTouchKeySymbol::~DiaGrTouchKeySymbol() = default;

GraphicSheetPage* DiaGrTouchKeySymbol::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrTouchKeySymbol(sheet, captionId);
}

void DiaGrTouchKeySymbol::BuildControls(DialogBuilder&)
{
    QGridLayout& grid = PageGrid(*this);
    auto* label = new QLabel(ToQt("S&ymbol:"), this);
    m_symbol = DialogBuilder::Make<CZAVEditOem>(*this, kIdSymbolEdit);
    label->setBuddy(m_symbol);
    m_select = DialogBuilder::MakeButton(*this, kIdSelect, "Sele&ct");
    grid.addWidget(label, 0, 0);
    grid.addWidget(m_symbol, 0, 1);
    grid.addWidget(m_select, 0, 2);
    m_placement = BuildPlacementRadios(*this, true);
    QGridLayout* frame = nullptr;
    QGroupBox* box = AddFrame(*this, "", 0, frame);
    m_preview = MakeSymbolPreviewFrame(*box);
    frame->addWidget(m_preview, 0, 0);
    connect(m_symbol, &QLineEdit::editingFinished, this, &DiaGrTouchKeySymbol::StoreSymbol);
    connect(m_select, &QPushButton::clicked, this, &DiaGrTouchKeySymbol::OnSelect);
}

bool DiaGrTouchKeySymbol::GetPageBinding(int index, ControlBinding& binding)
{
    if (index != 0)
        return false;
    binding = ControlBinding();
    auto& key = dynamic_cast<DGrTouchKey&>(Sheet().GetWorkingCopy());
    binding.SetField1(key.GetSymbolPositionField());
    binding.SetVariable3(m_position);
    // The radios exist only after BuildControls, so before that the binding carries no control.
    binding.SetControl(m_placement.empty() ? nullptr : m_placement.front());
    binding.SetValueMap(&PlacementValue);
    binding.SetExtraCallback(&SymbolPlacementIndex);
    for (const QRadioButton* radio : m_placement)
        binding.AddChoiceControlId(GetControlId(radio));
    return true;
}

void DiaGrTouchKeySymbol::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_symbol, m_shown);
    // Indexes 0 to 9 are read unchecked: BuildPlacementRadios must have returned at least ten
    // radios before this runs.
    dx.Radio({m_placement[0], m_placement[1], m_placement[2], m_placement[3], m_placement[4], m_placement[5],
              m_placement[6], m_placement[7], m_placement[8], m_placement[9]},
             m_position);
}

void DiaGrTouchKeySymbol::OnPostInit()
{
    LimitTexts(this);
    RefreshSymbol();
}

void DiaGrTouchKeySymbol::RefreshSymbol()
{
    auto& key = dynamic_cast<DGrTouchKey&>(Sheet().GetWorkingCopy());
    m_name = key.GetSymbolField().GetText();
    const std::string shown = GetSymbolDisplayName(m_name);
    // Converted only for a control that shows ANSI. StoreSymbol makes the same test for the way
    // back; the two must stay alike or non-ASCII names would change.
    m_shown = IsAnsiTextControl(m_symbol) ? OemToAnsi(shown) : shown;
    m_symbol->setText(ToQt(m_shown));
    DrawPreview();
}

void DiaGrTouchKeySymbol::StoreSymbol()
{
    m_shown = FromQt(m_symbol->text());
    const std::string text = IsAnsiTextControl(m_symbol) ? AnsiToOem(m_shown) : m_shown;
    auto& key = dynamic_cast<DGrTouchKey&>(Sheet().GetWorkingCopy());
    key.GetSymbolField().SetText(GetSymbolNameFromDisplayName(text));
    // Reads the field back, so that edit, m_name and preview show what the key now holds.
    RefreshSymbol();
}

void DiaGrTouchKeySymbol::OnSelect()
{
    // Takes over typed text first, so that the chooser starts from the current name in m_name.
    StoreSymbol();
    if (std::string chosen; ChooseSymbol(m_name, this, chosen)) {
        auto& key = dynamic_cast<DGrTouchKey&>(Sheet().GetWorkingCopy());
        key.GetSymbolField().SetText(chosen);
        RefreshSymbol();
        // Reached only when a symbol was chosen; otherwise the key keeps the name stored above.
        SetModified(true);
    }
    DrawPreview();
}

void DiaGrTouchKeySymbol::DrawPreview()
{
    // The page's name stays in the project's form; the preview is drawn from its ANSI form.
    DrawSymbolPreview(OemToAnsi(m_name), m_preview);
}

bool DiaGrTouchKeySymbol::OnKillActive()
{
    // Catches text for which editingFinished has not come yet, before the base class handles the
    // leaving.
    if (IsCreated())
        StoreSymbol();
    return GraphicSheetPage::OnKillActive();
}
