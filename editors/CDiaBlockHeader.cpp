#include "editors/CDiaBlockHeader.h"

#include "core/StringTable.h"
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
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

namespace {

enum : unsigned {
    kStringBlockExists = 10003,
    kStringWarning = 10101,
    kStringCaption = 27100,
    kStringNumber = 27101,
    kStringName = 27102,
    kStringKind = 27103,
    kStringGraphic = 27104,
    kStringText = 27105,
    kStringPassword = 27110,
};

constexpr int kNumberDigits = 3;
constexpr int kGraphicDisplay = 2;

DBlock* FindProjectBlock(std::uint32_t number)
{
    const DBlockContainer* blocks = GetBlockContainer();
    return blocks ? blocks->FindBlock(number) : nullptr;
}

const TDisplay* CurrentDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? terminal->GetDisplay() : nullptr;
}

// A number the model reserves for a system block.
bool IsSystemBlockNumber(std::uint32_t number)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && terminal->IsSpecialBlockNumber(int(number)) && !terminal->IsGraphicSpecialBlock(int(number));
}

bool ProjectHoldsWideTexts()
{
    DProject* project = GetProject();
    return project && project->IsMultiLanguageActive();
}

void ShowWithLabel(QWidget& control, bool visible)
{
    control.setVisible(visible);
    for (QLabel* label : control.parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == &control)
            label->setVisible(visible);
}

} // namespace

CDiaBlockHeader::CDiaBlockHeader(DBlock* block, QWidget* parent) : CDiaGeneral(parent), m_block(block)
{
    setWindowTitle(QString::fromStdString(LoadResString(kStringCaption)));
    DialogBuilder builder(*this);
    m_numberEdit = builder.Edit(IDC_NUMBER, LoadResString(kStringNumber));
    m_nameEdit = builder.Edit(IDC_NAME, LoadResString(kStringName));
    m_passwordEdit = builder.Edit(IDC_PASSWORD, LoadResString(kStringPassword));
    builder.Group(LoadResString(kStringKind));
    m_graphicRadio = builder.Radio(IDC_GRAPHIC, LoadResString(kStringGraphic));
    m_textRadio = builder.Radio(IDC_TEXT, LoadResString(kStringText));
    builder.EndGroup();
    builder.OkCancel();
    connect(m_graphicRadio, &QRadioButton::clicked, this, [this] { SetKind(true); });
    connect(m_textRadio, &QRadioButton::clicked, this, [this] { SetKind(false); });
}

CDiaBlockHeader::~CDiaBlockHeader() = default;

void CDiaBlockHeader::PreInitDialog()
{
    if (!m_block) {
        std::uint32_t number = 0;
        while (FindProjectBlock(number))
            ++number;
        m_ownBlock = std::make_unique<DBlock>(number);
        m_block = m_ownBlock.get();
    }
    m_number = m_previousNumber = m_block->GetNumber();
    m_name = OemToAnsi(m_block->GetNameField().GetText());
    m_password = OemToAnsi(m_block->GetHeaderField(DBlock::kPassword).GetText());
    if (m_ownBlock) {
        const TDisplay* display = CurrentDisplay();
        m_graphic = display && display->GetDisplayKind() == kGraphicDisplay && !IsSystemBlockNumber(m_number);
    } else {
        m_graphic = m_block->IsGraphicBlock();
    }
    UpdateData(false);
}

void CDiaBlockHeader::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_numberEdit, m_number);
    dx.Text(m_nameEdit, m_name);
    dx.Text(m_passwordEdit, m_password);
}

void CDiaBlockHeader::OnPostInit()
{
    m_numberEdit->setMaxLength(kNumberDigits);
    m_nameEdit->setMaxLength(int(m_block->GetNameField().GetMaxLength()));
    ShowWithLabel(*m_passwordEdit, m_block->GetHeaderField(DBlock::kPassword).IsAvailable());
    if (!m_ownBlock) {
        // An existing block keeps its kind; a system block keeps its number and name too.
        (m_graphic ? m_graphicRadio : m_textRadio)->setChecked(true);
        m_graphicRadio->setEnabled(m_graphic);
        m_textRadio->setEnabled(!m_graphic);
        const bool system = m_block->IsSystemBlock();
        m_graphicRadio->setVisible(!system);
        m_textRadio->setVisible(!system);
        m_numberEdit->setEnabled(false);
        m_nameEdit->setEnabled(!system);
        return;
    }
    const TDisplay* display = CurrentDisplay();
    const bool graphicPossible =
        display && display->GetDisplayKind() == kGraphicDisplay && !IsSystemBlockNumber(m_number);
    m_graphicRadio->setEnabled(graphicPossible);
    m_textRadio->setEnabled(!ProjectHoldsWideTexts());
    SetKind(graphicPossible);
}

void CDiaBlockHeader::SetKind(bool graphic)
{
    m_graphic = graphic;
    (graphic ? m_graphicRadio : m_textRadio)->setChecked(true);
}

bool CDiaBlockHeader::Validate()
{
    if (!m_block->GetNameField().IsValidText(AnsiToOem(m_name))) {
        m_nameEdit->setFocus();
        return false;
    }
    if (!m_block->GetHeaderField(DBlock::kPassword).IsValidText(AnsiToOem(m_password))) {
        m_passwordEdit->setFocus();
        return false;
    }
    return true;
}

void CDiaBlockHeader::accept()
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

void CDiaBlockHeader::StoreData()
{
    m_block->GetNameField().ReformatText(AnsiToOem(m_name));
    m_block->GetHeaderField(DBlock::kPassword).SetText(AnsiToOem(m_password));
    if (m_ownBlock) {
        StoreNewBlock();
        return;
    }
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockChanged, m_block);
}

void CDiaBlockHeader::StoreNewBlock()
{
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->CreateBlockFrom(m_number, m_graphic, *m_ownBlock) : nullptr;
    if (!block)
        return;
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    // A new text block spans the display's columns unless the model sizes it by its screen size.
    auto* text = dynamic_cast<DTextBlock*>(block);
    const TDisplay* display = CurrentDisplay();
    if (text && display && !text->GetScreenSizeField().IsAvailable())
        text->SetBlockWidth(std::uint32_t(display->GetTextCols()));
    block->RecalcSize();
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (block->IsGraphicBlock() || text)
        OpenOrActivateView(block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, int(m_number));
}

void CDiaBlockHeader::AfterApply()
{
    if (DBlock* block = FindProjectBlock(m_number))
        Host().UpdateActiveDocumentViews(nullptr, kHintObjectChanged, block);
}

bool EditBlockHeader(std::uint32_t number, QWidget* parent)
{
    DBlock* block = FindProjectBlock(number);
    if (!block)
        return false;
    CDiaBlockHeader dialog(block, parent);
    return dialog.exec() == QDialog::Accepted;
}
