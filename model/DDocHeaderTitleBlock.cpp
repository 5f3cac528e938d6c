#include "model/DDocHeader.h"

#include "core/PrintContext.h"
#include "core/TextFormFile.h"
#include "model/LegacySection.h"
#include "platform/TextConversion.h"
#include "raster/bitmap/PictureFile.h"

#include <QImage>

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

namespace {

// The older import text names the fields as the project file does, with "Header" for the first
// text and "PLCprogram" for the controller program; the logo has no key there.
struct LegacyKey
{
    std::string_view key;
    int field;
};

constexpr LegacyKey kLegacyKeys[] = {
    {"Header", 0},  {"Text1", 0},       {"Text2", 1},    {"Text3", 2},     {"Text4", 3},   {"Text5", 4},
    {"Text6", 5},   {"Text7", 6},       {"Text8", 7},    {"Text9", 8},     {"Text10", 9},  {"Text11", 10},
    {"Text12", 11}, {"DrawNo", 12},     {"Date", 13},    {"RevDate", 14},  {"RevNo", 15},  {"Sign", 16},
    {"PLCprogram", 17}, {"Project", 18}, {"System", 19}, {"Type", 20},     {"Page", 21},
};

enum HeaderField { kDrawNo = 12, kSign = 16, kPLCProgram = 17, kLogo = 22 };

constexpr int kGridColumns = 76;

// The title block's grid on the page: column lines and row lines in device units, and where a
// cell's text stands.
struct Grid
{
    std::int32_t x0 = 0;
    std::int32_t columnWidth = 0;
    std::int32_t y0 = 0;
    std::int32_t lineHeight = 0;
    std::int32_t textIndent = 0;  // right of the column line
    std::int32_t textDrop = 0;    // below the row line

    std::int32_t X(int column) const { return x0 + column * columnWidth; }
    std::int32_t Y(int row) const { return y0 + row * lineHeight; }
};

Grid MakeGrid(const PrintContext& context, const PrintRect& body)
{
    Grid grid;
    const std::int32_t charWidth = context.GetCharWidth();
    grid.lineHeight = context.GetLineHeight();
    grid.y0 = body.bottom;
    grid.textIndent = charWidth;
    if (context.DrawsLines()) {
        grid.columnWidth = context.GetCursor().Width() / kGridColumns;
        grid.x0 = (body.Width() - kGridColumns * grid.columnWidth) / 2;
        grid.textDrop = grid.lineHeight / 2;
    } else {
        grid.columnWidth = charWidth;
        const std::int32_t free = body.Width() - kGridColumns * grid.columnWidth;
        grid.x0 = charWidth > 0 && body.Width() / charWidth > 86 ? free - 3 : body.left + free / 2;
        grid.textDrop = grid.lineHeight;
    }
    return grid;
}

struct GridLine
{
    bool horizontal;
    int at;     // the row of a horizontal line, the column of a vertical one
    int from;
    int to;
};

constexpr GridLine kLargeLines[] = {
    {true, 0, 0, 76},  {true, 8, 0, 76},  {true, 2, 36, 76}, {true, 4, 36, 76}, {true, 6, 21, 76},
    {false, 0, 0, 8},  {false, 21, 0, 8}, {false, 36, 0, 8}, {false, 76, 0, 8}, {false, 65, 4, 8},
};

constexpr GridLine kSmallLines[] = {
    {true, 0, 0, 76}, {true, 2, 0, 76}, {false, 0, 0, 2},  {false, 24, 0, 2},
    {false, 36, 0, 2}, {false, 65, 0, 2}, {false, 76, 0, 2},
};

// "Project: " and the path, its leading folders left out as far as width needs, so that the rest,
// the file name above all, stands as large as it can.
std::u16string ProjectText(const PrintContext& context, const std::u16string& path, std::int32_t width)
{
    const std::u16string label = u"Project: ";
    std::u16string shown = label + path;
    for (std::size_t slash = path.find(u'/', 1); slash != std::u16string::npos && !context.FitsBodyText(width, shown);
         slash = path.find(u'/', slash + 1))
        shown = label + u"\u2026" + path.substr(slash);
    return shown;
}

// The logo scaled into its cell, proportions kept, from the cell's top left corner.
void DrawLogo(PrintContext& context, const std::string& path, const PrintRect& cell)
{
    std::string reason;
    const QImage picture = ReadPictureFile(path, QSize(), reason);
    if (picture.isNull() || picture.width() <= 0 || picture.height() <= 0)
        return;  // a missing or unreadable logo leaves the cell empty, without a message
    const std::int32_t inset = std::int32_t(std::lround(context.GetDevice().GetVerticalDpi() / 25.4)) + 1;
    const PrintRect inner{cell.left + inset, cell.top + inset, cell.right - inset, cell.bottom - inset};
    if (inner.Width() <= 0 || inner.Height() <= 0)
        return;
    const double scale = std::min(double(inner.Width()) / picture.width(), double(inner.Height()) / picture.height());
    const PrintRect target{inner.left, inner.top, inner.left + std::int32_t(picture.width() * scale),
                           inner.top + std::int32_t(picture.height() * scale)};
    const QImage rgb = picture.convertToFormat(QImage::Format_RGB32);
    std::vector<std::uint32_t> pixels;
    pixels.reserve(std::size_t(rgb.width()) * std::size_t(rgb.height()));
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            pixels.push_back(row[x] & 0x00FFFFFFu);
    }
    context.GetDevice().DrawImage(target, {rgb.width(), rgb.height(), pixels});
}

} // namespace

int DDocHeader::ReadLegacyText(TextFormFile& file)
{
    const int read = ReadLegacySection(file, "Header", [this](std::string_view key, const std::string& value) {
        const auto found = std::find_if(std::begin(kLegacyKeys), std::end(kLegacyKeys),
                                        [key](const LegacyKey& row) { return AnsiEqualsNoCase(key, row.key); });
        if (found != std::end(kLegacyKeys))
            m_fields[std::size_t(found->field)].SetTextNormalized(value);
    });
    return read && !file.IsEnd() ? 1 : 0;
}

void DDocHeader::DrawPageHeader(PrintContext& context, const TitleBlockTexts& texts) const
{
    if (!context.GetDC())
        return;  // nothing is drawn while the pages are counted
    // The layout may already stand on the next page; the block belongs to the page being printed.
    const PrintPosition saved = context.GetPosition();
    context.SetPosition({context.GetTargetPage(), saved.rect});

    const bool large = context.GetTargetPage() == 1 && saved.rect.top < saved.rect.bottom;
    const PrintRect& body = large ? context.GetFirstPageRect() : context.GetFollowingPageRect();
    const Grid grid = MakeGrid(context, body);

    for (const GridLine& line : large ? std::span<const GridLine>(kLargeLines) : std::span<const GridLine>(kSmallLines)) {
        if (line.horizontal)
            context.DrawTableLine(grid.X(line.from), grid.Y(line.at), grid.X(line.to), grid.Y(line.at));
        else
            context.DrawTableLine(grid.X(line.at), grid.Y(line.from), grid.X(line.at), grid.Y(line.to));
    }

    if (large && !m_fields[kLogo].GetString().empty())
        DrawLogo(context, m_fields[kLogo].GetString(), {grid.X(0), grid.Y(0), grid.X(21), grid.Y(8)});

    // A text stands whole in its cell: one wider than the cell is drawn smaller.
    const auto room = [&](int column, int endColumn) { return grid.X(endColumn) - grid.X(column) - grid.textIndent; };
    const auto text = [&](int column, int row, std::u16string_view value, int endColumn) {
        context.DrawBodyText(grid.X(column) + grid.textIndent, grid.Y(row) + grid.textDrop, room(column, endColumn),
                             value);
    };
    const auto field = [this](int index) { return OemToUtf16(m_fields[std::size_t(index)].GetString()); };
    const std::u16string page =
        AnsiToUtf16("Page:" + std::to_string(context.GetTargetPage()) + "/" + std::to_string(texts.lastPage));
    const std::u16string terminal = AnsiToUtf16(texts.terminalText);
    const std::u16string driver = AnsiToUtf16(texts.driverText);
    if (large) {
        for (int row = 0; row < 7; ++row)
            text(0, row, field(row), 21);
        for (int row = 0; row < 5; ++row)
            text(21, row, field(7 + row), 36);
        text(21, 6, field(kDrawNo), 36);
        text(36, 0, ProjectText(context, texts.projectPath, room(36, 76)), 76);
        text(36, 2, u"Controller Program: " + field(kPLCProgram), 76);
        text(36, 4, terminal, 65);
        text(36, 6, driver, 65);
        text(65, 4, field(kSign), 76);
        text(65, 6, page, 76);
    } else {
        text(0, 0, ProjectText(context, texts.projectPath, room(0, 24)), 24);
        text(24, 0, terminal, 36);
        text(36, 0, driver, 65);
        text(65, 0, page, 76);
    }
    context.SetPosition(saved);
}
