#include "terminalpicture/PainterModels.h"

#include "raster/bitmap/DibToolkit.h"
#include "terminalpicture/TerminalPainter.h"

#include <span>

// The models' pictures are our own: a plain housing drawn at the model's picture resolution around
// the display the model was laid out for, with its keys, LEDs and strips at their rectangles. The
// item rectangles that no drawing of the housing fixes are our own layout: strips and LEDs in rows
// above and below the display, a row of keys below it and, on the larger panels, a column of keys on
// each side.

namespace {

// Items first..first + count - 1 in a row: the i-th at left + i * step.
struct ItemRow
{
    int first;
    int count;
    double left;
    double top;
    double width;
    double height;
    double step;
    // A column instead of a row: the i-th at top + i * step.
    bool column = false;
};

// One row of labels on the strip sheet, in millimetres.
struct SheetRow
{
    int first;
    int count;
    double left;
    double step;
    double width;
    double top;
    double bottom;
};

struct Layout
{
    std::span<const ItemRow> keys;
    std::span<const ItemRow> leds;
    std::span<const ItemRow> strips;
    // Strips from this id on belong to key id + keyOffset; 0: no strip has a key.
    int firstStripWithKey;
    int keyOffset;
    std::span<const SheetRow> sheet;
    std::span<const TermRect> outlines;
    // Items added per column (key n, key n + 8, LED n ...), as the keyboard's housing orders them.
    bool byColumn = false;
};

// TARVIK10 and TARVIK12.
constexpr ItemRow kT10Keys[] = {{1, 1, 10, 26, 25, 19, 0}, {2, 1, 48, 26, 25, 19, 0}, {3, 1, 87, 26, 24, 19, 0}};
constexpr Layout kT10{kT10Keys, {}, {}, 0, 0, {}, {}};

constexpr ItemRow kJ100Keys[] = {{1, 4, 6, 36, 18, 20, 30}};
constexpr Layout kJ100{kJ100Keys, {}, {}, 0, 0, {}, {}};

// J50 and TARVIK5.
constexpr ItemRow kJ50Keys[] = {{1, 4, -15, 36, 20, 40, 35}};
constexpr Layout kJ50{kJ50Keys, {}, {}, 0, 0, {}, {}};

// J200 and TARVIK20: one row of keys below the display, its LEDs and strips above the keys.
constexpr ItemRow kJ200Keys[] = {{1, 5, -30, 69, 18, 19, 40}};
constexpr ItemRow kJ200Leds[] = {{1, 5, -26, 57, 8, 8, 40}};
constexpr ItemRow kJ200Strips[] = {{1, 5, -36, 41, 29, 12, 40}};
constexpr SheetRow kJ200Sheet[] = {{1, 5, 7.75, 25, 18, 8.4, 16.4}};
constexpr SheetRow kT20Sheet[] = {{1, 5, 7.75, 26.5, 17.5, 8.25, 16.25}};
constexpr TermRect kJ200Outlines[] = {{6.5, 7.5, 145.5, 17}};
constexpr Layout kJ200{kJ200Keys, kJ200Leds, kJ200Strips, 1, 0, kJ200Sheet, kJ200Outlines};
constexpr Layout kT20{kJ200Keys, kJ200Leds, kJ200Strips, 1, 0, kT20Sheet, kJ200Outlines};

// J300 and TARVIK30 (display 240 x 64): LEDs 1..8 and strips 1..8 above the display; strips, LEDs
// and keys 1..8 below it.
constexpr ItemRow kJ300Keys[] = {{1, 8, -46, 113, 34, 26, 40}};
constexpr ItemRow kJ300Leds[] = {{1, 8, -36, -46, 13, 8, 40}, {9, 8, -35, 102, 12, 8, 40}};
constexpr ItemRow kJ300Strips[] = {{1, 8, -45, -31, 32, 13, 40}, {9, 8, -45, 83, 32, 13, 40}};
constexpr SheetRow kT30Sheet[] = {{1, 8, 7.75, 22.5, 17.5, 8.25, 16.25}, {9, 8, 7.75, 22.5, 17.5, 18.25, 26.25}};
constexpr TermRect kT30Outlines[] = {{6.5, 7.5, 198.5, 17}, {6.5, 17.5, 198.5, 27}};
constexpr SheetRow kJ300Sheet[] = {{1, 8, 7, 21.1, 19.7, 8, 15.2}, {9, 8, 7, 21.1, 19.7, 18, 27.6}};
constexpr TermRect kJ300Outlines[] = {{6.5, 7.5, 196.5, 15.7}, {6.5, 17.5, 196.5, 28.1}};
constexpr Layout kT30{kJ300Keys, kJ300Leds, kJ300Strips, 9, -8, kT30Sheet, kT30Outlines};
constexpr Layout kJ300{kJ300Keys, kJ300Leds, kJ300Strips, 9, -8, kJ300Sheet, kJ300Outlines};

// J600 and TARVIK60 (display 240 x 128): as J300, and four keys in a column on each side.
constexpr ItemRow kJ600Leds[] = {{1, 8, -36, -46, 13, 8, 40}, {9, 8, -35, 166, 12, 8, 40}};
constexpr ItemRow kJ600Strips[] = {{1, 8, -45, -31, 32, 13, 40}, {9, 8, -45, 147, 32, 13, 40}};
// J600: the row holds keys 9..16 under strips 9..16, the columns keys 1..4 and 5..8.
constexpr ItemRow kJ600Keys[] = {
    {1, 4, -50, 4, 38, 26, 32, true}, {5, 4, 252, 4, 38, 26, 32, true}, {9, 8, -46, 177, 34, 26, 40}};
// TARVIK60: the row holds keys 1..8, the columns keys 9..12 and 13..16.
constexpr ItemRow kT60Keys[] = {
    {1, 8, -46, 177, 34, 26, 40}, {9, 4, -50, 4, 38, 26, 32, true}, {13, 4, 252, 4, 38, 26, 32, true}};
constexpr SheetRow kJ600Sheet[] = {{1, 8, 7, 20.4, 16.2, 8, 14.7}, {9, 8, 7, 20.4, 16.2, 18, 28.6}};
constexpr TermRect kJ600Outlines[] = {{6.5, 7.5, 196.5, 15.7}, {6.5, 17.5, 196.5, 29.6}};
constexpr SheetRow kT60Sheet[] = {{1, 8, 9.25, 20.43, 15.5, 8.5, 16.5}, {9, 8, 9.25, 20.43, 15.5, 20.5, 28.5}};
constexpr TermRect kT60Outlines[] = {{6.5, 7.5, 195.5, 17.5}, {6.5, 19.5, 195.5, 29.5}};
constexpr Layout kJ600{kJ600Keys, kJ600Leds, kJ600Strips, 9, 0, kJ600Sheet, kJ600Outlines};
constexpr Layout kT60{kT60Keys, kJ600Leds, kJ600Strips, 9, -8, kT60Sheet, kT60Outlines};

// The 320 x 240 panels: rows at a step of 48 above and below the display, columns of 40-pixel keys.
constexpr ItemRow kQvgaColumnKeys[] = {{1, 4, -60, 10, 48, 40, 58, true}, {5, 4, 332, 10, 48, 40, 58, true}};
// TARVIK70: keys 1..8 in the columns, 9..16 in the row under strips 9..16.
constexpr ItemRow kT70Keys[] = {
    {1, 4, -60, 10, 48, 40, 58, true}, {5, 4, 332, 10, 48, 40, 58, true}, {9, 8, -46, 289, 42, 26, 48}};
constexpr ItemRow kT70Leds[] = {{1, 8, -36, -46, 13, 8, 48}, {9, 8, -35, 278, 12, 8, 48}};
constexpr ItemRow kT70Strips[] = {{1, 8, -45, -31, 40, 13, 48}, {9, 8, -45, 259, 40, 13, 48}};
constexpr SheetRow kT70Sheet[] = {{1, 8, 11.2, 20, 15, 1.25, 9.25}, {9, 8, 11.2, 20, 15, 12.25, 20.25}};
constexpr TermRect kT70Outlines[] = {{8.2, 0.5, 195.2, 10}, {8.2, 11.5, 195.2, 21}};
constexpr Layout kT70{kT70Keys, kT70Leds, kT70Strips, 9, 0, kT70Sheet, kT70Outlines};
// J700: six strips above the display, strips 7..14 below it over keys 9..16.
constexpr ItemRow kJ700Keys[] = {
    {1, 4, -60, 10, 48, 40, 58, true}, {5, 4, 332, 10, 48, 40, 58, true}, {9, 8, -46, 289, 42, 26, 48}};
constexpr ItemRow kJ700Leds[] = {{1, 6, 61, -46, 13, 8, 48}, {7, 8, -35, 278, 12, 8, 48}};
constexpr ItemRow kJ700Strips[] = {{1, 6, 51, -31, 40, 13, 48}, {7, 8, -45, 259, 40, 13, 48}};
constexpr SheetRow kJ700Sheet[] = {{1, 6, 30.2, 20, 16.9, 1, 8.5}, {7, 8, 10.2, 20, 16.9, 12.2, 24.2}};
constexpr TermRect kJ700Outlines[] = {{28.2, 0.5, 195.2, 9}, {8.2, 11.7, 195.2, 24.7}};
constexpr Layout kJ700{kJ700Keys, kJ700Leds, kJ700Strips, 7, 2, kJ700Sheet, kJ700Outlines};
// J710 and TARVIK71: one row of strips, LEDs and keys below the display.
constexpr ItemRow kJ710Keys[] = {{1, 8, -46, 289, 42, 26, 48}};
constexpr ItemRow kJ710Leds[] = {{1, 8, -35, 278, 12, 8, 48}};
constexpr ItemRow kJ710Strips[] = {{1, 8, -45, 259, 40, 13, 48}};
constexpr SheetRow kJ710Sheet[] = {{1, 8, 10, 20, 17, 1, 8}};
constexpr TermRect kJ710Outlines[] = {{9, 0, 195, 9}};
constexpr Layout kJ710{kJ710Keys, kJ710Leds, kJ710Strips, 1, 0, kJ710Sheet, kJ710Outlines};

// J900 and TARVIK90 (display 640 x 480): keys 1..6 left and 7..12 right of the display, LEDs and
// strips 1..10 above it, strips 11..20, their LEDs and keys 13..22 below it.
constexpr ItemRow kJ900Keys[] = {
    {1, 6, -79, 17, 72, 64, 80, true}, {7, 6, 645, 17, 71, 64, 80, true}, {13, 10, 4, 571, 55, 49, 64}};
constexpr ItemRow kJ900Leds[] = {{1, 10, 23, -79, 18, 16, 64}, {11, 10, 23, 548, 18, 16, 64}};
constexpr ItemRow kJ900Strips[] = {{1, 10, 4, -56, 55, 27, 64}, {11, 10, 4, 500, 55, 27, 64}};
constexpr SheetRow kJ900Sheet[] = {{1, 10, 21.5, 21, 19, 1, 9.5}, {11, 10, 21.5, 21, 19, 11.75, 23.75}};
constexpr TermRect kJ900Outlines[] = {{10, 0.5, 230, 10}, {10, 11.5, 230, 24}};
constexpr SheetRow kT90Sheet[] = {{1, 10, 23, 21, 16, 1.25, 9.25}, {11, 10, 23, 21, 16, 12.25, 20.25}};
constexpr TermRect kT90Outlines[] = {{10, 0.5, 230, 10}, {10, 11.5, 230, 21}};
constexpr Layout kJ900{kJ900Keys, kJ900Leds, kJ900Strips, 11, 2, kJ900Sheet, kJ900Outlines};
constexpr Layout kT90{kJ900Keys, kJ900Leds, kJ900Strips, 11, 2, kT90Sheet, kT90Outlines};

// The 16-key expansion keyboard: two rows of eight, each key under its LED and strip.
constexpr ItemRow kJkeyKeys[] = {{1, 8, 31, 87, 50, 45, 55.4}, {9, 8, 31, 193, 50, 45, 55.4}};
constexpr ItemRow kJkeyLeds[] = {{1, 8, 49, 70, 15, 15, 55.4}, {9, 8, 49, 176, 15, 15, 55.4}};
constexpr ItemRow kJkeyStrips[] = {{1, 8, 31, 36, 50.5, 30, 55.4}, {9, 8, 31, 142, 50.5, 30, 55.4}};
constexpr SheetRow kJkeySheet[] = {{1, 8, 9, 22, 19, 9.25, 21.25}, {9, 8, 9, 22, 19, 29.25, 41.25}};
constexpr TermRect kJkeyOutlines[] = {{7, 8.75, 200, 21.75}, {7, 28.75, 200, 41.75}};
constexpr Layout kJkey{kJkeyKeys, kJkeyLeds, kJkeyStrips, 1, 0, kJkeySheet, kJkeyOutlines, true};

constexpr Layout kNoItems{};

// One painter: its cache name, picture, margins and layout. turned: the strip sheet is printed turned
// on portrait pages with the turning renderer. The picture is drawn around a display of
// displayWidth x displayHeight pixels, which leaves the keys below it room within the bottom margin
// (the small panels' keys reach further below their display than the margin alone); the keyboard
// has no display, only that area.
struct PainterModel
{
    const char* name;
    int slot;  // 0, 1, 2: 1, 2 or 4 bitmap pixels per picture pixel
    double left;
    double top;
    double right;
    double bottom;
    const Layout* layout;
    bool turned;
    int displayWidth;
    int displayHeight;
    bool hasDisplay = true;
};

constexpr PainterModel kModels[] = {
    {"TARVIK10", 2, 43, 26, 43, 25, &kT10, false, 120, 24},
    {"TARVIK12", 2, 43, 26, 43, 25, &kT10, false, 120, 24},
    {"TARVIK20", 2, 58, 39, 59, 63, &kT20, false, 120, 32},
    {"TARVIK30", 1, 81, 77, 65, 77, &kT30, false, 240, 64},
    {"TARVIK60", 1, 88, 94, 54, 80, &kT60, false, 240, 128},
    {"TARVIK70", 0, 124, 113, 270, 106, &kT70, false, 320, 240},
    {"TARVIK71", 0, 125, 115, 91, 130, &kJ710, false, 320, 240},
    {"TARVIK90", 0, 138, 155, 80, 160, &kT90, true, 640, 480},
    {"TARVIK91", 0, 106, 118, 101, 150, &kNoItems, false, 640, 480},
    {"U5", 2, 31, 30, 25, 44, &kJ50, false, 96, 34},
    {"J50", 2, 30, 30, 25, 44, &kJ50, false, 96, 34},
    {"J100", 2, 43, 30, 45, 44, &kJ100, false, 120, 16},
    {"J200", 2, 62, 47, 56, 62, &kJ200, false, 120, 32},
    {"J300", 1, 83, 80, 75, 76, &kJ300, false, 240, 64},
    {"J600", 1, 88, 75, 62, 98, &kJ600, false, 240, 128},
    {"J610Landscape", 0, 125, 95, 95, 60, &kNoItems, false, 320, 240},
    {"J610Portrait", 0, 98, 125, 55, 95, &kNoItems, false, 240, 320},
    {"J700", 0, 128, 126, 118, 135, &kJ700, false, 320, 240},
    {"J710", 0, 125, 115, 91, 130, &kJ710, false, 320, 240},
    {"J900", 0, 145, 156, 138, 160, &kJ900, true, 640, 480},
    {"J910", 0, 106, 118, 101, 150, &kNoItems, false, 640, 480},
};

constexpr PainterModel kKeyboard{nullptr, 0, 0, 0, 0, 0, &kJkey, false, 500, 259, false};

// Colours of the generated pictures.
enum PictureColor : std::uint8_t { kHousing, kBezel, kDisplay, kKey, kKeyEdge, kLed, kStrip };
constexpr std::uint32_t kPictureColors[] = {0xB8B4B0, 0x707070, 0x203020, 0x585858, 0xE0E0E0, 0x30C030, 0xFFFFFF};

// A painter built from one row of the table.
class ModelPainter final : public TerminalPainter
{
public:
    ModelPainter(const PainterModel& model, const Terminal* terminal) : TerminalPainter(terminal), m_model(model)
    {
        if (model.turned)
            SetStripSheetOrientation(0);
        BuildLayout();
    }

    double GetLeftMargin() const override { return m_model.left; }
    double GetTopMargin() const override { return m_model.top; }
    double GetRightMargin() const override { return m_model.right; }
    double GetBottomMargin() const override { return m_model.bottom; }
    int CoversSurroundings() const override { return 1; }

    void DrawTextStrip(PainterSurface& surface, const DeviceRect& rect, const TermObject& strip, double scale,
                       bool printing, bool upright) override
    {
        if (m_model.turned)
            DrawTurnedTextStrip(surface, rect, strip, scale, printing, upright);
        else
            TerminalPainter::DrawTextStrip(surface, rect, strip, scale, printing, upright);
    }

protected:
    void BuildLayout() override;
    void LoadPicture() override;

private:
    // Items of rows in list order: row by row, or column by column across rows of the same count.
    template <class Add>
    static void AddRows(std::span<const ItemRow> rows, bool byColumn, Add add);
    void DrawItems(std::span<std::uint8_t> dib, const ItemList& items, PictureColor color, bool edged) const;

    const PainterModel& m_model;
};

template <class Add>
void ModelPainter::AddRows(std::span<const ItemRow> rows, bool byColumn, Add add)
{
    auto addOne = [&](const ItemRow& row, int i) {
        const double along = row.step * i;
        TermRect rect;
        rect.Set(row.left, row.top, row.left + row.width, row.top + row.height);
        rect.Offset(row.column ? 0 : along, row.column ? along : 0);
        add(std::uint32_t(row.first + i), rect);
    };
    if (byColumn) {
        for (int i = 0; rows.size() && i < rows.front().count; ++i)
            for (const ItemRow& row : rows)
                addOne(row, i);
        return;
    }
    for (const ItemRow& row : rows)
        for (int i = 0; i < row.count; ++i)
            addOne(row, i);
}

void ModelPainter::BuildLayout()
{
    const Layout& layout = *m_model.layout;
    for (const TermRect& outline : layout.outlines)
        AddOutline(outline);
    AddRows(layout.keys, layout.byColumn, [this](std::uint32_t id, const TermRect& r) { AddKey(id, r); });
    AddRows(layout.leds, layout.byColumn, [this](std::uint32_t id, const TermRect& r) { AddLed(id, r); });
    AddRows(layout.strips, layout.byColumn, [&](std::uint32_t id, const TermRect& r) {
        const bool withKey = layout.firstStripWithKey != 0 && int(id) >= layout.firstStripWithKey;
        TermObject& strip = AddStrip(id, r, int(id), withKey ? int(id) + layout.keyOffset : -1);
        for (const SheetRow& row : layout.sheet)
            if (int(id) >= row.first && int(id) < row.first + row.count) {
                const double left = row.left + (int(id) - row.first) * row.step;
                strip.stripRect.Set(left, row.top, left + row.width, row.bottom);
            }
    });
}

void ModelPainter::DrawItems(std::span<std::uint8_t> dib, const ItemList& items, PictureColor color, bool edged) const
{
    const int s = 1 << m_model.slot;
    // Terminal pixel (x, y) lies at picture pixel (left margin + x, top margin + 1 + y).
    const double dx = m_model.left;
    const double dy = m_model.top + 1;
    for (const auto& item : items) {
        const int l = int((dx + item->rect.left) * s);
        const int t = int((dy + item->rect.top) * s);
        const int r = int((dx + item->rect.right + 1) * s);
        const int b = int((dy + item->rect.bottom + 1) * s);
        for (int y = t; y < b; ++y)
            for (int x = l; x < r; ++x) {
                const bool edge = x < l + s || y < t + s || x >= r - s || y >= b - s;
                SetDibPixel(dib, x, y, edged && edge ? kKeyEdge : color);
            }
    }
}

void ModelPainter::LoadPicture()
{
    const int s = 1 << m_model.slot;
    const int width = int(m_model.left + m_model.displayWidth + m_model.right) * s;
    const int height = int(m_model.top + 1 + m_model.displayHeight + m_model.bottom) * s;
    PackedDib dib = CreateDib(std::uint32_t(width), std::uint32_t(height), 8);
    if (dib.empty())
        return;
    for (std::size_t i = 0; i < std::size(kPictureColors); ++i) {
        const std::uint32_t c = kPictureColors[i];
        std::uint8_t* entry = dib.data() + 40 + 4 * i;
        entry[0] = std::uint8_t(c);
        entry[1] = std::uint8_t(c >> 8);
        entry[2] = std::uint8_t(c >> 16);
    }
    FillDib(dib, kHousing);
    if (m_model.hasDisplay) {
        const int l = int(m_model.left) * s;
        const int t = int(m_model.top + 1) * s;
        const int border = 4 * s;
        for (int y = t - border; y < t + m_model.displayHeight * s + border; ++y)
            for (int x = l - border; x < l + m_model.displayWidth * s + border; ++x) {
                const bool inside = x >= l && y >= t && x < l + m_model.displayWidth * s
                                    && y < t + m_model.displayHeight * s;
                SetDibPixel(dib, x, y, inside ? kDisplay : kBezel);
            }
    }
    DrawItems(dib, GetKeys(), kKey, true);
    DrawItems(dib, GetLeds(), kLed, false);
    DrawItems(dib, GetStrips(), kStrip, false);
    SetPicture(m_model.slot, std::move(dib));
}

} // namespace

std::unique_ptr<TerminalPainter> CreateTerminalPainter(std::string_view modelName, const Terminal* terminal)
{
    for (const PainterModel& model : kModels)
        if (modelName == model.name)
            return std::make_unique<ModelPainter>(model, terminal);
    return nullptr;
}

std::unique_ptr<TerminalPainter> CreateKeyboardPainter()
{
    return std::make_unique<ModelPainter>(kKeyboard, nullptr);
}
