/*
 * Lets the user set one symbol name by typing it, by choosing it or by switching it to a bitmap
 * file name. Changes go straight to the "Symbol" entry through WriteSymbol, and RefreshSymbol
 * brings the stored name back into the edit, the check box, the size group and the preview.
 * Whether the name counts as a dynamic bitmap decides how it is shown and stored and how the size
 * group behaves, so that test is repeated whenever the name changes.
 */
#include "dialogs/objects/DiaGrStaticSymbolGeneral.h"

#include "dialogs/objects/SymbolNameMapping.h"
#include "model/DGrObject.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

constexpr const char* kKey = "Symbol";
constexpr const char* kBitmapExtension = ".BMP";

bool ScalesSymbols()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->HasScalableSymbols();
}

std::string ToOem(const QString& text)
{
    return Utf16ToOem(text.toStdU16String());
}

QString FromOem(const std::string& text)
{
    return QString::fromStdU16String(OemToUtf16(text));
}

} // namespace

GraphicSheetPage* DiaGrStaticSymbolGeneral::Make(GraphicObjectSheet& sheet, unsigned captionId)
{
    return new DiaGrStaticSymbolGeneral(sheet, captionId);
}

// Upper case makes "logo.bmp" match too. The minimum of five characters asks for at least one
// before the extension: ".BMP" has four and fails, "A.BMP" has five and passes.
bool DiaGrStaticSymbolGeneral::IsDynamicBitmap(const std::string& name)
{
    const std::string upper = OemToUpper(name);
    return ScalesSymbols() && upper.size() >= 5 && upper.ends_with(kBitmapExtension);
}

void DiaGrStaticSymbolGeneral::BuildControls(DialogBuilder& builder)
{
    m_edit = builder.Labelled<CZAVEditOem>(kIdSymbol, "&Symbol:");
    TagLabelOf(*this, m_edit, 420);
    // Qt emits textEdited for the user's typing but not for setText, so code that changes the text
    // itself has to call OnEdited, as OnDynamicClicked does.
    connect(m_edit, &QLineEdit::textEdited, this, [this] { OnEdited(); });
    BuildSelectAndPreview(builder);
    m_dynamic = builder.Check(kIdDynamicBitmap, "&Use dynamic bitmaps");
    connect(m_dynamic, &QCheckBox::clicked, this, [this](bool checked) { OnDynamicClicked(checked); });
    m_size->Build(builder);
}

void DiaGrStaticSymbolGeneral::OnPostInit()
{
    SymbolGeneralPage::OnPostInit();
    const Terminal* terminal = GetCurrentTerminal();
    // ScalesSymbols is false without a current terminal, so the pointer is not dereferenced when
    // it is null.
    m_dynamic->setEnabled(ScalesSymbols() && terminal->IsOption237());
    const DGrObject& copy = Sheet().GetWorkingCopy();
    m_size->Update(copy, IsDynamicBitmap(ReadSymbol(kKey)));
    m_size->LoadValues(copy);
    RefreshSymbol();
}

void DiaGrStaticSymbolGeneral::ApplyDynamic(bool dynamic)
{
    // setChecked does not emit clicked, so this cannot lead back into OnDynamicClicked.
    m_dynamic->setChecked(dynamic);
    // A dynamic bitmap forces a size of its own; else "&Resizable" follows the stored size.
    m_size->Update(Sheet().GetWorkingCopy(), dynamic);
}

void DiaGrStaticSymbolGeneral::RefreshSymbol()
{
    const std::string name = ReadSymbol(kKey);
    const bool dynamic = IsDynamicBitmap(name);
    ApplyDynamic(dynamic);
    m_edit->SetTextOem(dynamic ? name : GetSymbolDisplayName(name));
    ShowPreview(name);
}

// Leaves the typed text as it is, so the cursor and a half-typed name are not disturbed;
// RefreshSymbol later replaces it with the form that belongs to the stored name.
void DiaGrStaticSymbolGeneral::OnEdited()
{
    const std::string text = m_edit->GetTextOem();
    const bool dynamic = IsDynamicBitmap(text);
    ApplyDynamic(dynamic);
    // A dynamic bitmap is stored by its file name in upper case; any other text by the symbol it names.
    ShowPreview(WriteSymbol(kKey, 0, dynamic ? OemToUpper(text) : GetSymbolNameFromDisplayName(text)));
}

// Cuts at the first dot: ticking the box turns "logo.v2" into "LOGO.BMP", and clearing it turns
// "LOGO.BMP" into "LOGO". OnEdited then stores the result as if it had been typed.
void DiaGrStaticSymbolGeneral::OnDynamicClicked(bool checked)
{
    ApplyDynamic(checked);
    QString name = FromOem(OemToUpper(m_edit->GetTextOem()));
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    if (checked)
        name = (dot < 0 ? name : name.left(dot)) + QLatin1String(kBitmapExtension);
    else if (dot >= 0)
        name = name.left(dot);
    m_edit->SetTextOem(ToOem(name));
    OnEdited();
}

std::pair<std::int32_t, std::int32_t> DiaGrStaticSymbolGeneral::NaturalSize() const
{
    const SymbolNameAt names[] = {{kKey, 0, ReadSymbol(kKey)}};
    return NaturalSymbolSize(Sheet().GetWorkingCopy(), names);
}

void DiaGrStaticSymbolGeneral::SelectSymbol()
{
    std::string chosen;
    if (ChooseSymbol(ReadSymbol(kKey), this, chosen)) {
        WriteSymbol(kKey, 0, chosen);
        RefreshSymbol();
        SetModified(true);
    }
    // Runs also when nothing was chosen, so the preview ends on the stored name either way.
    ShowPreview(ReadSymbol(kKey));
}

void DiaGrStaticSymbolGeneral::ClearSymbol()
{
    WriteSymbol(kKey, 0, {});
    RefreshSymbol();
}

bool DiaGrStaticSymbolGeneral::OnKillActive()
{
    if (!SymbolGeneralPage::OnKillActive())
        return false;
    // Reached only once the base class agrees to leave the page; a refusal stores no size and
    // leaves the edit's text alone.
    StoreSize();
    RefreshSymbol();
    return true;
}
