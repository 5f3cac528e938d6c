/*
 * Edits the block diagram's display and editing settings on three tab pages and converts them
 * between the project's settings object and plain values. Tables of member pointers drive both
 * directions of the conversion, so From and StoreInto stay in step. The page builders bind their
 * controls to the members of m_values, so a click changes the dialog's copy at once and nothing
 * has to be collected on OK. DoModal copies m_values into the caller's values only after OK;
 * writing those to the project is a separate call of StoreInto.
 */
#include "editors/CDiaBlockDiagramSettings.h"

#include "core/DTextFields.h"
#include "core/StringTable.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DKey.h"
#include "model/DKeyField.h"
#include "model/TGrTouchKeyRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/CommandIcon.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtPainterSurface.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include <array>
#include <functional>

namespace {

enum : unsigned {
    kStringCaption = 21216,
    kStringBlockPage = 27141,
    kStringReferencePage = 27142,
    kStringEditPage = 27143,
    kStringFont = 27144,
    kStringNumberGroup = 27145,
    kString3D = 27146,
    kStringDrawName = 27147,
    kStringDrawNo = 27148,
    kStringDrawIO = 27149,
    kStringGraphicColor = 27150,
    kStringTextColor = 27151,
    kStringSystemColor = 27152,
    kStringPseudoColor = 27153,
    kStringHigher = 27154,
    kStringSame = 27155,
    kStringLower = 27156,
    kStringStyle = 27157,
    kStringCurved = 27158,
    kStringStraight = 27159,
    kStringInsertKeyField = 27160,
    kStringDeleteKeyField = 27161,
    kStringDeleteReferences = 27162,
    kStringOpenNewBlock = 27163,
    kStringChoose = 27133,
    kStringFontColor = 27164,
    kStringFontSample = 661,
};

using Values = BlockDiagramSettingsValues;
using Settings = DBlockDiagramSettings;

// The settings copied one for one between the project's settings object and the values.
struct SwitchPair
{
    bool Values::*value;
    DBoolean Settings::*field;
};
// Both From and StoreInto walk this table, so one row covers a switch in both directions; a switch
// without a row is copied in neither. refDrawStraight is an int and is therefore handled apart
// from the table.
constexpr SwitchPair kSwitches[] = {
    {&Values::block3DLook, &Settings::m_block3DLook},
    {&Values::blockDrawName, &Settings::m_blockDrawName},
    {&Values::blockDrawNo, &Settings::m_blockDrawNo},
    {&Values::blockDrawIO, &Settings::m_blockDrawIO},
    {&Values::refDrawToHigher, &Settings::m_refDrawToHigher},
    {&Values::refDrawToSame, &Settings::m_refDrawToSame},
    {&Values::refDrawToLower, &Settings::m_refDrawToLower},
    {&Values::ref3DLook, &Settings::m_ref3DLook},
    {&Values::editInsertKeyField, &Settings::m_editInsertKeyField},
    {&Values::editDelKeyField, &Settings::m_editDelKeyField},
    {&Values::editDelRef, &Settings::m_editDelRef},
    {&Values::openNewBlock, &Settings::m_openNewBlock},
};

struct ColourPair
{
    std::uint32_t Values::*value;
    DFRgb Settings::*field;
};
constexpr ColourPair kColours[] = {
    {&Values::colorBlockGraph, &Settings::m_colorBlockGraph},
    {&Values::colorBlockText, &Settings::m_colorBlockText},
    {&Values::colorBlockSystem, &Settings::m_colorBlockSystem},
    {&Values::colorBlockPseudo, &Settings::m_colorBlockPseudo},
    {&Values::colorBlockTextName, &Settings::m_colorBlockTextName},
    {&Values::colorBlockTextNo, &Settings::m_colorBlockTextNo},
};

struct FontPair
{
    std::string Values::*value;
    DFLOGFONT Settings::*field;
};
constexpr FontPair kFonts[] = {
    {&Values::blockNameFont, &Settings::m_blockNameFont},
    {&Values::blockNoFont, &Settings::m_blockNoFont},
};

// A check box of a page and the value it shows.
struct CheckRow
{
    int id;
    unsigned caption;
    bool Values::*value;
};

QString Text(unsigned id)
{
    return QString::fromStdString(LoadResString(id));
}

// Red sits in the low byte, then green, then blue: 0x00FF8000 gives red 0, green 128, blue 255.
// The bits above the third byte are ignored.
QColor ToQColor(std::uint32_t rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The inverse of ToQColor; the alpha of the colour is dropped. Red 0, green 128, blue 255 becomes
// 0x00FF8000 again.
std::uint32_t ToRgb(const QColor& colour)
{
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue()) << 16;
}

QFont ToQFont(const std::string& description)
{
    DFLOGFONT field("Font");
    field.SetText(description);
    LogFont font;
    field.GetLogFont(font);
    return QFontOf(font);
}

// Starts from the old description and overwrites only what is taken from the chosen font, so the
// other members of the LogFont keep what the description gave them.
std::string FromQFont(const QFont& chosen, const std::string& description)
{
    DFLOGFONT field("Font");
    field.SetText(description);
    LogFont font;
    int size = 0;
    field.GetLogFont(font, &size);
    font.faceName = chosen.family().toStdString().substr(0, LogFont::kMaxFaceName);
    // pixelSize() is -1 for a font set in points; the points are then converted at 96 pixels per
    // inch and rounded: 12 points give 12 * 96 / 72 + 0.5 = 16.5, hence 16 pixels.
    const int pixels = chosen.pixelSize() > 0 ? chosen.pixelSize() : int(chosen.pointSizeF() * 96 / 72 + 0.5);
    // A negative height means the character height without internal leading, as in the Windows
    // LOGFONT convention.
    font.height = -pixels;
    font.weight = chosen.bold() ? 700 : 400;
    font.italic = chosen.italic() ? 1 : 0;
    font.underline = chosen.underline() ? 1 : 0;
    font.strikeOut = chosen.strikeOut() ? 1 : 0;
    field.SetLogFont(font, pixels * 72 / 96);
    return field.GetText();
}

void SetSwatch(QWidget& widget, std::uint32_t rgb)
{
    widget.setStyleSheet(QStringLiteral("background-color: %1").arg(ToQColor(rgb).name()));
}

// Each row goes below what the grid holds already and spans columns 0 and 1, which leaves 2 and 3
// to the font and colour buttons. The lambda keeps a reference to values, so these must live as
// long as the page.
void AddChecks(QWidget& page, QGridLayout& grid, Values& values, std::initializer_list<CheckRow> rows)
{
    for (const CheckRow& row : rows) {
        auto* box = DialogBuilder::Make<QCheckBox>(page, row.id);
        box->setText(Text(row.caption));
        box->setChecked(values.*row.value);
        // Connected after setChecked, so showing the stored value does not write it back. The
        // member pointer is copied because the rows exist only during the call.
        QObject::connect(box, &QCheckBox::toggled, &page, [&values, member = row.value](bool on) { values.*member = on; });
        grid.addWidget(box, grid.rowCount(), 0, 1, 2);
    }
}

// A button that chooses another colour in the colour dialog, the current one preselected; shown
// tells what shows the colour.
QPushButton* AddColourButton(QWidget& page, int id, std::uint32_t& value, std::function<void()> shown)
{
    auto* button = DialogBuilder::MakeButton(page, id, LoadResString(kStringChoose));
    QObject::connect(button, &QPushButton::clicked, &page, [&page, &value, shown] {
        const QColor chosen = QColorDialog::getColor(ToQColor(value), &page);
        if (!chosen.isValid())
            return;
        value = ToRgb(chosen);
        shown();
    });
    // Called once here so that the display matches the value before the first click.
    shown();
    return button;
}

// The text "Font sample" in a font and its colour, on white.
void ShowSample(QLineEdit& sample, const std::string& font, std::uint32_t colour)
{
    sample.setFont(ToQFont(font));
    sample.setStyleSheet(QStringLiteral("color: %1; background-color: white").arg(ToQColor(colour).name()));
}

// A "&Font..." button and, beside it, the button of the font's text colour; both show their
// choice in the sample.
void AddFontRow(QWidget& page, QGridLayout& grid, int row, int id, std::string& font, std::uint32_t& colour,
                QLineEdit& sample)
{
    auto* fontButton = DialogBuilder::MakeButton(page, id, LoadResString(kStringFont));
    // Font and colour are both captured by reference, so a new font is shown in the colour chosen
    // last and the other way round, whichever button was used.
    QObject::connect(fontButton, &QPushButton::clicked, &page, [&page, &font, &colour, &sample] {
        bool ok = false;
        const QFont chosen = QFontDialog::getFont(&ok, ToQFont(font), &page);
        if (!ok)
            return;
        font = FromQFont(chosen, font);
        ShowSample(sample, font, colour);
    });
    grid.addWidget(fontButton, row, 2);
    QPushButton* colourButton =
        AddColourButton(page, 0, colour, [&sample, &font, &colour] { ShowSample(sample, font, colour); });
    colourButton->setToolTip(Text(kStringFontColor));
    grid.addWidget(colourButton, row, 3);
}

// The sample edit of a font, read-only, on its own row of the grid.
QLineEdit* AddSample(QWidget& page, QGridLayout& grid, int id)
{
    auto* sample = DialogBuilder::Make<QLineEdit>(page, id);
    sample->setReadOnly(true);
    sample->setText(Text(kStringFontSample));
    grid.addWidget(sample, grid.rowCount(), 0, 1, 4);
    return sample;
}

} // namespace

// Fields are read through the three tables; only the reference style, an index in the values, is
// converted by hand to 0 or 1.
BlockDiagramSettingsValues BlockDiagramSettingsValues::From(const DBlockDiagramSettings& settings)
{
    Values values;
    for (const SwitchPair& pair : kSwitches)
        values.*pair.value = (settings.*pair.field).GetValue();
    for (const ColourPair& pair : kColours)
        values.*pair.value = (settings.*pair.field).GetRgb();
    for (const FontPair& pair : kFonts)
        values.*pair.value = (settings.*pair.field).GetText();
    values.refDrawStraight = settings.m_refDrawStraight.GetValue() ? 1 : 0;
    return values;
}

void BlockDiagramSettingsValues::StoreInto(DBlockDiagramSettings& settings) const
{
    for (const SwitchPair& pair : kSwitches)
        (settings.*pair.field).SetValue(this->*pair.value ? 1 : 0);
    for (const ColourPair& pair : kColours)
        (settings.*pair.field).SetRgb(this->*pair.value);
    for (const FontPair& pair : kFonts)
        (settings.*pair.field).SetText(this->*pair.value);
    settings.m_refDrawStraight.SetValue(refDrawStraight);
}

// m_values is copied before the pages are built, since their controls show it and bind to its
// members. m_diagram stays a reference, so the caller's values must still exist when DoModal
// returns.
CDiaBlockDiagramSettings::CDiaBlockDiagramSettings(BlockDiagramSettingsValues& diagram, QWidget* parent)
    : QDialog(parent), m_diagram(diagram), m_values(diagram), m_tabs(new QTabWidget(this))
{
    setWindowTitle(Text(kStringCaption));
    m_tabs->addTab(MakeBlockPage(), Text(kStringBlockPage));
    m_tabs->addTab(MakeReferencePage(), Text(kStringReferencePage));
    m_tabs->addTab(MakeEditPage(), Text(kStringEditPage));
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    SetControlId(buttons->button(QDialogButtonBox::Ok), IDOK);
    SetControlId(buttons->button(QDialogButtonBox::Cancel), IDCANCEL);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

CDiaBlockDiagramSettings::~CDiaBlockDiagramSettings() = default;

// Calling exec() directly would show the dialog but leave the diagram's values untouched, because
// the copy back happens here.
int CDiaBlockDiagramSettings::DoModal()
{
    const int result = exec();
    if (result == QDialog::Accepted)
        m_diagram = m_values;
    return result;
}

// Builds the page from top to bottom, since the helpers append at rowCount(). Only the font
// buttons are placed in an earlier row, beside the check box they belong to, so that row number
// has to be noted.
QWidget* CDiaBlockDiagramSettings::MakeBlockPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    AddChecks(*page, *grid, m_values, {{IDC_DRAW_NAME, kStringDrawName, &Values::blockDrawName}});
    // The check box has just taken the last row. AddSample adds another one, after which
    // rowCount() - 1 would point at the sample.
    const int nameRow = grid->rowCount() - 1;
    QLineEdit* nameSample = AddSample(*page, *grid, IDC_NAME_SAMPLE);
    AddFontRow(*page, *grid, nameRow, IDC_NAME_FONT, m_values.blockNameFont, m_values.colorBlockTextName, *nameSample);
    auto* numberGroup = new QGroupBox(Text(kStringNumberGroup), page);
    auto* numberGrid = new QGridLayout(numberGroup);
    // Noted before the check boxes are added: this is the row the first of the two will take, and
    // the font buttons go beside it.
    const int numberRow = numberGrid->rowCount();
    AddChecks(*numberGroup, *numberGrid, m_values,
              {{IDC_DRAW_NO, kStringDrawNo, &Values::blockDrawNo}, {IDC_DRAW_IO, kStringDrawIO, &Values::blockDrawIO}});
    QLineEdit* numberSample = AddSample(*numberGroup, *numberGrid, IDC_NUMBER_SAMPLE);
    AddFontRow(*numberGroup, *numberGrid, numberRow, IDC_NO_FONT, m_values.blockNoFont, m_values.colorBlockTextNo, *numberSample);
    grid->addWidget(numberGroup, grid->rowCount(), 0, 1, 4);
    AddChecks(*page, *grid, m_values, {{IDC_3D, kString3D, &Values::block3DLook}});

    // Each block colour: its label, a read-only edit painted in it and its "..." button.
    const std::array<std::tuple<int, unsigned, std::uint32_t*>, 4> colours = {{
        {IDC_GRAPHIC_COLOR, kStringGraphicColor, &m_values.colorBlockGraph},
        {IDC_TEXT_COLOR, kStringTextColor, &m_values.colorBlockText},
        {IDC_SYSTEM_COLOR, kStringSystemColor, &m_values.colorBlockSystem},
        {IDC_PSEUDO_COLOR, kStringPseudoColor, &m_values.colorBlockPseudo},
    }};
    std::vector<QWidget*> colourControls;
    for (const auto& [id, caption, value] : colours) {
        const int row = grid->rowCount();
        auto* label = new QLabel(Text(caption), page);
        // The ids of the edits run parallel to those of the buttons: 793 - 792 + 528 = 529, the
        // edit of the text colour. Both runs must stay consecutive and in the same order.
        auto* edit = DialogBuilder::Make<QLineEdit>(*page, id - IDC_GRAPHIC_COLOR + IDC_GRAPHIC_COLOR_EDIT);
        edit->setReadOnly(true);
        QPushButton* button = AddColourButton(*page, id, *value, [edit, colour = value] { SetSwatch(*edit, *colour); });
        // The edit only shows the colour: the focus goes on to its button.
        edit->setFocusProxy(button);
        grid->addWidget(label, row, 0);
        grid->addWidget(edit, row, 1);
        grid->addWidget(button, row, 2);
        colourControls.insert(colourControls.end(), {label, edit, button});
    }
    // 3D boxes are drawn in the system's colours: their own colours do not apply then.
    auto* look3D = Control<QCheckBox>(*page, IDC_3D);
    // The list is captured by value, since colourControls is local and the rule runs again at each
    // toggle. Disabled colours keep their values in m_values.
    const auto apply3DRule = [colourControls](bool on) {
        for (QWidget* control : colourControls)
            control->setEnabled(!on);
    };
    // toggled does not fire for the state the box already has, so the rule is applied once by
    // hand.
    apply3DRule(look3D->isChecked());
    connect(look3D, &QCheckBox::toggled, page, apply3DRule);
    return page;
}

QWidget* CDiaBlockDiagramSettings::MakeReferencePage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    AddChecks(*page, *grid, m_values,
              {{IDC_REF_HIGHER, kStringHigher, &Values::refDrawToHigher},
               {IDC_REF_SAME, kStringSame, &Values::refDrawToSame},
               {IDC_REF_LOWER, kStringLower, &Values::refDrawToLower},
               {IDC_3D, kString3D, &Values::ref3DLook}});
    auto* style = new QGroupBox(Text(kStringStyle), page);
    auto* styleLayout = new QGridLayout(style);
    static constexpr const char* kStyleIcons[] = {"reference-style-curved", "reference-style-straight"};
    const unsigned captions[] = {kStringCurved, kStringStraight};
    for (int index = 0; index < 2; ++index) {
        // The index doubles as the stored reference style, 0 for curved and 1 for straight, and as
        // the offset of the ids: the radios get 760 and 761, the icons 771 and 772.
        auto* radio = DialogBuilder::Make<QRadioButton>(*style, IDC_REF_STRAIGHT + index);
        radio->setText(Text(captions[index]));
        radio->setChecked(m_values.refDrawStraight == index);
        auto* icon = DialogBuilder::Make<QLabel>(*style, IDC_REF_CURVED_ICON + index);
        icon->setPixmap(QPixmap::fromImage(RenderPicture(kStyleIcons[index], QSize(32, 32))));
        // A change of style toggles both radios; only the one switched on stores its index, so the
        // order of the two signals does not matter.
        connect(radio, &QRadioButton::toggled, page, [this, index](bool on) {
            if (on)
                m_values.refDrawStraight = index;
        });
        styleLayout->addWidget(icon, index, 0);
        styleLayout->addWidget(radio, index, 1);
    }
    styleLayout->setColumnStretch(1, 1);
    grid->addWidget(style, grid->rowCount(), 0, 1, 3);
    return page;
}

QWidget* CDiaBlockDiagramSettings::MakeEditPage()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    // The key field options need a model whose function keys can carry labels: a graphic display
    // without touch keys, or key fields.
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // A key adapter is required in either case. A graphic display with touch keys thus qualifies
    // only when there is a key field adapter as well.
    const bool keyFieldOptions =
        DKey::GetKeyAdapter() &&
        ((display && display->GetDisplayKind() == TDisplay::kGraphicDisplay && !TGrTouchKeyRules::Current()) ||
         DKeyField::GetKeyFieldAdapter());
    // Cleared before the boxes are made, so they come up unchecked; after OK the cleared switches
    // go into the diagram's values as well.
    if (!keyFieldOptions)
        m_values.editInsertKeyField = m_values.editDelKeyField = false;
    AddChecks(*page, *grid, m_values,
              {{IDC_INSERT_KEY_FIELD, kStringInsertKeyField, &Values::editInsertKeyField},
               {IDC_DELETE_KEY_FIELD, kStringDeleteKeyField, &Values::editDelKeyField},
               {IDC_DELETE_REFERENCES, kStringDeleteReferences, &Values::editDelRef},
               {IDC_OPEN_NEW_BLOCK, kStringOpenNewBlock, &Values::openNewBlock}});
    for (int id : {IDC_INSERT_KEY_FIELD, IDC_DELETE_KEY_FIELD})
        Control<QCheckBox>(*page, id)->setEnabled(keyFieldOptions);
    return page;
}
