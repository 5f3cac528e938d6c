/*
 * Edits one text strip on a working copy and previews its font, colours and horizontal alignment
 * in the edit itself. The constructor picks the strip container and loads the copy, and OnPostInit
 * carries it into the controls. Font and colours then live in members that ApplyFont and PaintEdit
 * turn into the preview, while text and alignments stay in the controls. StoreData gathers both
 * into the copy, hands it to the container and tells the document's views.
 */
#include "dialogs/items/CDiaTextStrip.h"

#include "model/DJkey.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"
#include "uikit/CFontColorDialog.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"
#include "uikit/UpdateHints.h"

#include <QColorDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <algorithm>
#include <array>
#include <iterator>

namespace {

// The stored "Adjust" and "VertAdjust" values of the radios, in radio order.
constexpr std::array<std::uint32_t, 3> kAdjustOfRadio = {2, 3, 1};      // Left, Centered, Right
constexpr std::array<std::uint32_t, 3> kVertAdjustOfRadio = {1, 2, 3};  // Top, Center, Bottom
constexpr Qt::Alignment kEditAlignment[3] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight};
constexpr int kBold = 700;

// Turns a stored value into a radio index: the stored adjustment 3 stands second in kAdjustOfRadio
// and gives 1, Centered. A value that is not in the table gives 0, so one radio can be checked
// whatever was stored.
int RadioOf(const std::array<std::uint32_t, 3>& table, std::uint32_t value)
{
    const auto found = std::find(table.begin(), table.end(), value);
    return found == table.end() ? 0 : int(std::distance(table.begin(), found));
}

// Red sits in the lowest byte and blue in the third: 0x00FF8000 gives red 0, green 128 and blue
// 255. The top byte is ignored.
QColor ToColor(std::uint32_t rgb)
{
    return QColor(int(rgb & 0xFF), int((rgb >> 8) & 0xFF), int((rgb >> 16) & 0xFF));
}

// The inverse of ToColor for the three channels; the alpha of the colour is dropped.
std::uint32_t ToRgb(const QColor& colour)
{
    return std::uint32_t(colour.red()) | std::uint32_t(colour.green()) << 8 | std::uint32_t(colour.blue()) << 16;
}

// The keyboard's strips come first, then the project's, then an empty container. That one is
// static because the dialog keeps the returned reference as a member for its whole life.
DTextStripContainer& StripsOf(DJkey* keyboard)
{
    if (keyboard)
        return keyboard->GetTextStrips();
    static DTextStripContainer none;
    DTextStripContainer* project = GetTextStripContainer();
    return project ? *project : none;
}

} // namespace

void CTextStripEdit::SetAlignment(int alignment)
{
    // The clamp keeps the index inside kEditAlignment, which has three entries.
    m_alignment = std::clamp(alignment, 0, 2);
    setAlignment(kEditAlignment[m_alignment] | Qt::AlignVCenter);
    raise();
    update();
}

CDiaTextStrip::CDiaTextStrip(std::uint32_t number, DJkey* keyboard, const TerminalPainter* painter, QWidget* parent)
    : CDiaGeneral(parent), m_strips(StripsOf(keyboard)), m_painter(painter), m_strip(number), m_number(number)
{
    // A number with no stored strip keeps the fresh m_strip built for it, so the same dialog
    // serves new and existing strips.
    if (const DTextStrip* stored = m_strips.FindStrip(number))
        m_strip.CopyFrom(*stored);
    m_strip.m_textLogFont.GetLogFont(m_font, &m_pointSize);
    m_textColor = m_strip.m_colorText.GetRgb();
    m_backColor = m_strip.m_colorBg.GetRgb();
    BuildControls();
}

void CDiaTextStrip::BuildControls()
{
    setWindowTitle(QStringLiteral("Text strip"));
    DialogBuilder builder(*this);
    builder.Group("&Text", 868);
    m_edit = DialogBuilder::Make<CTextStripEdit>(*this, kIdText);
    builder.Place(m_edit);
    builder.EndGroup();
    builder.Group("&Horizontal alignment", 867);
    const char* horizontal[3] = {"&Left", "&Centered", "&Right"};
    // The control ids of a group run on from its first one, so the radio index is also the offset
    // from kIdLeft, and below from kIdTop.
    for (int i = 0; i < 3; ++i)
        m_horizontal[i] = builder.Radio(kIdLeft + i, horizontal[i]);
    builder.EndGroup();
    builder.Group("&Vertical alignment", 869);
    const char* vertical[3] = {"&Top", "&Center", "&Bottom"};
    for (int i = 0; i < 3; ++i)
        m_vertical[i] = builder.Radio(kIdTop + i, vertical[i]);
    builder.EndGroup();
    QPushButton* font = builder.Button(kIdFont, "&Font");
    QPushButton* background = builder.Button(kIdBackground, "&Background");
    builder.OkCancel();

    // A horizontal choice shows in the edit at once. The vertical radios have no handler here;
    // StoreData reads them.
    for (int i = 0; i < 3; ++i)
        connect(m_horizontal[i], &QRadioButton::clicked, this, [this, i] {
            m_edit->SetAlignment(i);
            ApplyFont();
        });
    connect(font, &QPushButton::clicked, this, [this] { ChooseFont(); });
    connect(background, &QPushButton::clicked, this, [this] { ChooseBackground(); });
}

void CDiaTextStrip::OnPostInit()
{
    // A strip is printed on paper with a desktop font, never sent to the terminal: its text stays
    // in the program's own character set, as the terminal picture draws it.
    m_edit->setText(ToQt(m_strip.m_text.GetString()));
    const int horizontal = RadioOf(kAdjustOfRadio, m_strip.m_adjust.GetValue());
    m_horizontal[horizontal]->setChecked(true);
    m_vertical[RadioOf(kVertAdjustOfRadio, m_strip.m_vertAdjust.GetValue())]->setChecked(true);
    m_edit->SetAlignment(horizontal);
    // LogFont takes a negative height for a character height in pixels, at 72 points to the inch:
    // 12 points at 96 pixels per inch give -(12 * 96) / 72 = -16. The division is between
    // integers, so 10 points give -13.
    m_font.height = -(m_pointSize * m_edit->logicalDpiY()) / 72;
    ApplyFont();
    PaintEdit();
    SizeEditToStrip();
}

// Fractions of a pixel are cut off: 50 mm at 96 pixels per inch is 50 * 96 / 25.1 = 191.2, so 191.
QSize CDiaTextStrip::EditSize(double widthMm, double heightMm, int dpiX, int dpiY)
{
    return QSize(int(widthMm * dpiX / kMillimetresPerInch), int(heightMm * dpiY / kMillimetresPerInch));
}

// The edit takes the strip's size on paper; a strip without a rectangle keeps the edit's own.
void CDiaTextStrip::SizeEditToStrip()
{
    const TermObject* item = m_painter ? m_painter->FindStripItem(m_number) : nullptr;
    if (!item)
        return;
    const TermRect& mm = item->stripRect;
    // A left or top edge at exactly 0 counts as no rectangle, just like an empty or inverted one.
    if (mm.left == 0 || mm.left >= mm.right || mm.top == 0 || mm.top >= mm.bottom)
        return;
    m_edit->setFixedSize(
        EditSize(mm.right - mm.left, mm.bottom - mm.top, m_edit->logicalDpiX(), m_edit->logicalDpiY()));
}

void CDiaTextStrip::ApplyFont()
{
    QFont font(ToQt(m_font.faceName));
    // QFont accepts only point sizes above 0; with none known, the font keeps its default size.
    if (m_pointSize > 0)
        font.setPointSize(m_pointSize);
    font.setBold(m_font.weight >= kBold);
    font.setItalic(m_font.italic != 0);
    font.setUnderline(m_font.underline != 0);
    font.setStrikeOut(m_font.strikeOut != 0);
    m_edit->setFont(font);
}

void CDiaTextStrip::PaintEdit()
{
    QPalette palette = m_edit->palette();
    palette.setColor(QPalette::Base, ToColor(m_backColor));
    palette.setColor(QPalette::Text, ToColor(m_textColor));
    m_edit->setPalette(palette);
    m_edit->update();
}

void CDiaTextStrip::SetBackgroundColor(std::uint32_t colour)
{
    m_backColor = colour;
    PaintEdit();
    SetModified(true);
}

void CDiaTextStrip::ChooseFont()
{
    CFontColorDialog dialog(m_edit->font(), ToColor(m_textColor), this);
    // Cancelling returns before a member changes, so the preview and the later StoreData keep the
    // former font and colour.
    if (dialog.exec() != QDialog::Accepted)
        return;
    const QFont chosen = dialog.GetFont();
    m_textColor = ToRgb(dialog.GetColor());
    m_font.faceName = FromQt(chosen.family()).substr(0, LogFont::kMaxFaceName);
    m_font.weight = chosen.bold() ? kBold : 400;
    m_font.italic = chosen.italic() ? 1 : 0;
    m_font.underline = chosen.underline() ? 1 : 0;
    m_font.strikeOut = chosen.strikeOut() ? 1 : 0;
    // QFont::pointSize gives -1 for a font sized in pixels; the former point size then stays.
    m_pointSize = chosen.pointSize() > 0 ? chosen.pointSize() : m_pointSize;
    // The height depends on m_pointSize and must be worked out again after it, or the stored font
    // would keep the old height.
    m_font.height = -(m_pointSize * m_edit->logicalDpiY()) / 72;
    ApplyFont();
    PaintEdit();
    SetModified(true);
}

void CDiaTextStrip::ChooseBackground()
{
    const QColor chosen = QColorDialog::getColor(ToColor(m_backColor), this);
    // QColorDialog::getColor returns an invalid colour when the user cancels, and the background
    // then stays.
    if (chosen.isValid())
        SetBackgroundColor(ToRgb(chosen));
}

void CDiaTextStrip::DoDataExchange(DataExchange& dx)
{
    dx.StorableLetters(m_edit);
}

void CDiaTextStrip::StoreData()
{
    m_strip.m_textLogFont.SetLogFont(m_font, m_pointSize);
    m_strip.m_colorText.SetRgb(m_textColor);
    m_strip.m_colorBg.SetRgb(m_backColor);
    m_strip.m_text.SetText(FromQt(m_edit->text()));
    // Index 0, Left or Top, holds when no radio of a group is checked.
    int horizontal = 0;
    int vertical = 0;
    for (int i = 0; i < 3; ++i) {
        horizontal = m_horizontal[i]->isChecked() ? i : horizontal;
        vertical = m_vertical[i]->isChecked() ? i : vertical;
    }
    m_strip.m_adjust.SetValue(kAdjustOfRadio[std::size_t(horizontal)]);
    m_strip.m_vertAdjust.SetValue(kVertAdjustOfRadio[std::size_t(vertical)]);
    // The strip must be complete before this call, and the views are told only afterwards, so that
    // they find the new strip in the container.
    m_strips.SetStrip(m_number, m_strip);
    Host().UpdateActiveDocumentViews(nullptr, kHintTextStripStored, nullptr);
}

bool RunTextStripDialog(std::uint32_t number, DJkey* keyboard, QWidget* parent)
{
    CDiaTextStrip dialog(number, keyboard, ItemsPicture(keyboard), parent);
    return dialog.exec() == QDialog::Accepted;
}
