/*
 * Edits the pair of symbols a digital signal switches between, one of them current at a time.
 * Typing in an edit or moving the focus into it makes its symbol current, and the preview, the
 * selection and clearing then work on that index of kKeys. Changes go through WriteSymbol under
 * that key, and RefreshSymbols reads both symbols back from there, so the edits hold no state of
 * their own beyond the text being typed.
 */
#include "dialogs/objects/DiaGrDigSymbolGeneral.h"

#include "dialogs/objects/SymbolNameMapping.h"
#include "model/DGrObject.h"
#include "uikit/DialogBuilder.h"

#include <QEvent>
#include <QLineEdit>

namespace {

constexpr const char* kKeys[] = {"SymbolOff", "SymbolOn"};

} // namespace

GraphicSheetPage* DiaGrDigSymbolGeneral::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrDigSymbolGeneral(sheet, captionId);
}

void DiaGrDigSymbolGeneral::BuildControls(DialogBuilder& builder)
{
    BuildSignal("Digital &signal:", false);
    m_edits[0] = builder.Edit(kIdSymbolOff, "Symbol O&FF:");
    TagLabelOf(*this, m_edits[0], 418);
    m_edits[1] = builder.Edit(kIdSymbolOn, "Symbol &ON:");
    TagLabelOf(*this, m_edits[1], 416);
    for (int which : {0, 1}) {
        m_edits[which]->installEventFilter(this);
        // textEdited fires for the user's typing and not for setText, so RefreshSymbols can
        // rewrite the edits without storing their text again through OnEdited.
        connect(m_edits[which], &QLineEdit::textEdited, this,
                [this, which](const QString& text) { OnEdited(which, text); });
    }
    BuildSelectAndPreview(builder);
    m_size->Build(builder);
}

void DiaGrDigSymbolGeneral::OnPostInit()
{
    SymbolGeneralPage::OnPostInit();
    m_current = 0;
    RefreshSymbols();
    AttachSignal();
    const DGrObject& copy = Sheet().GetWorkingCopy();
    m_size->Update(copy);
    m_size->LoadValues(copy);
}

void DiaGrDigSymbolGeneral::RefreshSymbols()
{
    for (int which : {0, 1})
        if (m_edits[which])
            m_edits[which]->setText(SymbolDisplayText(ReadSymbol(kKeys[which])));
    ShowPreview(ReadSymbol(kKeys[m_current]));
}

void DiaGrDigSymbolGeneral::OnEdited(int which, const QString& text)
{
    // The edit keeps what the user typed; the field holds the symbol it names, or none.
    const std::string stored = WriteSymbol(kKeys[which], 0, SymbolNameOfText(text));
    m_current = which;
    ShowPreview(stored);
}

bool DiaGrDigSymbolGeneral::eventFilter(QObject* watched, QEvent* event)
{
    for (int which : {0, 1})
        if (watched == m_edits[which] && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
            // The current symbol changes before the refresh, so the preview already shows the edit
            // just entered. Leaving an edit keeps it current, so a click on a button still acts on
            // it.
            if (event->type() == QEvent::FocusIn)
                m_current = which;
            // Leaving an edit shows the display text of what its field holds.
            RefreshSymbols();
        }
    return SymbolGeneralPage::eventFilter(watched, event);
}

std::pair<std::int32_t, std::int32_t> DiaGrDigSymbolGeneral::NaturalSize() const
{
    const SymbolNameAt names[] = {{kKeys[0], 0, ReadSymbol(kKeys[0])}, {kKeys[1], 0, ReadSymbol(kKeys[1])}};
    return NaturalSymbolSize(Sheet().GetWorkingCopy(), names);
}

void DiaGrDigSymbolGeneral::SelectSymbol()
{
    std::string chosen;
    if (ChooseSymbol(ReadSymbol(kKeys[m_current]), this, chosen)) {
        WriteSymbol(kKeys[m_current], 0, chosen);
        RefreshSymbols();
        SetModified(true);
    }
    // Reached after a cancelled choice as well, where nothing was written and the stored symbol is
    // shown.
    ShowPreview(ReadSymbol(kKeys[m_current]));
}

void DiaGrDigSymbolGeneral::ClearSymbol()
{
    WriteSymbol(kKeys[m_current], 0, {});
    RefreshSymbols();
}

bool DiaGrDigSymbolGeneral::OnKillActive()
{
    // If the base page refuses to be left, neither the size is stored nor the edits are refreshed.
    if (!SymbolGeneralPage::OnKillActive())
        return false;
    StoreSize();
    RefreshSymbols();
    return true;
}
