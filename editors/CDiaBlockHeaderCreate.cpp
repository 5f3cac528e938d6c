/*
 * Runs the dialog that creates a new block, from the choice of number, name and kind to the
 * finished block in the project. PreInitDialog fills the members from a scratch block and
 * OnPostInit then sets the radios and groups to match. Reading a template swaps the scratch block
 * and runs both steps again. On OK, accept checks the number, and StoreData has the block
 * container make the real block, copies the scratch block into it and tells the views.
 */
#include "editors/CDiaBlockHeaderCreate.h"

#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "editors/BlockDialogQueries.h"
#include "editors/BlockKindControls.h"
#include "editors/BlockTemplates.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CZAVEdit.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>


namespace {

enum : unsigned {
    kStringBlockExists = 10003,
    kStringWarning = 10101,
    kStringNumber = 27101,
    kStringName = 27102,
    kStringTemplate = 27136,
    kStringCaption = 27137,
    kStringGraphic = 27138,
    kStringText = 27139,
    kStringEol = 27140,
};

// Upper limit for the number edit while no terminal is current.
constexpr std::uint32_t kLastBlockNumber = 989;

} // namespace

CDiaBlockHeaderCreate::CDiaBlockHeaderCreate(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(ToQt(LoadResString(kStringCaption)));
    DialogBuilder builder(*this);
    m_numberEdit = builder.Edit(IDC_NUMBER, LoadResString(kStringNumber));
    m_nameEdit = builder.Labelled<CZAVEditOem>(IDC_NAME, LoadResString(kStringName));
    m_kind.Build(builder, kStringGraphic, kStringText, kStringEol);
    m_template = builder.Button(IDC_TEMPLATE, LoadResString(kStringTemplate));
    builder.OkCancel();
    connect(m_kind.graphicRadio, &QRadioButton::clicked, this, [this] { OnGraphicType(); });
    connect(m_kind.textRadio, &QRadioButton::clicked, this, [this] { OnTextType(); });
    connect(m_template, &QPushButton::clicked, this, [this] { OnTemplate(); });
}

CDiaBlockHeaderCreate::~CDiaBlockHeaderCreate() = default;

// Also runs after a template was read; m_block is then already set, so no new scratch block is
// made. The controls are filled last, once the members hold their values.
void CDiaBlockHeaderCreate::PreInitDialog()
{
    const TDisplay* display = CurrentDisplay();
    m_displayColumns = display ? std::uint32_t(display->GetTextCols()) : 0;
    if (!m_block) {
        m_block = std::make_unique<DBlock>(FirstFreeBlockNumber());
    }
    m_number = m_previousNumber = m_block->GetNumber();
    m_name = OemToControlText(m_nameEdit, m_block->GetNameField().GetText());
    m_kind.columnsRadio->setText(QString::number(m_displayColumns));
    if (IsBlockGiven()) {
        m_graphic = m_block->IsGraphicBlock();
        // Width 0 gives choice 0 and any other width choice 1, so a template 80 columns wide gives
        // 1. StoreData turns choice 1 into the columns of the current display, not back into 80.
        if (const auto* text = dynamic_cast<const DTextBlock*>(m_block.get()))
            m_widthChoice = text->GetBlockWidth() == 0 ? 0 : 1;
    } else {
        m_graphic = IsGraphicDisplay() && !IsSystemBlockNumber(m_number);
    }
    UpdateData(false);
}

void CDiaBlockHeaderCreate::DoDataExchange(DataExchange& dx)
{
    const Terminal* terminal = GetCurrentTerminal();
    const auto last = terminal ? std::uint32_t(terminal->GetLastBlockNumber()) : kLastBlockNumber;
    dx.Text(m_numberEdit, m_number, 0, last);
    dx.Text(m_nameEdit, m_name);
    m_kind.Exchange(dx, m_widthChoice, m_screenChoice);
}

void CDiaBlockHeaderCreate::OnPostInit()
{
    m_kind.ShowDisplayGrids();
    const bool largeGrid = HasLargeTextGrid();
    m_kind.screenGroup->setVisible(true);
    m_nameEdit->setMaxLength(int(m_block->GetNameField().GetMaxLength()));
    if (!IsBlockGiven()) {
        m_kind.textRadio->setEnabled(!ProjectHoldsWideTexts());
        const bool graphicPossible =
            IsGraphicDisplay() && !IsSystemBlockNumber(m_number);
        const Terminal* terminal = GetCurrentTerminal();
        if (graphicPossible && terminal && !terminal->IsTextBlockDefault()) {
            m_kind.graphicRadio->setChecked(true);
            // Called directly because setChecked does not emit clicked, the signal that the
            // handlers are connected to.
            OnGraphicType();
            m_kind.widthGroup->setVisible(!largeGrid);
        } else if (graphicPossible) {
            m_kind.textRadio->setChecked(true);
            // Also resets m_graphic, which PreInitDialog set to true for this combination of
            // display and number.
            OnTextType();
        } else {
            m_kind.eolRadio->setEnabled(HasAdapterOfType(kTypeSetupPrinter));
            m_kind.columnsRadio->setEnabled(true);
            m_kind.columnsRadio->setChecked(true);
            m_kind.graphicRadio->setEnabled(false);
            m_kind.textRadio->setChecked(true);
            m_kind.screenGroup->setVisible(largeGrid);
            m_kind.widthGroup->setVisible(!largeGrid);
        }
        return;
    }
    // A template fixed the kind.
    m_kind.graphicRadio->setChecked(m_graphic);
    m_kind.textRadio->setChecked(!m_graphic);
    // Only the radio of the template's own kind stays enabled, so the kind cannot be switched.
    m_kind.graphicRadio->setEnabled(m_graphic);
    m_kind.textRadio->setEnabled(!m_graphic);
    if (m_block->IsSystemBlock()) {
        m_kind.typeGroup->setVisible(false);
        m_numberEdit->setEnabled(false);
        m_nameEdit->setEnabled(false);
    }
    const auto* text = dynamic_cast<const DTextBlock*>(m_block.get());
    // A graphic block gives a null text and hides both groups; a text block shows exactly one of
    // them, depending on the grid.
    m_kind.widthGroup->setVisible(text && !largeGrid);
    m_kind.screenGroup->setVisible(text && largeGrid);
    if (text) {
        m_kind.ShowExistingSizing(*text, m_widthChoice);
    }
}

void CDiaBlockHeaderCreate::OnGraphicType()
{
    if (IsBlockGiven())
        return;
    m_graphic = true;
    m_widthChoice = 0;
    for (QRadioButton* radio : {m_kind.eolRadio, m_kind.columnsRadio}) {
        // Qt does not let the checked button of an exclusive group be unchecked, so exclusivity is
        // lifted while both radios are cleared.
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
        radio->setEnabled(false);
    }
    m_kind.widthGroup->setEnabled(false);
    m_kind.screenGroup->setVisible(false);
}

void CDiaBlockHeaderCreate::OnTextType()
{
    if (IsBlockGiven())
        return;
    m_graphic = false;
    m_kind.widthGroup->setEnabled(true);
    // A default text block serves only to ask which sizing fields are available. Without a block
    // width, end of line is the one width choice left.
    const DTextBlock probe;
    if (probe.GetBlockWidthField().IsAvailable()) {
        m_kind.columnsRadio->setEnabled(true);
        m_kind.eolRadio->setEnabled(HasAdapterOfType(kTypeSetupPrinter));
        m_kind.columnsRadio->setChecked(true);
    } else {
        m_kind.eolRadio->setEnabled(true);
        m_kind.eolRadio->setChecked(true);
        m_kind.columnsRadio->setEnabled(false);
        if (probe.GetScreenSizeField().IsAvailable())
            m_kind.widthGroup->setVisible(false);
    }
    m_kind.screenGroup->setVisible(HasLargeTextGrid());
}

void CDiaBlockHeaderCreate::OnTemplate()
{
    CDlgBlockTemplates dialog(m_block.get(), this);
    dialog.DoModal();
    if (!dialog.IsRead())
        return;
    // Fetches the number typed so far before the block is exchanged. The typed name does not
    // survive, since PreInitDialog reloads it from the template.
    UpdateData(true);
    const std::uint32_t previous = m_previousNumber;
    // The block read takes the place of the scratch block under the number entered.
    m_block = dialog.TakeLoadedBlock();
    // Must come before PreInitDialog, which reads m_number back from the block.
    m_block->SetNumber(m_number);
    m_fromTemplate = true;
    PreInitDialog();
    OnPostInit();
    // PreInitDialog has set the previous number to the typed one, which would make accept skip its
    // check. If the dialog opened with 12 and the user typed 40, it must stay 12 so that an
    // existing block 40 is still found.
    m_previousNumber = previous;
    m_template->setEnabled(false);
    SetModified(true);
}

bool CDiaBlockHeaderCreate::Validate()
{
    // The name is tested in OEM form, the same form in which StoreData hands it to the block.
    if (!m_block->GetNameField().IsValidText(ControlTextToOem(m_nameEdit, m_name))) {
        m_nameEdit->setFocus();
        return false;
    }
    return true;
}

void CDiaBlockHeaderCreate::accept()
{
    if (!UpdateData(true))
        return;
    // The number the dialog proposed was free, so only a changed one is looked up. On a clash the
    // dialog stays open.
    if (m_number != m_previousNumber && FindProjectBlock(m_number)) {
        ShowMessage(LoadResString(kStringBlockExists), LoadResString(kStringWarning), MessageIcon::Exclamation);
        m_numberEdit->setFocus();
        return;
    }
    CDiaGeneral::accept();
}

void CDiaBlockHeaderCreate::StoreData()
{
    WaitCursor wait;
    m_block->GetNameField().ReformatText(ControlTextToOem(m_nameEdit, m_name));
    DBlockContainer* blocks = GetBlockContainer();
    // Without a container or a created block nothing is stored and no view is told.
    DBlock* block = blocks ? blocks->CreateBlockFrom(m_number, m_graphic, *m_block) : nullptr;
    if (!block)
        return;
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (m_fromTemplate) {
        // The number may have been edited after the template was read, so the source gets the
        // final one before it is copied.
        m_block->SetNumber(m_number);
        block->CopyFrom(*m_block);
    }
    block->CopyBlock(*m_block);
    block->ApplyColorScheme();
    if (auto* text = dynamic_cast<DTextBlock*>(block)) {
        // Set after the copies, so that the choice made in the dialog replaces the width they
        // brought along. Where a screen size is offered, choice 1 leaves the copied width alone.
        if (m_widthChoice == 0)
            text->SetBlockWidth(0);
        else if (!DTextBlock::IsScreenSizeOffered())
            text->SetBlockWidth(m_displayColumns);
    }
    StoreScreenSizeChoice(m_number, m_screenChoice, true);
    // Follows the width and screen size choices so that the size is worked out from them; the
    // second announcement then shows the views the filled block.
    block->RecalcSize();
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (m_openEditor && (block->IsGraphicBlock() || block->IsTextBlock()))
        OpenOrActivateView(block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, int(m_number));
}
