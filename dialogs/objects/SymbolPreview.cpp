/*
 * Draws a small picture of a symbol into a label. The entry points for edits and combos turn the
 * control's text into an ANSI name and hand it to DrawSymbolPreview, which paints a framed box and
 * asks RenderSymbolPreview for the picture. That function finds the bitmap in the library or among
 * the built-in resources, and RenderDibPreview scales it down to an indexed image. A failure on
 * the way gives a null image, and the box then stays white.
 */
#include "dialogs/objects/SymbolPreview.h"

#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectAccessors.h"
#include "model/SymbolBitmaps.h"
#include "platform/DibLayout.h"
#include "platform/TextConversion.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"
#include "uikit/ControlBinding.h"
#include "uikit/DialogBuilder.h"
#include "uikit/QtText.h"

#include <QAbstractItemView>
#include <QFrame>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace {

// The colour index that transparent pixels show.
constexpr int kTransparentShown = 15;

// The colour index of a pixel of a bitmap of 1, 4 or 8 bits; y counts from the top line.
int PixelAt(const std::uint8_t* bits, const DibLayout& layout, std::uint32_t x, std::uint32_t y)
{
    // Lines are stored from the bottom up: in a bitmap 10 lines high, y = 0 reads stored row 9.
    const std::uint8_t* row = bits + std::size_t(layout.height - 1 - y) * layout.stride;
    switch (layout.bitCount) {
    case 8:
        return row[x];
    case 4:
        // The left pixel of a pair is in the high half of the byte: 0x3A gives 3 for even x and 10
        // for odd x.
        return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0x0f;
    default:
        // The leftmost pixel is the highest bit: x = 10 reads byte 1 shifted right by 5.
        return (row[x / 8] >> (7 - x % 8)) & 1;
    }
}

bool IsTwoColourDisplay()
{
    const Terminal* terminal = GetCurrentTerminal();
    const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
    // Without a terminal or display the answer is false, and the mask colour stays in use.
    return display && display->GetColorCount() <= 2;
}

} // namespace

QImage RenderDibPreview(std::span<const std::uint8_t> dib, int maskColor, QSize clientSize)
{
    const auto layout = ReadDibLayout(dib);
    // Deeper bitmaps hold colours instead of table indexes, which PixelAt cannot read.
    if (!layout || layout->bitCount > 8 || layout->width == 0 || layout->height == 0)
        return {};
    // Room inside the one-pixel frame; a box without any would never let the factor settle.
    const int roomX = clientSize.width() - 2;
    const int roomY = clientSize.height() - 2;
    if (roomX <= 0 || roomY <= 0)
        return {};
    const int width = int(layout->width);
    const int height = int(layout->height);
    // One whole factor for both directions roughly keeps the proportions, and a bitmap is never
    // enlarged. In a box of 96 by 96 the room is 94: a bitmap of 200 by 32 gets factor 3, as 200 /
    // 2 = 100 is too wide, and is shown as 66 by 10.
    int factor = 1;
    while (width / factor > roomX)
        ++factor;
    while (height / factor > roomY)
        ++factor;
    const int shownWidth = width / factor;
    const int shownHeight = height / factor;
    // A very thin bitmap can vanish: 2 by 500 in a room of 94 needs factor 6, and 2 / 6 is 0.
    if (shownWidth == 0 || shownHeight == 0)
        return {};

    // Every index the depth can hold has an entry: those beyond the bitmap's table show black.
    QList<QRgb> colours(1 << layout->bitCount, qRgb(0, 0, 0));
    const std::uint8_t* table = dib.data() + layout->headerSize;
    // Both limits are needed: the bitmap's table may be shorter than the depth allows, or claim
    // more entries than the list has.
    for (std::uint32_t i = 0; i < layout->colorCount && i < std::uint32_t(colours.size()); ++i) {
        const std::uint8_t* entry = table + std::size_t(i) * layout->entrySize;
        // The table stores blue, green, red, while qRgb takes red first.
        colours[int(i)] = qRgb(entry[2], entry[1], entry[0]);
    }
    QImage image(shownWidth, shownHeight, QImage::Format_Indexed8);
    image.setColorTable(colours);
    // The replacement index 15 needs a table of at least 16 colours, so a 1-bit bitmap is drawn
    // without transparency.
    const bool transparent = maskColor >= 0 && kTransparentShown < colours.size();
    const std::uint8_t* bits = dib.data() + layout->bitsOffset;
    for (int y = 0; y < shownHeight; ++y) {
        uchar* line = image.scanLine(y);
        const auto sourceY = std::uint32_t(std::int64_t(y) * height / shownHeight);
        for (int x = 0; x < shownWidth; ++x) {
            const auto sourceX = std::uint32_t(std::int64_t(x) * width / shownWidth);
            const int index = PixelAt(bits, *layout, sourceX, sourceY);
            line[x] = uchar(transparent && index == maskColor ? kTransparentShown : index);
        }
    }
    return image;
}

QImage RenderSymbolPreview(const std::string& name, QSize clientSize)
{
    if (name.empty())
        return {};
    // The name arrives as ANSI, but both lookups below take the OEM form.
    const std::string oemName = AnsiToOem(name);
    // A library symbol wins over a built-in symbol of the same name.
    if (const DSymbolContainer* library = GetSymbolContainer())
        if (const DSymbol* symbol = library->FindByName(oemName))
            return RenderDibPreview(symbol->GetBitmap(), symbol->GetMaskColor(), clientSize);
    ResourceBitmap* builtIn = ResourceBitmap::Find(oemName);
    if (!builtIn || !builtIn->Load())
        return {};
    // A mask of -1 turns transparency off on a two-colour display.
    QImage image = RenderDibPreview(builtIn->GetDib(), IsTwoColourDisplay() ? -1 : builtIn->GetMaskColor(), clientSize);
    // Ends the use begun by Load. The image has its own pixels and colour table, so it remains
    // valid after this.
    builtIn->Release();
    return image;
}

void DrawSymbolPreview(const std::string& name, QLabel* frame)
{
    if (!frame)
        return;
    const QSize size = frame->contentsRect().size();
    // A frame without any area cannot hold a box, so an earlier picture is removed.
    if (size.isEmpty()) {
        frame->setPixmap(QPixmap());
        return;
    }
    QImage box(size, QImage::Format_RGB32);
    box.fill(Qt::black);
    {
        // The painter lives in its own block so that it has finished with the image before the
        // pixmap is made from it.
        QPainter painter(&box);
        // Filling one pixel inside the black image leaves the border; the picture is then placed
        // at the same corner, not centred.
        painter.fillRect(1, 1, size.width() - 2, size.height() - 2, Qt::white);
        const QImage picture = RenderSymbolPreview(name, size);
        if (!picture.isNull())
            painter.drawImage(1, 1, picture);
    }
    frame->setPixmap(QPixmap::fromImage(box));
}

namespace {

// A control's text as the program's ANSI name.
std::string AnsiName(const QWidget* control, const QString& text)
{
    const std::string name = FromQt(text);
    // Text from a control not marked as ANSI is taken as OEM and converted.
    return IsAnsiTextControl(control) ? name : OemToAnsi(name);
}

} // namespace

void DrawSymbolPreviewFromEdit(const QLineEdit* edit, QLabel* frame)
{
    if (edit)
        DrawSymbolPreview(AnsiName(edit, edit->text()), frame);
}

void DrawSymbolPreviewFromComboSel(const QComboBox* combo, QLabel* frame)
{
    // Without a selection the frame keeps what it shows, unlike an empty name, which draws an
    // empty box.
    if (combo && combo->currentIndex() >= 0)
        DrawSymbolPreview(AnsiName(combo, combo->itemText(combo->currentIndex())), frame);
}

void DrawSymbolPreviewFromCombo(const QComboBox* combo, QLabel* frame)
{
    if (!combo)
        return;
    // While the list is open the current item counts, or the first one if there is none (-1
    // becomes 0). When it is closed the combo's own text counts, which in an editable combo may
    // match no item.
    if (combo->view() && combo->view()->isVisible())
        DrawSymbolPreview(AnsiName(combo, combo->itemText(std::max(combo->currentIndex(), 0))), frame);
    else
        DrawSymbolPreview(AnsiName(combo, combo->currentText()), frame);
}

QLabel* MakeSymbolPreviewFrame(QWidget& parent)
{
    constexpr int kIdPreview = 514;
    constexpr int kSide = 96;
    auto* frame = new QLabel(&parent);
    SetControlId(frame, kIdPreview);
    frame->setFrameStyle(QFrame::Box | QFrame::Plain);
    // The fixed size keeps the label from growing or shrinking with its pixmap, whose size is in
    // turn taken from the label.
    frame->setFixedSize(kSide, kSide);
    frame->setAlignment(Qt::AlignCenter);
    return frame;
}
