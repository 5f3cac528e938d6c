#pragma once

#include "core/PrintDevice.h"
#include "platform/DibLayout.h"

#include <array>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class CPageData;
class DDataField;
class PrintContext;
class Printable;

// A page number (from 1) and the position rectangle on it: the top is where the next line goes.
struct PrintPosition
{
    std::int32_t page = 1;
    PrintRect rect;
};

// The lines that open a section or a table, standing before its first line: a double rule, a
// heading, the column headings of a table, and the rules and blank lines among them. They never
// stand alone at the foot of a page: a new page before the first line after them takes them along.
struct PrintLead
{
    enum class Kind { DoubleRule, Heading, ColumnHeadings, Rule, Blank };
    struct Line
    {
        Kind kind;
        std::string text;
        int wrapMode = 0;
        int font = 0;
        bool flag = false;
    };
    PrintPosition start;
    std::vector<CPageData*> records;  // items that have printed nothing but the lead yet
    std::vector<Line> lines;
};

// A row of tab stops. Listings give them as widths in average characters, each measured from the
// stop before it; PrintContext::ConvertTabStops turns them into absolute x positions.
class PrintTabStops
{
public:
    PrintTabStops() = default;
    PrintTabStops(std::initializer_list<std::int32_t> stops) : m_stops(stops) {}

    void Set(std::span<const std::int32_t> stops) { m_stops.assign(stops.begin(), stops.end()); }
    std::int32_t GetCount() const { return std::int32_t(m_stops.size()); }
    // None outside 0 .. count-1.
    std::optional<std::int32_t> Get(std::int32_t index) const;
    std::span<const std::int32_t> Values() const { return m_stops; }
    std::span<std::int32_t> Values() { return m_stops; }

private:
    std::vector<std::int32_t> m_stops;
};

// Where one printed item started and ended in the last layout, and the records of its children.
// The records outlive the layout runs, so printing one page skips everything before it quickly.
class CPageData
{
public:
    CPageData() = default;
    CPageData(const CPageData& other);
    CPageData& operator=(const CPageData& other);
    ~CPageData();

    // The first call records the current page and position as the item's start (true); later
    // calls change nothing. Until the item prints its first line, a new page moves the start there.
    bool MarkStart(PrintContext& context);
    // The first call records the item's end.
    void MarkEnd(PrintContext& context);
    // Whether to lay the item out now: always when it was never laid out; otherwise when the
    // current page is within the item's pages and the pages are counted or the page being printed
    // lies within them. A skipped item moves the position to its recorded end.
    bool EnterItem(PrintContext& context);
    // The record of child index; index == the number of children appends a new one; null beyond.
    CPageData* GetChild(std::size_t index);

    std::int32_t GetStartPage() const { return m_startPage; }
    std::int32_t GetEndPage() const { return m_endPage; }
    const PrintRect& GetStartRect() const { return m_startRect; }
    const PrintRect& GetEndRect() const { return m_endRect; }
    // Started and ended on one page with the position at a page top: nothing was printed.
    bool IsEmpty() const { return m_empty; }
    std::size_t GetChildCount() const { return m_children.size(); }

private:
    friend class PrintContext;  // moves a start that nothing was printed after to a new page

    std::int32_t m_startPage = 0;  // 0: not laid out yet
    PrintRect m_startRect;
    std::int32_t m_endPage = 0;  // 0: not finished
    PrintRect m_endRect;
    bool m_empty = false;
    std::vector<std::unique_ptr<CPageData>> m_children;
};

// The layout of one print job: the device, its fonts, the position on the page and whether the
// pages are only being counted. The whole document is laid out once to count the pages, then once
// per printed page, drawing only what falls on that page. Every output operation answers whether
// printing goes on (ShouldContinue).
class PrintContext
{
public:
    enum FontKind { kBody, kTitle, kBold, kHeading, kFontCount };
    // How PrintText treats a text wider than its columns.
    enum WrapMode { kOneLine = 0, kCut = 1, kWrap = 2 };

    // displayWidth and displayHeight: the terminal's screen in pixels, for screen pictures.
    PrintContext(PrintDevice& device, std::int32_t displayWidth, std::int32_t displayHeight);

    PrintDevice& GetDevice() const { return m_device; }
    // The device while a page is drawn; null while the pages are counted.
    PrintDevice* GetDC() const { return m_paginating ? nullptr : &m_device; }

    // Position and pages.
    std::int32_t GetPage() const { return m_position.page; }
    const PrintRect& GetCursor() const { return m_position.rect; }
    const PrintPosition& GetPosition() const { return m_position; }
    // A jump, which leaves no item's start waiting for its first line.
    void SetPosition(const PrintPosition& position);
    // The record of an item that has started and printed nothing yet: a new page before its first
    // line moves its start there.
    void HoldStart(CPageData& record);
    // The lead standing before the position, if the last lines printed were one; an item that may
    // start again on the next page puts it back with its own start, so that it goes along.
    const std::optional<PrintLead>& GetLead() const { return m_lead; }
    void SetLead(const std::optional<PrintLead>& lead) { m_lead = lead; }
    bool IsAtPageTop() const;
    // Unless at a page top: the next page, the position at its top. A lead standing before the
    // position, and not at a page top itself, goes along: it is printed again at the new page's top.
    void NewPage();
    bool Fits(std::int32_t height) const { return m_position.rect.bottom > m_position.rect.top + height; }
    // Moves the top of the position down past what was printed there.
    void Advance(std::int32_t height);
    // Page 1, at its top.
    void Restart();
    // Starts a layout run that draws targetPage (counting runs give 0).
    void BeginPage(std::int32_t targetPage);
    bool IsPaginating() const { return m_paginating; }
    void SetPaginating(bool paginating) { m_paginating = paginating; }
    std::int32_t GetTargetPage() const { return m_targetPage; }
    // True while counting, or while the current page is not beyond the page being printed.
    bool ShouldContinue() const { return m_paginating || m_position.page <= m_targetPage; }
    bool CanPrintPictures() const { return m_canPrintPictures; }
    bool DrawsLines() const { return m_drawsLines; }
    double GetPictureScale() const { return m_pictureScale; }
    CPageData& GetRootPageData() { return m_rootPageData; }
    // The part of the pages after the first that the layout fills.
    const PrintRect& GetFollowingPageRect() const { return m_followingPageRect; }
    // The part of the first page that the layout fills; its foot is kept for the title block.
    const PrintRect& GetFirstPageRect() const { return m_firstPageRect; }

    // Tab stops. The installed stops are borrowed: the caller keeps them alive while installed.
    const PrintTabStops* GetTabStops() const { return m_tabStops; }
    const PrintTabStops* SetTabStops(const PrintTabStops* stops);
    // Widths in average body characters, each from the stop before (the first from the position's
    // left), become absolute x positions.
    void ConvertTabStops(PrintTabStops& stops) const;
    // Converts stops and installs them; answers the stops they replace.
    const PrintTabStops* PushTabStops(PrintTabStops& stops);

    // Line output.
    bool PrintText(std::string_view text, int wrapMode = kOneLine);
    // The same for a line of any letters (a 16-bit language's texts among its columns): laid out
    // as an 8-bit line is, each letter kept.
    bool PrintWideText(std::u16string_view text, int wrapMode = kOneLine);
    bool PrintBoldText(std::string_view text, int wrapMode = kOneLine);
    // "\t<label>\t: <value>" wrapped in its column; nothing at all for an empty value. The value
    // is in the terminal's OEM character set.
    bool PrintLabelValue(std::string_view label, std::string_view value);
    // The same for a value already in ANSI, as the listing prints it.
    bool PrintLabelText(std::string_view label, std::string_view value);
    bool PrintLabelValueById(unsigned labelId, std::string_view value);
    // The field's text (OEM, as the project holds it) as the value, when the field exists on the
    // current terminal.
    bool PrintField(std::string_view label, const DDataField& field);
    bool PrintFieldById(unsigned labelId, const DDataField& field);
    // The same with a value of any letters (a 16-bit text), wrapped in its own column.
    bool PrintLabelWideValue(std::string_view label, std::u16string_view value);
    // A text as a language reads it: as PrintLabelText when the ANSI set holds it whole, else as
    // PrintLabelWideValue.
    bool PrintLabelLanguageText(std::string_view label, std::u16string_view value);
    // "<label>\t: <value>" in bold; only "<label>\t" for an empty value.
    bool PrintLabelValueLine(std::string_view label, std::string_view value, int wrapMode = kOneLine);
    bool PrintLabelValueLineById(unsigned labelId, std::string_view value, int wrapMode = kOneLine);
    // Centred lines in the title and heading fonts; a heading keeps a body line's room under it.
    // The title is of any letters (a file name), made smaller when it is wider than the position.
    bool PrintTitle(std::u16string_view text);
    bool PrintHeading(std::string_view text);
    bool PrintHeadingById(unsigned textId);
    // The column headings of a table: a line that stays with the first row under it.
    bool PrintColumnHeadings(std::string_view text, int wrapMode = kOneLine, FontKind font = kBody);
    // A line across the page (drawn only with flag set; the space is taken either way), or on a
    // text device a row of "-". Nothing, and no space, at a page top.
    bool PrintRule(bool flag);
    // The same, bold, or a row of "=", which opens a section: it keeps the room of a heading and a
    // body line under it.
    bool PrintDoubleRule();
    // A terminal screen picture, centred, or with a ruler of pixel coordinates at the first tab
    // stop. Nothing on a device without pictures.
    bool PrintPicture(bool ruler, std::int32_t xOffset, std::int32_t yOffset, const PrintImage& image);
    // The same for a width x height picture that is made only where it is drawn: layout runs and the
    // pages before and after it take its room without making it.
    using PictureDrawer = std::function<void(PrintDevice& device, const PrintRect& target)>;
    bool PrintPicture(bool ruler, std::int32_t xOffset, std::int32_t yOffset, std::int32_t width, std::int32_t height,
                      const PictureDrawer& draw);
    // A table line; on a text device drawn with "+", "!" and "-".
    void DrawTableLine(std::int32_t x1, std::int32_t y1, std::int32_t x2, std::int32_t y2);
    // Body text of any letters at a place of its own, outside the flow of lines (the title block):
    // a text wider than width is drawn smaller, so that it stands whole.
    void DrawBodyText(std::int32_t x, std::int32_t y, std::int32_t width, std::u16string_view text);
    // Whether text stands whole within width in the body font.
    bool FitsBodyText(std::int32_t width, std::u16string_view text) const;

    // Pictures that items make for their listing (a block's screen), made once a job: the pass that
    // first makes one keeps it for the item, and later passes find it there (by the item, which lasts
    // the job, not by its page record, which a layout run may replace by a copy). A picture that could
    // not be made is kept empty.
    // Past a budget of bytes a picture is not kept and is made again on each pass that needs it.
    const PackedDib* FindPicture(const Printable& item) const;
    // Answers the kept picture, or picture itself when it is not kept.
    const PackedDib& KeepPicture(const Printable& item, PackedDib& picture);
    // Pictures of texts that items draw on their pages (a text block's row numbers and rows in the
    // terminal's font), made once a job: the same texts come again in many blocks and pages. font is
    // what draws the text and outlasts the job. Within the same budget as the items' pictures.
    const PrintImage* FindTextPicture(const void* font, std::string_view text) const;
    // Answers a kept copy of picture, or picture itself when it is not kept.
    PrintImage KeepTextPicture(const void* font, std::string_view text, const PrintImage& picture);

    // One line of a laid-out text: drawn from x with the installed stops from firstStop on, each
    // moved left by shift.
    template <class Char>
    struct LaidLineOf
    {
        std::basic_string<Char> text;
        std::int32_t x = 0;
        std::size_t firstStop = 0;
        std::int32_t shift = 0;
        bool operator==(const LaidLineOf&) const = default;
    };
    using LaidLine = LaidLineOf<char>;
    // The lines a text makes from the position's left: each tab-separated column ends at its tab
    // stop (a text without tabs, and columns past the last stop, at the right edge). Words stay
    // whole: a column breaks at its last blank that fits, a column whose first word does not fit
    // runs on and moves the rest of the line on, as the device's tabs do, and a column pushed out of
    // its place goes on in the next line at its column. Cut drops what does not fit; wrap carries
    // it to a further line in the same column; one line keeps its fields whole and goes on below
    // only where a later field passes the right edge. A table wider than the page, and a cell with
    // a word too wide for its column's place, go on in lines of their own below, indented by the
    // first column, each column under its own stop; the line's last cell of that kind stands under
    // its own column there, or as near to it as its widest word allows.
    std::vector<LaidLine> SplitLine(std::string_view text, int wrapMode, FontKind font = kBody);

    std::int32_t GetTextWidth(std::string_view text, FontKind font = kBody) const;
    // The same for a text of any letters.
    std::int32_t GetTextWidth(std::u16string_view text, FontKind font = kBody) const;
    std::int32_t GetLineHeight(FontKind font = kBody) const;
    std::int32_t GetCharWidth(FontKind font = kBody) const { return m_metrics[font].averageCharWidth; }

private:
    bool IsDrawingPage() const { return !m_paginating && m_position.page == m_targetPage; }
    bool IsPageTop(const PrintPosition& position) const;
    bool PrintLines(FontKind font, std::string_view text, int wrapMode);
    // A line of a lead: one that opens a lead begins it where none stands, first starting a new page
    // where the layout moved a lead that began here; the others only continue one.
    void BeginLeadLine(bool opens);
    void EndLeadLine(PrintLead::Line line);
    void PrintLeadLine(const PrintLead::Line& line);
    void DrawLaidLine(FontKind font, const LaidLine& line);
    void DrawLaidLine(FontKind font, const LaidLineOf<char16_t>& line);
    // The installed stops that a laid line is drawn with.
    std::vector<std::int32_t> LineStops(std::size_t firstStop, std::int32_t shift) const;
    // keptBelow: the room that must follow on the same page, else the line starts the next one.
    bool PrintCentred(FontKind font, std::string_view text, std::int32_t keptBelow);
    bool PrintRuleLine(bool draw, char character, std::int32_t penWidth, std::int32_t keptBelow);
    void DrawTextAt(FontKind font, std::int32_t x, std::int32_t y, std::string_view text);
    // The font's own size, or a smaller one in which text is at most width wide; what still passes
    // width on a device whose texts do not shrink is left out.
    PrintFont FittingFont(FontKind font, std::u16string_view& text, std::int32_t width) const;

    PrintDevice& m_device;
    const PrintTabStops* m_tabStops = nullptr;  // not owned
    std::int32_t m_targetPage = 0;
    CPageData m_rootPageData;
    std::vector<CPageData*> m_heldStarts;
    std::optional<PrintLead> m_lead;
    bool m_inLeadLine = false;  // the line being placed belongs to the lead
    bool m_movingLead = false;  // a lead is being printed again at a new page's top
    // Where leads began that the layout moved on to the next page, as (page, top): the later passes
    // start a new page there before them.
    std::set<std::pair<std::int32_t, std::int32_t>> m_movedLeads;
    PrintPosition m_position;
    bool m_paginating = true;
    bool m_canPrintPictures = false;
    bool m_drawsLines = false;
    double m_pictureScale = 1.0;
    PrintRect m_firstPageRect;
    PrintRect m_followingPageRect;
    std::array<PrintFont, kFontCount> m_fonts{};
    std::array<PrintFontMetrics, kFontCount> m_metrics{};
    // Every layout run measures the same texts again: each is measured on the device once a job.
    mutable std::array<PrintTextMap<std::int32_t>, kFontCount> m_widths;
    // Each item's picture; items with the same picture (empty screens, a shared background) share one
    // copy, so the pages read the same bytes again rather than a copy each.
    std::unordered_map<const Printable*, const PackedDib*> m_pictures;
    std::unordered_map<std::size_t, std::vector<std::unique_ptr<const PackedDib>>> m_distinctPictures;  // by hash
    // A text's picture: its pixels, and the picture that borrows them, made once they are in place.
    struct KeptTextPicture
    {
        std::vector<std::uint32_t> pixels;
        PrintImage image;
    };
    std::unordered_map<const void*, PrintTextMap<KeptTextPicture>> m_textPictures;  // by font, then text
    std::size_t m_pictureBytes = 0;
};

// Keeps tab stops installed for a scope and puts the previous ones back.
class ScopedTabStops
{
public:
    // Converts stops (widths) and installs them.
    ScopedTabStops(PrintContext& context, PrintTabStops& stops)
        : m_context(context), m_previous(context.PushTabStops(stops)) {}
    ~ScopedTabStops() { m_context.SetTabStops(m_previous); }
    ScopedTabStops(const ScopedTabStops&) = delete;
    ScopedTabStops& operator=(const ScopedTabStops&) = delete;

private:
    PrintContext& m_context;
    const PrintTabStops* m_previous;
};

// The decimal text of a number.
std::string LongToText(long number);

class PrintSelection;

// Prints item whole on device: one layout run counts the pages, then one run per page draws it
// between the device's StartPage and EndPage. Answers the number of pages printed.
std::int32_t PrintDocument(PrintDevice& device, Printable& item, const PrintSelection& selection,
                           std::int32_t displayWidth, std::int32_t displayHeight);
