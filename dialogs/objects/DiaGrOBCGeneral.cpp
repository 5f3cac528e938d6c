/*
 * Edits an object with a signal, a hexadecimal mask and one symbol each for OFF and ON, with a
 * preview and a size group. Bindings tie the mask and the two symbol texts to the working copy's
 * fields, while DoDataExchange moves the same texts to and from the controls. OnPostInit fills the
 * combos and then restores their texts. Before storing, BeforeStore brings the texts into the form
 * the object keeps; BeforeWriteBack puts the size into the working copy.
 */
#include "dialogs/objects/DiaGrOBCGeneral.h"

#include "core/CharClasses.h"
#include "core/DDataField.h"
#include "core/DIOValue.h"
#include "dialogs/items/SymbolDialogs.h"
#include "dialogs/objects/SymbolNameMapping.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/DGrObject.h"
#include "platform/TextConversion.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/EditFilter.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// OFF is 0 and ON is 1 throughout: in these keys, in m_combos, m_comboLabels and m_symbolTexts,
// and as the offset from kIdSymbolOff.
constexpr const char* kSymbolKeys[] = {"SymbolOff", "SymbolOn"};
constexpr int kMaskDigits = 4;

// The mask as the object keeps it: four upper-case hexadecimal digits ("ff" is "00FF"). Text that
// is empty, longer or not hexadecimal is left for the field's check to refuse.
std::string PaddedMask(const std::string& typed)
{
    if (typed.empty() || typed.size() > std::size_t(kMaskDigits) || !AllChars(typed, &IsHexDigit))
        return typed;
    // Zeros fill up what is missing: "1af" has three digits, so one zero is added and the result
    // is "01AF". Four digits get none and are just raised to upper case.
    return std::string(kMaskDigits - typed.size(), '0') + AnsiToUpper(typed);
}

} // namespace

// The size group calls back into NaturalSize, which reads both combos, so it must not ask for the
// natural size before BuildControls has made them.
DiaGrOBCGeneral::DiaGrOBCGeneral(GraphicObjectSheet& sheet, unsigned captionId)
    : GraphicSheetPage(sheet, captionId),
      m_size(std::make_unique<SymbolSizeGroup>([this] { return NaturalSize(); }))
{
}

DiaGrOBCGeneral::~DiaGrOBCGeneral() = default;

GraphicSheetPage* DiaGrOBCGeneral::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrOBCGeneral(sheet, captionId);
}

void DiaGrOBCGeneral::BuildControls(DialogBuilder& builder)
{
    m_signal = SignalControls::Make(*this, PageGrid(*this), "Signal:", {337, 338, 339, 0, 0, 340});
    m_mask = builder.Edit(kIdMask, "Signal Mask (hex):");
    m_maskLabel = TagLabelOf(*this, m_mask, 649);
    constexpr const char* captions[] = {"Symbol OFF:", "Symbol ON:"};
    constexpr int labelIds[] = {648, 647};
    for (int which : {0, 1}) {
        QComboBox* combo = builder.Combo(kIdSymbolOff + which, captions[which], true);
        // Otherwise pressing Enter in the editable combo would add the typed text to its list.
        combo->setInsertPolicy(QComboBox::NoInsert);
        m_combos[which] = combo;
        m_comboLabels[which] = TagLabelOf(*this, combo, labelIds[which]);
        combo->installEventFilter(this);
        // The line edit inside an editable combo is a widget of its own with its own focus events,
        // so both are watched.
        combo->lineEdit()->installEventFilter(this);
        // The signal textEdited comes from typing and not from setEditText, so restoring the texts
        // in OnPostInit does not switch the preview.
        connect(combo->lineEdit(), &QLineEdit::textEdited, this, [this](const QString& text) { ShowPreview(text); });
        // A choice from the list: its symbol, and the natural size of the symbols now chosen. Leaving
        // a combo whose text matches an entry also counts as a choice to the combo, not to the user.
        connect(combo, &QComboBox::activated, this, [this, combo] {
            if (!combo->hasFocus())
                return;
            ShowPreview(combo->currentText());
            m_size->ShowNaturalSize();
        });
    }
    m_size->Build(builder);
    m_preview = MakeSymbolPreviewFrame(*this);
    QGridLayout& grid = PageGrid(*this);
    grid.addWidget(m_preview, grid.rowCount(), 0, 1, -1, Qt::AlignLeft);
}

// Index 0 is the mask; 1 and 2 are the symbols, so index 2 becomes which = 1, the "SymbolOn"
// field. Other indexes, and a field the working copy lacks, give false with the binding left
// empty.
bool DiaGrOBCGeneral::GetPageBinding(int index, ControlBinding& binding)
{
    binding = ControlBinding();
    DGrObject& copy = Sheet().GetWorkingCopy();
    if (index == 0) {
        DDataField* mask = FindFieldOfKey(copy, "Mask");
        if (!mask)
            return false;
        binding.SetField0(*mask);
        binding.SetVariable1(m_maskText);
        binding.SetControl(m_mask);
        if (m_maskLabel)
            binding.AddGroupControl(m_maskLabel);
        binding.SetInputFilter(&IsHexDigit);
        binding.SetTextLimit(kMaskDigits);
        return true;
    }
    if (index != 1 && index != 2)
        return false;
    const int which = index - 1;
    DDataField* symbol = FindFieldOfKey(copy, kSymbolKeys[which]);
    if (!symbol)
        return false;
    binding.SetField0(*symbol);
    binding.SetVariable1(m_symbolTexts[which]);
    binding.SetControl(m_combos[which]);
    if (m_comboLabels[which])
        binding.AddGroupControl(m_comboLabels[which]);
    binding.SetTextLimit(SymbolNameLimit());
    return true;
}

void DiaGrOBCGeneral::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_mask, m_maskText);
    dx.Text(m_combos[0], m_symbolTexts[0]);
    dx.Text(m_combos[1], m_symbolTexts[1]);
    m_size->Exchange(dx);
}

void DiaGrOBCGeneral::OnPostInit()
{
    GraphicSheetPage::OnPostInit();
    LimitTexts(this);
    for (QComboBox* combo : m_combos)
        InstallOemCodeFilter(*combo->lineEdit(), SymbolNamesIgnoreCase() ? &IsUpperNameCharOem : &IsNameCharOem);
    IOFieldBinder* binder = Sheet().GetIOFieldBinder();
    DGrObject& copy = Sheet().GetWorkingCopy();
    // Both the binder and a DIOValue under "IO" are needed; otherwise the signal controls stay
    // unattached. The nulls stand for controls this page does not hand over.
    if (auto* field = dynamic_cast<DIOValue*>(FindFieldOfKey(copy, "IO")); binder && field)
        binder->Init(nullptr, m_signal.address, m_signal.browse, nullptr, nullptr, m_signal.name, field);
    for (int which : {0, 1}) {
        // Filling a combo clears its edit text: the field's text goes back in.
        FillSymbolNameCombo(*m_combos[which]);
        m_combos[which]->setEditText(ToQt(m_symbolTexts[which]));
    }
    ShowPreview(m_combos[0]->currentText());
    m_size->Update(copy);
    m_size->LoadValues(copy);
}

void DiaGrOBCGeneral::ShowPreview(const QString& text)
{
    // The name is remembered even while there is no preview frame. It is held in the OEM character
    // set and converted just for drawing.
    m_previewName = SymbolNameOfComboText(text);
    if (m_preview)
        DrawSymbolPreview(OemToAnsi(m_previewName), m_preview);
}

bool DiaGrOBCGeneral::eventFilter(QObject* watched, QEvent* event)
{
    // When the focus goes from the OFF to the ON combo, the FocusOut of the first shows OFF and
    // the FocusIn of the second then shows ON, so the later event decides. The event itself is
    // still passed to the base class.
    const bool in = event->type() == QEvent::FocusIn;
    if (in || event->type() == QEvent::FocusOut)
        for (int which : {0, 1})
            if (watched == m_combos[which] || watched == m_combos[which]->lineEdit()) {
                // The ON symbol is shown while its combo has the focus, else the OFF symbol.
                ShowPreview(m_combos[which == 1 && in ? 1 : 0]->currentText());
                break;
            }
    return GraphicSheetPage::eventFilter(watched, event);
}

// Reads the combos and not m_symbolTexts, so a symbol just chosen counts before any data exchange
// has run.
std::pair<std::int32_t, std::int32_t> DiaGrOBCGeneral::NaturalSize() const
{
    const SymbolNameAt names[] = {{kSymbolKeys[0], 0, SymbolNameOfComboText(m_combos[0]->currentText())},
                                  {kSymbolKeys[1], 0, SymbolNameOfComboText(m_combos[1]->currentText())}};
    return NaturalSymbolSize(Sheet().GetWorkingCopy(), names);
}

// The texts must be converted before the base class call at the end, so that it finds them in
// their final form.
void DiaGrOBCGeneral::BeforeStore()
{
    // The mask in its four digits, and each symbol by its Name.
    m_maskText = PaddedMask(m_maskText);
    // Keeps the edit equal to m_maskText, so a later exchange from the control does not bring the
    // short form back.
    if (m_mask)
        m_mask->setText(ToQt(m_maskText));
    for (std::string& text : m_symbolTexts)
        text = OemToAnsi(SymbolNameOfComboText(ToQt(text)));
    GraphicSheetPage::BeforeStore();
}

void DiaGrOBCGeneral::StoreSize()
{
    m_size->StoreSize(Sheet().GetWorkingCopy());
}

// The size group is not among this page's bindings, so its size is put into the working copy here.
void DiaGrOBCGeneral::BeforeWriteBack()
{
    StoreSize();
}
