/*
 * Edits the header of a block: number, name, signals, mail, password, background block, cursor and
 * keys. The dialog works on the block passed in, or on a scratch block in m_ownBlock when there is
 * none or a template was read; m_block points at the one in use. PreInitDialog loads the members
 * from m_block, OnPostInit fills and enables the controls, Validate and accept check the input,
 * and StoreData writes it back, creating a project block when m_ownBlock is set. Status, function
 * keys, key field and mail recipients are edited by functions registered through
 * SetBlockHeaderOpeners.
 */
#include "editors/CDiaBlockHeader.h"

#include "core/DNumericFields.h"
#include "core/ObjectTypeIds.h"
#include "core/StringTable.h"
#include "editors/BlockDialogQueries.h"
#include "editors/BlockKindControls.h"
#include "core/Validation.h"
#include "editors/BlockRenumbering.h"
#include "editors/BlockTemplates.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DPassword.h"
#include "model/DSetupOnline.h"
#include "model/DSystemBlock.h"
#include "model/DTextBlock.h"
#include "model/ProjectAccessors.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CEmailListBox.h"
#include "uikit/CZAVComboBox.h"
#include "uikit/CZAVEdit.h"
#include "uikit/ControlBinding.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/IOFieldBinder.h"
#include "uikit/QtText.h"
#include "uikit/RecipeDirectoryCombo.h"
#include "uikit/UpdateHints.h"
#include "uikit/WaitCursor.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QSpinBox>

#include <QHBoxLayout>

#include <charconv>
#include <optional>
#include <utility>

namespace {

enum : unsigned {
    kStringBlockExists = 10003,
    kStringWarning = 10101,
    kStringCaption = 27100,
    kStringNumber = 27101,
    kStringName = 27102,
    kStringGraphic = 27104,
    kStringText = 27105,
    kStringPassword = 27110,
    kStringDisplaySignal = 27111,
    kStringPrintSignal = 27112,
    kStringCompletionSignal = 27113,
    kStringReset = 27114,
    kStringRecipeDirectory = 27115,
    kStringSendMailSignal = 27116,
    kStringMailCompletionSignal = 27117,
    kStringMailReset = 27118,
    kStringMailTo = 27119,
    kStringMailAttach = 27120,
    kStringSecurityLevel = 27121,
    kStringBackground = 27122,
    kStringCursorColor = 27123,
    kStringCursorThickness = 27124,
    kStringEol = 27126,
    kStringStatus = 27129,
    kStringFkeys = 27130,
    kStringKeyField = 27131,
    kStringShowPassword = 27132,
    kStringChoose = 27133,
    kStringIO = 27134,
    kStringTemplate = 27136,
    kStringHeaderChanged = 702,
};

constexpr int kPasswordLength = 6;
constexpr int kMailAttachLength = 8;
constexpr std::uint32_t kHighestNumber = 999;

// Empty until SetBlockHeaderOpeners is called. A button whose opener is missing stays disabled,
// and its handler tests the opener again.
BlockHeaderOpeners g_openers;

// The on/off header fields.
bool IsSwitchedOn(const DBlock& block, DBlock::Field field)
{
    // A field that is no DBoolean counts as off, so callers need not know whether the block has
    // the switch.
    const auto* value = dynamic_cast<const DBoolean*>(&block.GetHeaderField(field));
    return value && value->GetValue();
}

void SetSwitch(DBlock& block, DBlock::Field field, bool on)
{
    if (auto* value = dynamic_cast<DBoolean*>(&block.GetHeaderField(field)))
        value->SetValue(on ? 1 : 0);
}

// True only for the terminal's alarm block number; without a terminal no number qualifies.
bool IsFirstSystemBlock(std::uint32_t number)
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal && int(number) == terminal->GetAlarmBlockNumber();
}

// Applies a state to a control and to the label that names it.
template <class Apply>
void WithLabel(QWidget& control, Apply apply)
{
    apply(control);
    // Labels are found by their buddy, so a control without such a label is simply handled alone.
    // The search covers the control's parent, which must therefore not be null.
    for (QLabel* label : control.parentWidget()->findChildren<QLabel*>())
        if (label->buddy() == &control)
            apply(*label);
}

void ShowWithLabel(QWidget& control, bool visible)
{
    WithLabel(control, [visible](QWidget& widget) { widget.setVisible(visible); });
}

void EnableWithLabel(QWidget& control, bool enabled)
{
    WithLabel(control, [enabled](QWidget& widget) { widget.setEnabled(enabled); });
}

// The leading decimal digits of a text; none when it does not start with one.
std::optional<std::uint32_t> LeadingNumber(const std::string& text)
{
    // "12abc" gives 12. Empty text, a leading blank or sign and a number above 4294967295 give
    // none, as std::from_chars takes no blanks or plus sign and, for unsigned types, no minus.
    std::uint32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data())
        return std::nullopt;
    return value;
}

// The header fields a block of that kind and number offers: asked of a probe block, since the
// terminal's block adapter of the kind answers for the fields of its own blocks.
std::unique_ptr<DBlock> ProbeBlock(CDiaBlockHeader::Kind kind, std::uint32_t number)
{
    switch (kind) {
    case CDiaBlockHeader::Kind::Graphic: return std::make_unique<DGraphicBlock>(number);
    case CDiaBlockHeader::Kind::Text: return std::make_unique<DTextBlock>(number);
    case CDiaBlockHeader::Kind::System: break;
    }
    return std::make_unique<DSystemBlock>(number);
}

// What each kind of block shows of the kind, width and screen-size groups, and whether its number,
// name and options may change. The width and screen-size groups exclude each other: a display
// with a large text grid sizes text blocks by screen, the others by width.
struct KindRule
{
    CDiaBlockHeader::Kind kind;
    bool typeGroup;
    bool textSizing;  // the width or screen-size group
    bool numberAndName;
    bool cursorAndBackground;
};

// A new kind needs a row here: RuleOf falls back to the first row, which is the graphic one, when
// no kind matches.
constexpr KindRule kKindRules[] = {
    {CDiaBlockHeader::Kind::Graphic, true, false, true, true},
    {CDiaBlockHeader::Kind::Text, true, true, true, true},
    {CDiaBlockHeader::Kind::System, false, false, false, false},
};

const KindRule& RuleOf(CDiaBlockHeader::Kind kind)
{
    for (const KindRule& rule : kKindRules)
        if (rule.kind == kind)
            return rule;
    return kKindRules[0];
}

} // namespace

// One I/O signal row: label, address edit, "I/O" browse button and name edit, tied to a field by
// its binder.
struct CDiaBlockHeader::SignalRow
{
    DBlock::Field field;
    QLabel* label = nullptr;
    CIOEdit* address = nullptr;
    CIOButton* button = nullptr;
    QLineEdit* name = nullptr;
    IOFieldBinder binder;

    DIOValue* Field(DBlock& block) const { return dynamic_cast<DIOValue*>(&block.GetHeaderField(field)); }
    void Enable(bool on)
    {
        for (QWidget* widget : std::initializer_list<QWidget*>{label, address, button, name})
            widget->setEnabled(on);
    }
    void Clear()
    {
        address->clear();
        name->clear();
    }
};

BlockHeaderOpeners SetBlockHeaderOpeners(const BlockHeaderOpeners& openers)
{
    return std::exchange(g_openers, openers);
}

// Only builds and connects the controls; their contents come in PreInitDialog and OnPostInit. The
// block may be null, in which case PreInitDialog makes a scratch block, so m_block must not be
// used here yet. The signal rows have to be built before the connections, which reach into
// m_signals[2] and m_signals[4].
CDiaBlockHeader::CDiaBlockHeader(DBlock* block, QWidget* parent) : CDiaGeneral(parent), m_block(block)
{
    setWindowTitle(ToQt(LoadResString(kStringCaption)));
    // Signals and mail in the left column, the block's options in the right one.
    DialogBuilder builder(*this);
    auto* columns = new QWidget(this);
    auto* columnLayout = new QHBoxLayout(columns);
    columnLayout->setContentsMargins(0, 0, 0, 0);
    auto* leftColumn = new QWidget(columns);
    auto* rightColumn = new QWidget(columns);
    columnLayout->addWidget(leftColumn, 0, Qt::AlignTop);
    columnLayout->addWidget(rightColumn, 0, Qt::AlignTop);
    DialogBuilder left(*leftColumn);
    DialogBuilder right(*rightColumn);
    m_numberEdit = left.Edit(IDC_NUMBER, LoadResString(kStringNumber));
    m_nameEdit = left.Labelled<CZAVEditOem>(IDC_NAME, LoadResString(kStringName));
    // The index chooses both the header field and the slot in m_signals: 0 display, 1 print, 2
    // completion, 3 send mail, 4 mail completion. Later code addresses the rows by these numbers.
    BuildSignalRow(left, 0, kStringDisplaySignal, IDC_IO_DISPLAY, 162, 141);
    BuildSignalRow(left, 1, kStringPrintSignal, IDC_IO_PRINT, 134, 143);
    BuildSignalRow(left, 2, kStringCompletionSignal, IDC_IO_COMPLETION, 308, 309);
    m_completionResetBox = left.Check(IDC_COMPLETION_RESET, LoadResString(kStringReset));
    m_recipeDirectory = left.Combo(IDC_RECIPE_DIRECTORY, LoadResString(kStringRecipeDirectory));
    BuildSignalRow(left, 3, kStringSendMailSignal, IDC_IO_SEND_MAIL, 316, 317);
    BuildSignalRow(left, 4, kStringMailCompletionSignal, IDC_IO_MAIL_COMPLETION, 327, 328);
    m_mailResetBox = left.Check(IDC_MAIL_RESET, LoadResString(kStringMailReset));
    m_mailList = left.Labelled<CEmailListBox>(IDC_MAIL_TO, LoadResString(kStringMailTo));
    m_chooseMail = left.Button(IDC_CHOOSE_MAIL, LoadResString(kStringChoose));
    m_mailAttachEdit = left.Labelled<CZAVEditOem>(IDC_MAIL_ATTACH, LoadResString(kStringMailAttach));
    m_passwordEdit = right.Labelled<CZAVEditOem>(IDC_PASSWORD, LoadResString(kStringPassword));
    m_passwordEdit->setEchoMode(QLineEdit::Password);
    m_showPassword = right.Check(IDC_SHOW_PASSWORD, LoadResString(kStringShowPassword));
    m_securityLevel = right.Combo(IDC_SECURITY_LEVEL, LoadResString(kStringSecurityLevel));
    m_securityName = right.Labelled<CZAVComboBox>(IDC_SECURITY_NAME);
    m_background = right.Check(IDC_BACKGROUND, LoadResString(kStringBackground));
    m_backgroundList = right.Labelled<CZAVComboBox>(IDC_BACKGROUND_LIST);
    m_backgroundNumber = right.Edit(IDC_BACKGROUND_NUMBER);
    m_cursorColorButton = new CColorSelectButton(ToQt(LoadResString(kStringCursorColor)), this);
    SetControlId(m_cursorColorButton, IDC_CURSOR_COLOR);
    right.Place(m_cursorColorButton);
    m_thickness = right.Labelled<QSpinBox>(IDC_THICKNESS, LoadResString(kStringCursorThickness));
    m_kind.Build(right, kStringGraphic, kStringText, kStringEol);
    m_status = right.Button(IDC_STATUS, LoadResString(kStringStatus));
    m_fkeys = right.Button(IDC_FKEYS, LoadResString(kStringFkeys));
    m_keyFieldButton = right.Button(IDC_KEYFIELD, LoadResString(kStringKeyField));
    m_template = right.Button(IDC_TEMPLATE, LoadResString(kStringTemplate));
    builder.Place(columns);
    builder.OkCancel();

    m_thickness->setRange(1, 3);
    connect(m_showPassword, &QCheckBox::toggled, this,
            [this](bool on) { m_passwordEdit->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(m_kind.graphicRadio, &QRadioButton::clicked, this, [this] { ApplyKind(Kind::Graphic); });
    connect(m_kind.textRadio, &QRadioButton::clicked, this, [this] { ApplyKind(Kind::Text); });
    // The level and name lists hold matching entries by index and follow each other. The mutual
    // connection ends by itself, because setCurrentIndex emits nothing when the index is already
    // set.
    connect(m_securityLevel, &QComboBox::currentIndexChanged, m_securityName, &QComboBox::setCurrentIndex);
    connect(m_securityName, &QComboBox::currentIndexChanged, m_securityLevel, &QComboBox::setCurrentIndex);
    connect(m_background, &QCheckBox::clicked, this, [this] { OnBackgroundBlock(); });
    // activated comes only from the user's choice, so a setCurrentIndex in the code does not
    // rewrite the number being typed.
    connect(m_backgroundList, &QComboBox::activated, this, [this](int index) {
        if (const auto* block = static_cast<const DBlock*>(m_backgroundList->itemData(index).value<void*>()))
            m_backgroundNumber->setText(QString::number(block->GetNumber()));
    });
    // textEdited is not emitted by setText, so choosing a list entry above does not come back
    // here.
    connect(m_backgroundNumber, &QLineEdit::textEdited, this, [this] { OnBackgroundBlockNumberChange(); });
    connect(m_signals[2]->address, &QLineEdit::textChanged, this,
            [this] { FollowResetBox(m_signals[2]->address, m_completionResetBox); });
    connect(m_signals[4]->address, &QLineEdit::textChanged, this,
            [this] { FollowResetBox(m_signals[4]->address, m_mailResetBox); });
    connect(m_status, &QPushButton::clicked, this, [this] { OnStatus(); });
    connect(m_fkeys, &QPushButton::clicked, this, [this] { OnFunctionKeys(); });
    connect(m_keyFieldButton, &QPushButton::clicked, this, [this] { OnKeyField(); });
    connect(m_chooseMail, &QPushButton::clicked, this, [this] { OnChooseMailRecipients(); });
    connect(m_template, &QPushButton::clicked, this, [this] { OnTemplate(); });
}

// Defined here because SignalRow is an incomplete type for users of the header, and a unique_ptr
// needs the full type to delete it.
CDiaBlockHeader::~CDiaBlockHeader() = default;

void CDiaBlockHeader::BuildSignalRow(DialogBuilder& builder, int index, unsigned label, int addressId, int buttonId, int nameId)
{
    static constexpr DBlock::Field kFields[] = {DBlock::kIODisplay, DBlock::kIOPrinter, DBlock::kIOPrCompl,
                                                DBlock::kMailToSignal, DBlock::kIOMailCompl};
    auto row = std::make_unique<SignalRow>();
    row->field = kFields[index];
    auto* line = new QWidget(this);
    auto* layout = new QHBoxLayout(line);
    layout->setContentsMargins(0, 0, 0, 0);
    row->address = DialogBuilder::Make<CIOEdit>(*line, addressId);
    row->button = DialogBuilder::Make<CIOButton>(*line, buttonId);
    row->button->setText(ToQt(LoadResString(kStringIO)));
    row->name = DialogBuilder::Make<QLineEdit>(*line, nameId);
    layout->addWidget(row->address);
    layout->addWidget(row->button);
    layout->addWidget(row->name);
    row->label = builder.Label(LoadResString(label));
    row->label->setBuddy(row->address);
    builder.Place(line);
    m_signals[std::size_t(index)] = std::move(row);
}

// Loads the dialog's members from m_block. It runs again from OnTemplate, when m_block already
// points at the block read, so the scratch block is made only if there is none yet.
void CDiaBlockHeader::PreInitDialog()
{
    const TDisplay* display = CurrentDisplay();
    m_displayColumns = display ? std::uint32_t(display->GetTextCols()) : 0;
    if (!m_block) {
        m_ownBlock = std::make_unique<DBlock>(FirstFreeBlockNumber());
        m_block = m_ownBlock.get();
    }
    // Function keys are edited in a copy, which StoreHeaderFields writes back; cancelling
    // therefore leaves the block's own keys as they were.
    if (const DContainer* keys = m_block->GetKeyContainer()) {
        m_keys = keys->CreateNew();
        m_keys->CopyFrom(*keys);
    }
    // The key field is a copy too. A scratch block may have none of its own; where a key field
    // adapter exists, an empty one is made so that there is something to edit.
    if (m_block->GetKeyField())
        m_keyField.reset(static_cast<DKeyField*>(m_block->GetKeyField()->CreateNew().release()));
    else if (m_ownBlock && HasAdapterOfType(kTypeKeyField))
        m_keyField = std::make_unique<DKeyField>();
    if (m_keyField && m_block->GetKeyField())
        m_keyField->CopyFrom(*m_block->GetKeyField());

    // m_previousNumber keeps the number the block came with; accept and StoreData compare against
    // it to detect a new number.
    m_number = m_previousNumber = m_block->GetNumber();
    m_name = OemToControlText(m_nameEdit, m_block->GetNameField().GetText());
    m_password = OemToControlText(m_passwordEdit, m_block->GetHeaderField(DBlock::kPassword).GetText());
    m_mailAttach = OemToControlText(m_mailAttachEdit, m_block->GetHeaderField(DBlock::kMailAttach).GetText());
    m_mailTo = m_block->GetHeaderField(DBlock::kMailTo).GetText();
    m_completionReset = IsSwitchedOn(*m_block, DBlock::kPrComplIOReset);
    m_mailCompletionReset = IsSwitchedOn(*m_block, DBlock::kMailComplIOReset);
    m_statusWord = m_block->GetStatusWord();
    m_cursorColor.SetText(m_block->GetHeaderField(DBlock::kCursorColor).GetText());
    // A thickness that does not start with a digit is shown as 1, the low end of the spin box's
    // range.
    m_thickness->setValue(int(LeadingNumber(m_block->GetHeaderField(DBlock::kCursorThickness).GetText()).value_or(1)));
    m_kind.columnsRadio->setText(QString::number(m_displayColumns));
    if (IsBlockGiven())
        m_graphic = m_block->IsGraphicBlock();
    else
        m_graphic = IsGraphicDisplay() && !IsSystemBlockNumber(m_number);
    // Width 0 is choice 0, any other width is choice 1; StoreNewBlock reads the choice the same
    // way round.
    if (const auto* text = dynamic_cast<const DTextBlock*>(m_block))
        m_widthChoice = text->GetBlockWidth() == 0 ? 0 : 1;
    UpdateData(false);
}

// Runs in both directions between controls and members. The thickness, background, security and
// recipe directory controls are not part of it, as StoreHeaderFields reads them directly.
void CDiaBlockHeader::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_numberEdit, m_number, 0, kHighestNumber);
    dx.Text(m_nameEdit, m_name);
    dx.Text(m_passwordEdit, m_password);
    dx.MaxChars(m_passwordEdit, m_password, kPasswordLength);
    dx.Check(m_completionResetBox, m_completionReset);
    dx.Check(m_mailResetBox, m_mailCompletionReset);
    m_kind.Exchange(dx, m_widthChoice, m_screenChoice);
    dx.Text(m_mailAttachEdit, m_mailAttach);
    dx.MaxChars(m_mailAttachEdit, m_mailAttach, kMailAttachLength);
    if (dx.IsSaving())
        m_cursorColor.SetText(m_cursorColorButton->GetColor().GetText());
    else
        m_cursorColorButton->SetColor(m_cursorColor);
}

CDiaBlockHeader::Kind CDiaBlockHeader::CurrentKind() const
{
    // A block that was passed in is a system block only by its own type; without one, a number in
    // the system range is enough.
    if (m_block->IsSystemBlock() || (!IsBlockGiven() && IsSystemBlockNumber(m_number)))
        return Kind::System;
    return m_graphic ? Kind::Graphic : Kind::Text;
}

// The steps depend on each other: the background box is set before ApplyKind, which enables the
// list and number by its state, and the list is filled before OnBackgroundBlock, which may take
// its first entry.
void CDiaBlockHeader::OnPostInit()
{
    m_kind.ShowDisplayGrids();
    m_background->setChecked(IsSwitchedOn(*m_block, DBlock::kPreloadBlock));
    const Kind kind = CurrentKind();
    if (!IsBlockGiven()) {
        const bool graphicPossible =
            IsGraphicDisplay() && !IsSystemBlockNumber(m_number);
        m_kind.graphicRadio->setEnabled(graphicPossible);
        m_kind.textRadio->setEnabled(!ProjectHoldsWideTexts());
        const Terminal* terminal = GetCurrentTerminal();
        // Graphic is preselected only if it is possible and the terminal does not prefer text
        // blocks; with no terminal the choice is text.
        const bool textDefault = !terminal || terminal->IsTextBlockDefault();
        ApplyKind(graphicPossible && !textDefault ? Kind::Graphic : Kind::Text);
    } else {
        // The kind of an existing block cannot change, so at most its own radio button stays
        // enabled.
        m_kind.graphicRadio->setEnabled(kind == Kind::Graphic);
        m_kind.textRadio->setEnabled(kind == Kind::Text);
        ApplyKind(kind);
    }
    m_nameEdit->setMaxLength(int(m_block->GetNameField().GetMaxLength()));
    const int digits = DBlock::GetNumberEntryWidth();
    m_numberEdit->setMaxLength(digits);
    m_backgroundNumber->setMaxLength(digits);
    m_mailAttachEdit->setMaxLength(kMailAttachLength);
    ShowWithLabel(*m_passwordEdit, m_block->GetHeaderField(DBlock::kPassword).IsAvailable());
    m_showPassword->setVisible(m_passwordEdit->isVisible());
    FillSecurityLevels();
    const Terminal* terminal = GetCurrentTerminal();
    m_fkeys->setEnabled(g_openers.keys && m_keys && terminal && terminal->GetBlockFunctionKeys());
    m_status->setEnabled(g_openers.status != nullptr);
    if (!m_block->GetHeaderField(DBlock::kPrComplIOReset).IsAvailable())
        m_completionResetBox->setEnabled(false);
    for (const auto& row : m_signals)
        row->binder.Init(row->label, row->address, row->button, nullptr, nullptr, row->name, row->Field(*m_block));
    // Print and completion signals are emptied and disabled where the terminal does not allow a
    // print signal for this system block. FollowResetBox below returns at once for the disabled
    // address, so the reset box stays off.
    if (kind == Kind::System && terminal && !terminal->AllowsBlockPrintSignal(int(m_number))) {
        for (std::size_t i : {1u, 2u}) {
            m_signals[i]->Clear();
            m_signals[i]->Enable(false);
        }
        m_completionResetBox->setChecked(false);
        m_completionResetBox->setEnabled(false);
    }
    FollowResetBox(m_signals[2]->address, m_completionResetBox);
    FillBackgroundBlockList();
    OnBackgroundBlock();
    FillRecipeDirectories();
}

// Shows and enables what the kind allows. It is called at the start and when the user clicks a
// kind; m_graphic is set here and later decides which sort of block StoreNewBlock creates.
void CDiaBlockHeader::ApplyKind(Kind kind)
{
    const KindRule& rule = RuleOf(kind);
    const bool existing = IsBlockGiven();
    m_graphic = kind == Kind::Graphic;
    m_kind.graphicRadio->setChecked(m_graphic);
    m_kind.textRadio->setChecked(kind == Kind::Text);
    m_kind.typeGroup->setVisible(rule.typeGroup);
    m_numberEdit->setEnabled(rule.numberAndName);
    m_nameEdit->setEnabled(rule.numberAndName);
    // Once a template has been read the button is off, so a second one cannot replace the first.
    m_template->setEnabled(kind != Kind::System && !m_fromTemplate);

    const bool largeGrid = HasLargeTextGrid();
    // A new block with a system number counts as text here, which is why the width group is shown
    // again further down although the rule for system blocks hides it.
    const bool text = kind == Kind::Text || (kind == Kind::System && !existing);
    m_kind.widthGroup->setVisible(rule.textSizing && !largeGrid);
    m_kind.screenGroup->setVisible(rule.textSizing && largeGrid);
    const bool eolAllowed = HasAdapterOfType(kTypeSetupPrinter);
    if (existing && kind == Kind::Text) {
        // The width of an existing block is shown, not changed.
        m_kind.ShowExistingSizing(static_cast<const DTextBlock&>(*m_block), m_widthChoice);
    } else if (text) {
        // An empty text block tells whether a block width is available at all. If it is, the
        // column width is preselected and eolRadio needs a printer setup adapter; if not, eolRadio
        // is the only choice.
        const DTextBlock probe;
        if (probe.GetBlockWidthField().IsAvailable()) {
            m_kind.eolRadio->setEnabled(eolAllowed);
            m_kind.columnsRadio->setEnabled(true);
            m_kind.columnsRadio->setChecked(true);
        } else {
            m_kind.eolRadio->setEnabled(true);
            m_kind.eolRadio->setChecked(true);
            m_kind.columnsRadio->setEnabled(false);
        }
        m_kind.widthGroup->setVisible(!largeGrid);
    } else {
        m_kind.eolRadio->setChecked(false);
        m_kind.columnsRadio->setChecked(false);
        m_kind.eolRadio->setEnabled(false);
        m_kind.columnsRadio->setEnabled(false);
    }
    m_kind.widthGroup->setEnabled(kind == Kind::Text || text);
    const bool keyFieldRule = HasAdapterOfType(kTypeKeyField) && (kind != Kind::System || IsFirstSystemBlock(m_number));
    m_keyFieldButton->setEnabled(g_openers.keyField && m_keyField && keyFieldRule);
    EnableKindFields(kind);
    EnableMail(kind == Kind::Text || IsFirstSystemBlock(m_number));
}

// Two tests must pass: the rule of the kind and the availability the probe reports. The background
// list and number also need the background box to be checked.
void CDiaBlockHeader::EnableKindFields(Kind kind)
{
    const std::unique_ptr<DBlock> probe = ProbeBlock(kind, m_number);
    const bool allowed = RuleOf(kind).cursorAndBackground;
    const bool background = allowed && probe->GetHeaderField(DBlock::kPreloadBlock).IsAvailable();
    m_background->setEnabled(background);
    m_backgroundList->setEnabled(background && m_background->isChecked());
    m_backgroundNumber->setEnabled(background && m_background->isChecked());
    EnableWithLabel(*m_cursorColorButton, allowed && probe->GetHeaderField(DBlock::kCursorColor).IsAvailable());
    EnableWithLabel(*m_thickness, allowed && probe->GetHeaderField(DBlock::kCursorThickness).IsAvailable());
}

// Mail needs three things: the caller's consent, an available mail signal field and a project
// without wide texts. When it is off the contents are emptied as well as disabled, m_mailTo
// included, so StoreHeaderFields then stores no recipients.
void CDiaBlockHeader::EnableMail(bool on)
{
    on = on && m_block->GetHeaderField(DBlock::kMailToSignal).IsAvailable() && !ProjectHoldsWideTexts();
    if (!on) {
        for (std::size_t i : {3u, 4u})
            m_signals[i]->Clear();
        m_mailResetBox->setChecked(false);
        m_mailTo.clear();
        m_mailList->clear();
        m_mailAttachEdit->clear();
    }
    for (std::size_t i : {3u, 4u})
        m_signals[i]->Enable(on);
    if (on)
        m_mailList->SetRecipients(m_mailTo);
    m_mailList->setVisible(on);
    EnableWithLabel(*m_mailList, on);
    m_chooseMail->setEnabled(on && g_openers.mailRecipients);
    EnableWithLabel(*m_mailAttachEdit, on);
    m_mailResetBox->setEnabled(on);
    if (on)
        FollowResetBox(m_signals[4]->address, m_mailResetBox);
}

// The reset option depends on a completion signal: an empty address unchecks and disables the box.
// For a disabled address nothing is touched, as the code that disables a row sets its box as well.
void CDiaBlockHeader::FollowResetBox(QLineEdit* address, QCheckBox* reset)
{
    if (!address->isEnabled())
        return;
    const bool hasSignal = !address->text().isEmpty();
    if (!hasSignal)
        reset->setChecked(false);
    reset->setEnabled(hasSignal);
}

// Also run once from OnPostInit to load the stored number. Switched on without a stored number, it
// proposes the first block of the list: with 0 stored and blocks 5 and 9 listed, the edit shows 5.
void CDiaBlockHeader::OnBackgroundBlock()
{
    const bool on = m_background->isChecked() && m_background->isEnabled();
    m_backgroundNumber->setEnabled(on);
    m_backgroundList->setEnabled(on);
    if (!on) {
        m_backgroundNumber->clear();
        m_backgroundList->setCurrentIndex(-1);
        return;
    }
    std::uint32_t number = std::uint32_t(LeadingNumber(m_block->GetHeaderField(DBlock::kPreloadBlockNo).GetText()).value_or(0));
    if (number == 0 && m_backgroundList->count() > 0)
        number = static_cast<const DBlock*>(m_backgroundList->itemData(0).value<void*>())->GetNumber();
    m_backgroundNumber->setText(number ? QString::number(number) : QString());
    // setText does not emit textEdited, so the list is matched to the number by hand.
    OnBackgroundBlockNumberChange();
}

// Lists the named graphic blocks other than number 0. Each item carries a raw pointer to the
// project's block, so the list may be used only while these blocks exist.
void CDiaBlockHeader::FillBackgroundBlockList()
{
    m_backgroundList->clear();
    if (const DBlockContainer* blocks = GetBlockContainer())
        for (const auto& child : blocks->Children()) {
            auto* block = dynamic_cast<DBlock*>(child.get());
            if (block && block->IsGraphicBlock() && block->GetNumber() != 0 && !block->GetNameField().GetText().empty())
                m_backgroundList->addItem(ToQt(OemToControlText(m_backgroundList, block->GetNameField().GetText())),
                                          QVariant::fromValue<void*>(block));
        }
}

// Text that does not start with a digit is wiped together with the selection. A number found in
// the list selects its entry; one that belongs to no graphic block clears the selection, but the
// typed number stays.
void CDiaBlockHeader::OnBackgroundBlockNumberChange()
{
    const std::string text = FromQt(m_backgroundNumber->text());
    const std::optional<std::uint32_t> number = LeadingNumber(text);
    if (!text.empty() && !number) {
        m_backgroundNumber->clear();
        m_backgroundList->setCurrentIndex(-1);
        return;
    }
    for (int i = 0; number && i < m_backgroundList->count(); ++i)
        if (static_cast<const DBlock*>(m_backgroundList->itemData(i).value<void*>())->GetNumber() == *number) {
            m_backgroundList->setCurrentIndex(i);
            return;
        }
    const DBlock* block = number ? FindProjectBlock(*number) : nullptr;
    if (!block || !block->IsGraphicBlock())
        m_backgroundList->setCurrentIndex(-1);
}

void CDiaBlockHeader::FillSecurityLevels()
{
    const DDataField& field = m_block->GetHeaderField(DBlock::kSecurityLevel);
    const bool available = field.IsAvailable();
    ShowWithLabel(*m_securityLevel, available);
    m_securityName->setVisible(available);
    if (!available)
        return;
    const DPassword* passwords = GetPasswordObject();
    // Filled without the two lists following each other, which they do only once both are full.
    const QSignalBlocker levelBlocker(m_securityLevel);
    const QSignalBlocker nameBlocker(m_securityName);
    m_securityLevel->clear();
    m_securityName->clear();
    m_securityLevel->addItem(QStringLiteral("0"));
    m_securityName->addItem(QString());
    // Index and level are equal because level 0 was added first, without a name; level 1 takes its
    // name from m_names[0].
    for (int level = 1; level <= DPassword::kLevelCount; ++level) {
        m_securityLevel->addItem(QString::number(level));
        const std::string name = passwords ? passwords->m_names[std::size_t(level - 1)].GetText() : std::string();
        m_securityName->addItem(ToQt(OemToControlText(m_securityName, name)));
    }
    // findText returns -1 for a stored text that is no listed level. Both lists then show nothing,
    // and StoreHeaderFields leaves the field alone.
    const int selected = m_securityLevel->findText(ToQt(field.GetText()));
    m_securityLevel->setCurrentIndex(selected);
    m_securityName->setCurrentIndex(selected);
}

void CDiaBlockHeader::FillRecipeDirectories()
{
    const std::uint32_t selected =
        std::uint32_t(LeadingNumber(m_block->GetHeaderField(DBlock::kRecipeDirectory).GetText()).value_or(0));
    const DSetupRecipeSignals* recipes = GetSetupRecipeSignals();
    const bool enabled = recipes && recipes->m_enableDirectories.IsAvailable() &&
                         recipes->m_enableDirectories.GetValue() && !IsSystemBlockNumber(m_number);
    FillRecipeDirectoryCombo(*m_recipeDirectory, selected, enabled);
    EnableWithLabel(*m_recipeDirectory, enabled);
}

void CDiaBlockHeader::OnStatus()
{
    // The opener is given m_statusWord, not the block; the block gets the word in
    // StoreHeaderFields.
    if (g_openers.status && g_openers.status(m_statusWord, m_block->GetType(), m_number, m_graphic, this))
        SetModified(true);
}

void CDiaBlockHeader::OnFunctionKeys()
{
    // m_keyField may be null here and is passed on as it is, unlike in OnKeyField, which needs
    // one.
    if (g_openers.keys && m_keys && g_openers.keys(static_cast<DContainer&>(*m_keys), m_keyField.get(), this))
        SetModified(true);
}

void CDiaBlockHeader::OnKeyField()
{
    if (g_openers.keyField && m_keyField && g_openers.keyField(*m_keyField, this))
        SetModified(true);
}

void CDiaBlockHeader::OnChooseMailRecipients()
{
    if (!g_openers.mailRecipients || !g_openers.mailRecipients(m_mailTo, this))
        return;
    m_mailList->SetRecipients(m_mailTo);
    SetModified(true);
}

// The checks run from the number to the signal rows and stop at the first failure. Name and
// password are checked in the form ControlTextToOem gives them, because that is the text
// StoreHeaderFields stores.
bool CDiaBlockHeader::Validate()
{
    const Terminal* terminal = GetCurrentTerminal();
    const auto refuse = [](QWidget* control, int code) {
        if (code)
            GetValidationText(code);
        control->setFocus();
        return false;
    };
    if (terminal && !terminal->IsOrdinaryBlockNumber(int(m_number)) && !terminal->IsSpecialBlockNumber(int(m_number)))
        return refuse(m_numberEdit, kErrBlockNumber);
    if (!m_block->GetNameField().IsValidText(ControlTextToOem(m_nameEdit, m_name)))
        return refuse(m_nameEdit, 0);
    if (!m_block->GetHeaderField(DBlock::kStatusWord).IsValidText(std::to_string(m_statusWord)))
        return refuse(m_status, 0);
    if (!m_block->GetHeaderField(DBlock::kPassword).IsValidText(ControlTextToOem(m_passwordEdit, m_password)))
        return refuse(m_passwordEdit, 0);
    const std::optional<std::uint32_t> background = LeadingNumber(FromQt(m_backgroundNumber->text()));
    if (m_background->isChecked() && background &&
        !m_block->GetHeaderField(DBlock::kPreloadBlockNo).IsValidText(std::to_string(*background)))
        return refuse(m_backgroundNumber, 0);
    const DDataField& thickness = m_block->GetHeaderField(DBlock::kCursorThickness);
    if (thickness.IsAvailable() && !thickness.IsValidText(std::to_string(m_thickness->value())))
        return refuse(m_thickness, 0);
    for (const auto& row : m_signals)
        if (row->address->isEnabled() && !row->binder.Validate())
            return false;
    return true;
}

void CDiaBlockHeader::accept()
{
    if (!UpdateData(true))
        return;
    // An unchanged number is not looked up, since an existing block would find itself. After a
    // template the number is looked up in any case, because the block read is to become a new one.
    if ((m_fromTemplate || m_number != m_previousNumber) && FindProjectBlock(m_number)) {
        ShowMessage(LoadResString(kStringBlockExists), LoadResString(kStringWarning), MessageIcon::Exclamation);
        m_numberEdit->setFocus();
        return;
    }
    CDiaGeneral::accept();
}

// Replaces the edited block with one read from a template and runs the two initial steps again on
// it. From then on StoreData takes the path for new blocks, because m_ownBlock is set.
void CDiaBlockHeader::OnTemplate()
{
    // Changes to an existing header would be lost by the reload, so the user is told and nothing
    // is read.
    if (!m_ownBlock && IsModified()) {
        ShowMessage(LoadResString(kStringHeaderChanged), {}, MessageIcon::Exclamation);
        return;
    }
    CDlgBlockTemplates dialog(m_block, this);
    dialog.DoModal();
    if (!dialog.IsRead())
        return;
    UpdateData(true);
    const std::uint32_t number = m_number;
    const std::uint32_t previous = m_previousNumber;
    // The block read takes the place of the scratch block under the number entered.
    m_ownBlock = dialog.TakeLoadedBlock();
    m_block = m_ownBlock.get();
    m_block->SetNumber(number);
    m_fromTemplate = true;
    // PreInitDialog sets both numbers from the block, so the former previous number is put back
    // afterwards: with 7 at first and 12 typed, both become 12 and m_previousNumber then returns
    // to 7.
    PreInitDialog();
    m_previousNumber = previous;
    OnPostInit();
    SetModified(true);
}

// Writes to m_block, which may be the scratch block; StoreNewBlock then carries its contents into
// the project. Controls that DoDataExchange leaves out are read directly here.
void CDiaBlockHeader::StoreHeaderFields()
{
    DBlock& block = *m_block;
    const auto set = [&block](DBlock::Field field, const std::string& text) { block.GetHeaderField(field).SetText(text); };
    block.GetNameField().ReformatText(ControlTextToOem(m_nameEdit, m_name));
    set(DBlock::kPassword, ControlTextToOem(m_passwordEdit, m_password));
    if (m_securityLevel->currentIndex() >= 0)
        set(DBlock::kSecurityLevel, FromQt(m_securityLevel->currentText()));
    SetSwitch(block, DBlock::kPrComplIOReset, m_completionReset != 0);
    set(DBlock::kCursorColor, m_cursorColor.GetText());
    set(DBlock::kCursorThickness, std::to_string(m_thickness->value()));
    SetSwitch(block, DBlock::kPreloadBlock, m_background->isChecked());
    set(DBlock::kPreloadBlockNo,
        std::to_string(LeadingNumber(FromQt(m_backgroundNumber->text())).value_or(0)));
    set(DBlock::kStatusWord, std::to_string(m_statusWord));
    SetSwitch(block, DBlock::kMailComplIOReset, m_mailCompletionReset != 0);
    set(DBlock::kMailAttach, ControlTextToOem(m_mailAttachEdit, m_mailAttach));
    set(DBlock::kMailTo, m_mailTo);
    for (const auto& row : m_signals)
        row->binder.UpdateData(true);
    const QVariant directory = m_recipeDirectory->currentData();
    set(DBlock::kRecipeDirectory, std::to_string(directory.isValid() ? directory.toUInt() : 0u));
    if (m_keys && block.GetKeyContainer())
        block.GetKeyContainer()->CopyFrom(*m_keys);
    if (m_keyField && block.GetKeyField())
        block.GetKeyField()->CopyFrom(*m_keyField);
}

// For an existing block the order counts: RenumberBlock runs before the screen size is stored,
// which goes under the new number.
void CDiaBlockHeader::StoreData()
{
    WaitCursor wait;
    StoreHeaderFields();
    if (m_ownBlock) {
        StoreNewBlock();
        return;
    }
    // The views hear of the block once its screen size is stored too.
    const bool renumbered = m_number != m_previousNumber;
    if (DBlockContainer* blocks = GetBlockContainer(); renumbered && blocks)
        RenumberBlock(*blocks, m_previousNumber, m_number,
                      {GetKeyContainer(), GetAlarmContainer(), GetMacrosContainer()});
    StoreScreenSizeChoice(m_number, m_screenChoice, false);
    // The notice of a renumbering names no single block; otherwise m_block is passed along as the
    // one that changed.
    if (renumbered)
        Host().UpdateActiveDocumentViews(nullptr, kHintProjectChanged, nullptr);
    else
        Host().UpdateActiveDocumentViews(nullptr, kHintBlockChanged, m_block);
}

// Creates the project block from the scratch block; if that fails nothing more is stored and no
// view opens. After a template the whole block read is copied over the new one, so width, key
// field and colour scheme are applied here only to blocks made without one.
void CDiaBlockHeader::StoreNewBlock()
{
    DBlockContainer* blocks = GetBlockContainer();
    DBlock* block = blocks ? blocks->CreateBlockFrom(m_number, m_graphic, *m_ownBlock) : nullptr;
    if (!block)
        return;
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (m_fromTemplate) {
        // Set again because the number may have been edited since the template was read.
        m_ownBlock->SetNumber(m_number);
        block->CopyFrom(*m_ownBlock);
    } else {
        if (auto* text = dynamic_cast<DTextBlock*>(block)) {
            // Choice 0 stores width 0. Otherwise the display's column count becomes the width, 40
            // on a display with 40 columns, unless screen sizes are offered; the size then comes
            // from StoreScreenSizeChoice.
            if (m_widthChoice == 0)
                text->SetBlockWidth(0);
            else if (!DTextBlock::IsScreenSizeOffered())
                text->SetBlockWidth(m_displayColumns);
        }
        if (m_keyField && block->GetKeyField())
            block->GetKeyField()->CopyFrom(*m_keyField);
        block->ApplyColorScheme();
    }
    StoreScreenSizeChoice(m_number, m_screenChoice, false);
    block->RecalcSize();
    // The first notice went out before the contents were final, so the views are told again once
    // the size has been recalculated.
    Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
    if (block->IsGraphicBlock() || block->IsTextBlock())
        OpenOrActivateView(block->IsGraphicBlock() ? kViewGraphicBlock : kViewTextBlock, int(m_number));
}

// Looks the block up by number, because after creating a block m_block still points at the scratch
// block and not at the one in the project.
void CDiaBlockHeader::AfterApply()
{
    if (DBlock* block = FindProjectBlock(m_number))
        Host().UpdateActiveDocumentViews(nullptr, kHintObjectChanged, block);
}

// False both when no block has the number and when the dialog is cancelled, so a caller cannot
// tell the two apart.
bool EditBlockHeader(std::uint32_t number, QWidget* parent)
{
    DBlock* block = FindProjectBlock(number);
    if (!block)
        return false;
    CDiaBlockHeader dialog(block, parent);
    return dialog.exec() == QDialog::Accepted;
}
