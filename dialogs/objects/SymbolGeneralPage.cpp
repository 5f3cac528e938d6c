/*
 * Gives the General pages of symbol objects their common parts: signal row, select button, preview
 * and size group. A derived page builds the controls first and then calls AttachSignal, which does
 * nothing while the address control is missing. Button and menu commands meet in OnCommand, which
 * passes them to the derived page's SelectSymbol or ClearSymbol. Symbol names are written to the
 * sheet's working copy at once through WriteSymbol, whereas the size waits in its group until
 * StoreSize.
 */
#include "dialogs/objects/SymbolGeneralPage.h"

#include "core/DDataField.h"
#include "core/DIOValue.h"
#include "dialogs/objects/SymbolPreview.h"
#include "model/DGrObject.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/DialogBuilder.h"
#include "uikit/IOFieldBinder.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>

namespace {

constexpr int kIdSignalLabel = 337;
constexpr int kIdAddress = 338;
constexpr int kIdBrowse = 339;
constexpr int kIdIndexRegister = 334;
constexpr int kIdDataType = 335;
constexpr int kIdSignalName = 340;

} // namespace

// The size group asks for the natural size through a callback to a function that is pure virtual
// here, so it must not be called before the derived page is constructed.
SymbolGeneralPage::SymbolGeneralPage(GraphicObjectSheet& sheet, unsigned captionId)
    : SignalSheetPage(sheet, captionId),
      m_size(std::make_unique<SymbolSizeGroup>([this] { return NaturalSize(); }))
{
}

SymbolGeneralPage::~SymbolGeneralPage() = default;

void SymbolGeneralPage::BuildSignal(const char* caption, bool dataType)
{
    // Only remembered here; AttachSignal combines it with what the terminal supports.
    m_dataType = dataType;
    m_signal = SignalControls::Make(*this, PageGrid(*this), caption,
                                    {kIdSignalLabel, kIdAddress, kIdBrowse, kIdIndexRegister, kIdDataType, kIdSignalName});
    // Hidden in the templates: the binder fills it without showing it.
    m_signal.dataType->setVisible(false);
    m_signal.dataType->setEnabled(false);
}

void SymbolGeneralPage::AttachSignal()
{
    IOFieldBinder* binder = Sheet().GetIOFieldBinder();
    auto* field = dynamic_cast<DIOValue*>(FindFieldOfKey(Sheet().GetWorkingCopy(), "IO"));
    if (!binder || !field || !m_signal.address)
        return;
    const Terminal* terminal = GetCurrentTerminal();
    const bool dataType = m_dataType && terminal && terminal->SupportsIODataTypes();
    // The null in place of the combo tells the binder that the data type takes no part, either
    // because the page did not ask for it or because the terminal has no data types.
    binder->Init(m_signal.label, m_signal.address, m_signal.browse, m_signal.index,
                 dataType ? m_signal.dataType : nullptr, m_signal.name, field);
}

void SymbolGeneralPage::BuildSelectAndPreview(DialogBuilder& builder)
{
    m_select = builder.Button(kIdSelect, "Sele&ct");
    // The click goes through the virtual OnCommand, so a page that overrides it handles button and
    // menu in one place.
    connect(m_select, &QPushButton::clicked, this, [this] { OnCommand(kIdSelect); });
    m_preview = MakeSymbolPreviewFrame(*this);
    QGridLayout& grid = PageGrid(*this);
    // The frame goes into a new row below those present at this moment, so rows meant to stand
    // above it must be added before. The column span of -1 reaches to the right edge.
    grid.addWidget(m_preview, grid.rowCount(), 0, 1, -1, Qt::AlignLeft);
}

void SymbolGeneralPage::ShowPreview(std::string_view name)
{
    // The name is kept in its stored OEM form, even without a frame; only the drawing gets the
    // ANSI form.
    m_previewName = std::string(name);
    if (m_preview)
        DrawSymbolPreview(OemToAnsi(name), m_preview);
}

std::string SymbolGeneralPage::WriteSymbol(const char* key, int entry, std::string_view name)
{
    DDataField* field = FindFieldOfKey(Sheet().GetWorkingCopy(), key, entry);
    if (!field)
        return {};
    field->SetText(name);
    // Read back from the field instead of returning name, because the field decides what it holds
    // after SetText. A missing field gives an empty string.
    return field->GetText();
}

std::string SymbolGeneralPage::ReadSymbol(const char* key, int entry) const
{
    const DDataField* field = FindFieldOfKey(Sheet().GetWorkingCopy(), key, entry);
    return field ? field->GetText() : std::string();
}

void SymbolGeneralPage::OnCommand(int id)
{
    if (id == kIdSelect || id == kCommandSelect)
        SelectSymbol();
    else if (id == kCommandDelete)
        ClearSymbol();
}

void SymbolGeneralPage::DoDataExchange(DataExchange& dx)
{
    m_size->Exchange(dx);
}

void SymbolGeneralPage::StoreSize()
{
    m_size->StoreSize(Sheet().GetWorkingCopy());
}

void SymbolGeneralPage::BeforeWriteBack()
{
    StoreSize();
}

bool SymbolGeneralPage::OnKillActive()
{
    // A page that was never created has no controls to check. A size out of range returns false
    // before the base class does its part of leaving the page.
    if (IsCreated() && !m_size->CheckRange())
        return false;
    return SignalSheetPage::OnKillActive();
}
