#include "editors/CDiaBlockHeaderCreate.h"

#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "editors/BlockDialogQueries.h"
#include "editors/BlockTemplates.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CZAVEdit.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "uikit/WaitCursor.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <array>

namespace {

enum : unsigned {
    kStringBlockExists = 10003,
    kStringWarning = 10101,
    kStringNumber = 27101,
    kStringName = 27102,
    kStringKind = 27103,
    kStringWidth = 27125,
    kStringScreenSize = 27127,
    kStringReport = 27128,
    kStringTemplate = 27136,
    kStringCaption = 27137,
    kStringGraphic = 27138,
    kStringText = 27139,
    kStringEol = 27140,
};

constexpr std::uint32_t kLastBlockNumber = 989;

} // namespace

CDiaBlockHeaderCreate::CDiaBlockHeaderCreate(QWidget* parent) : CDiaGeneral(parent)
{
    setWindowTitle(QString::fromStdString(LoadResString(kStringCaption)));
    DialogBuilder builder(*this);
    m_numberEdit = builder.Edit(IDC_NUMBER, LoadResString(kStringNumber));
    m_nameEdit = builder.Labelled<CZAVEditOem>(IDC_NAME, LoadResString(kStringName));
    m_typeGroup = builder.Group(LoadResString(kStringKind), 324);
    m_graphicRadio = builder.Radio(IDC_GRAPHIC, LoadResString(kStringGraphic));
    m_textRadio = builder.Radio(IDC_TEXT, LoadResString(kStringText));
    builder.EndGroup();
    m_widthGroup = builder.Group(LoadResString(kStringWidth), 323);
    m_eolRadio = builder.Radio(IDC_EOL, LoadResString(kStringEol));
    m_columnsRadio = builder.Radio(IDC_COLUMNS, "20");
    builder.EndGroup();
    m_screenGroup = builder.Group(LoadResString(kStringScreenSize), 325);
    m_gridRadio = builder.Radio(IDC_GRID, "8x40");
    m_largeGridRadio = builder.Radio(IDC_LARGE_GRID, "4x20");
    m_reportRadio = builder.Radio(IDC_REPORT, LoadResString(kStringReport));
    builder.EndGroup();
    m_template = builder.Button(IDC_TEMPLATE, LoadResString(kStringTemplate));
    builder.OkCancel();
    connect(m_graphicRadio, &QRadioButton::clicked, this, [this] { OnGraphicType(); });
    connect(m_textRadio, &QRadioButton::clicked, this, [this] { OnTextType(); });
    connect(m_template, &QPushButton::clicked, this, [this] { OnTemplate(); });
}

CDiaBlockHeaderCreate::~CDiaBlockHeaderCreate() = default;

void CDiaBlockHeaderCreate::PreInitDialog()
{
    const TDisplay* display = CurrentDisplay();
    m_displayColumns = display ? std::uint32_t(display->GetTextCols()) : 0;
    if (!m_block) {
        m_block = std::make_unique<DBlock>(FirstFreeBlockNumber());
    }
    m_number = m_previousNumber = m_block->GetNumber();
    m_name = OemToAnsi(m_block->GetNameField().GetText());
    m_columnsRadio->setText(QString::number(m_displayColumns));
    if (IsBlockGiven()) {
        m_graphic = m_block->IsGraphicBlock();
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
    dx.Radio({m_eolRadio, m_columnsRadio}, m_widthChoice);
    dx.Radio({m_gridRadio, m_largeGridRadio, m_reportRadio}, m_screenChoice);
}

void CDiaBlockHeaderCreate::OnPostInit()
{
    const TDisplay* display = CurrentDisplay();
    const bool largeGrid = HasLargeTextGrid();
    if (display) {
        m_gridRadio->setText(QStringLiteral("%1x%2").arg(display->GetTextRows()).arg(display->GetTextCols()));
        m_largeGridRadio->setText(
            QStringLiteral("%1x%2").arg(display->GetLargeTextRows()).arg(display->GetLargeTextCols()));
        m_largeGridRadio->setVisible(display->GetLargeTextRows() != display->GetTextRows() ||
                                     display->GetLargeTextCols() != display->GetTextCols());
    }
    m_screenGroup->setVisible(true);
    m_nameEdit->setMaxLength(int(m_block->GetNameField().GetMaxLength()));
    if (!IsBlockGiven()) {
        m_textRadio->setEnabled(!ProjectHoldsWideTexts());
        const bool graphicPossible =
            IsGraphicDisplay() && !IsSystemBlockNumber(m_number);
        const Terminal* terminal = GetCurrentTerminal();
        if (graphicPossible && terminal && !terminal->IsTextBlockDefault()) {
            m_graphicRadio->setChecked(true);
            OnGraphicType();
            m_widthGroup->setVisible(!largeGrid);
        } else if (graphicPossible) {
            m_textRadio->setChecked(true);
            OnTextType();
        } else {
            m_eolRadio->setEnabled(HasAdapterOfType(kTypeSetupPrinter));
            m_columnsRadio->setEnabled(true);
            m_columnsRadio->setChecked(true);
            m_graphicRadio->setEnabled(false);
            m_textRadio->setChecked(true);
            m_screenGroup->setVisible(largeGrid);
            m_widthGroup->setVisible(!largeGrid);
        }
        return;
    }
    // A template fixed the kind.
    m_graphicRadio->setChecked(m_graphic);
    m_textRadio->setChecked(!m_graphic);
    m_graphicRadio->setEnabled(m_graphic);
    m_textRadio->setEnabled(!m_graphic);
    if (m_block->IsSystemBlock()) {
        m_typeGroup->setVisible(false);
        m_numberEdit->setEnabled(false);
        m_nameEdit->setEnabled(false);
    }
    const auto* text = dynamic_cast<const DTextBlock*>(m_block.get());
    m_widthGroup->setVisible(text && !largeGrid);
    m_screenGroup->setVisible(text && largeGrid);
    if (text) {
        m_eolRadio->setEnabled(m_widthChoice == 0);
        m_columnsRadio->setEnabled(m_widthChoice == 1);
        const int screen = ScreenSizeChoiceOf(*text);
        if (screen >= 0)
            std::array{m_gridRadio, m_largeGridRadio, m_reportRadio}[std::size_t(screen)]->setChecked(true);
    }
}

void CDiaBlockHeaderCreate::OnGraphicType()
{
    if (IsBlockGiven())
        return;
    m_graphic = true;
    m_widthChoice = 0;
    for (QRadioButton* radio : {m_eolRadio, m_columnsRadio}) {
        radio->setAutoExclusive(false);
        radio->setChecked(false);
        radio->setAutoExclusive(true);
        radio->setEnabled(false);
    }
    m_widthGroup->setEnabled(false);
    m_screenGroup->setVisible(false);
}

void CDiaBlockHeaderCreate::OnTextType()
{
    if (IsBlockGiven())
        return;
    m_graphic = false;
    m_widthGroup->setEnabled(true);
    const DTextBlock probe;
    if (probe.GetBlockWidthField().IsAvailable()) {
        m_columnsRadio->setEnabled(true);
        m_eolRadio->setEnabled(HasAdapterOfType(kTypeSetupPrinter));
        m_columnsRadio->setChecked(true);
    } else {
        m_eolRadio->setEnabled(true);
        m_eolRadio->setChecked(true);
        m_columnsRadio->setEnabled(false);
        if (probe.GetScreenSizeField().IsAvailable())
            m_widthGroup->setVisible(false);
    }
    m_screenGroup->setVisible(HasLargeTextGrid());
}

void CDiaBlockHeaderCreate::OnTemplate()
{
    CDlgBlockTemplates dialog(m_block.get(), this);
    dialog.DoModal();
    if (!dialog.IsRead())
        return;
    UpdateData(true);
    const std::uint32_t previous = m_previousNumber;
    // The block read takes the place of the scratch block under the number entered.
    m_block = dialog.TakeLoadedBlock();
    m_block->SetNumber(m_number);
    m_fromTemplate = true;
    PreInitDialog();
    OnPostInit();
    m_previousNumber = previous;
    m_template->setEnabled(false);
    SetModified(true);
}

bool CDiaBlockHeaderCreate::Validate()
{
    if (!m_block->GetNameField().IsValidText(AnsiToOem(m_name))) {
        m_nameEdit->setFocus();
        return false;
    }
    return true;
}

void CDiaBlockHeaderCreate::accept()
{
    if (!UpdateData(true))
        return;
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
    m_block->GetNameField().ReformatText(AnsiToOem(m_name));
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->CreateBlockFrom(m_number, m_graphic, *m_block) : nullptr;
    if (!block)
        return;
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (m_fromTemplate) {
        m_block->SetNumber(m_number);
        block->CopyFrom(*m_block);
    }
    block->CopyBlock(*m_block);
    if (auto* text = dynamic_cast<DTextBlock*>(block)) {
        if (m_widthChoice == 0)
            text->SetBlockWidth(0);
        else if (!DTextBlock::IsScreenSizeOffered())
            text->SetBlockWidth(m_displayColumns);
    }
    StoreScreenSizeChoice(m_number, m_screenChoice, true);
    block->RecalcSize();
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (m_openEditor && (block->IsGraphicBlock() || block->IsTextBlock()))
        OpenOrActivateView(block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, int(m_number));
}
