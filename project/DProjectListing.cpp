/*
 * Prints the project as a listing of sections in a fixed order, each switched on by a field of the
 * print selection. PrintBody runs for pagination and again for output: the paginating pass first
 * rebuilds the cross reference, test list and block diagram, which later passes reuse. The
 * sections that print are then gathered, tied by position to child page records, and printed in
 * turn. The contents page reads its page numbers from those records. The front page shows the
 * document name and the terminal picture with the start block drawn into its screen, or the screen
 * alone when there is no picture.
 */
#include "project/DProject.h"

#include "core/DContainer.h"
#include "core/DMapContainer.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/TestList.h"
#include "drivers/CRefIOCollector.h"
#include "model/CLangTool.h"
#include "model/DBlockContainer.h"
#include "model/DGraphicBlock.h"
#include "model/DTextBlock.h"
#include "model/ListingPictures.h"
#include "model/TextRowPicture.h"
#include "platform/FilePathText.h"
#include "project/BlockDiagramPrinter.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <filesystem>
#include <vector>

namespace {

enum class SectionKind { kFrontPage, kContents, kPart, kCrossReference, kBlockDiagram, kTestList };

// One row of the section table. The part and printedWhenEmpty fields are read for kPart rows only;
// in the other rows kSetup merely fills the place.
struct SectionRow
{
    SectionKind kind;
    const char* caption;  // its contents line; null: none
    // A pointer to the selection's member, so one loop can test every gate. Zero leaves the
    // section out, and several rows may share a gate, as the two alarm sections do.
    std::int32_t PrintSelection::*gate;
    DProject::Part part;  // of kPart sections
    bool printedWhenEmpty;
};

// The sections of the listing in their order, each with its gate in the print selection.
constexpr SectionRow kSections[] = {
    {SectionKind::kFrontPage, nullptr, &PrintSelection::flyLeaf, DProject::kSetup, true},
    {SectionKind::kContents, nullptr, &PrintSelection::contents, DProject::kSetup, true},
    {SectionKind::kPart, "I/O name list 1", &PrintSelection::ioNameList, DProject::kIONames1, false},
    {SectionKind::kPart, "I/O name list 2", &PrintSelection::ioNameList2, DProject::kIONames2, false},
    {SectionKind::kPart, "I/O name list Internal variables", &PrintSelection::ioNameListIntern, DProject::kIONames8,
     false},
    {SectionKind::kPart, "Blocks", &PrintSelection::printAll, DProject::kBlockList, false},
    {SectionKind::kPart, "Global function keys", &PrintSelection::functionKeys, DProject::kKeys, false},
    {SectionKind::kPart, "LED", &PrintSelection::leds, DProject::kLeds, false},
    {SectionKind::kPart, "Passwords", &PrintSelection::passwords, DProject::kPasswords, true},
    {SectionKind::kPart, "Alarm groups", &PrintSelection::alarms, DProject::kAlarmGroups, false},
    {SectionKind::kPart, "Alarms", &PrintSelection::alarms, DProject::kAlarms, false},
    {SectionKind::kPart, "Time channels", &PrintSelection::timeChannels, DProject::kTimeChannels, false},
    {SectionKind::kPart, "Macros", &PrintSelection::macros, DProject::kMacros, false},
    {SectionKind::kPart, "Controller data exchange container", &PrintSelection::dataExchange, DProject::kDataExchange,
     true},
    {SectionKind::kPart, "Data logging", &PrintSelection::loggers, DProject::kLoggers, false},
    {SectionKind::kPart, "Symbols", &PrintSelection::symbols, DProject::kSymbols, false},
    {SectionKind::kPart, "Message library", &PrintSelection::textLibrary, DProject::kTextLibrary, false},
    {SectionKind::kPart, "Setup", &PrintSelection::setup, DProject::kSetup, true},
    {SectionKind::kPart, "SetupRecipeSignals", &PrintSelection::setup, DProject::kRecipeSignals, true},
    {SectionKind::kCrossReference, "I/O cross reference", &PrintSelection::xref, DProject::kSetup, true},
    {SectionKind::kBlockDiagram, "Block Manager", &PrintSelection::blockDiagram, DProject::kSetup, true},
    {SectionKind::kTestList, "Project Test", &PrintSelection::testList, DProject::kSetup, true},
    {SectionKind::kPart, "Text strips", &PrintSelection::textStrips, DProject::kTextStrips, false},
};

// The contents' captions at 18 average characters, their page numbers at 32 or past the longest.
constexpr std::int32_t kContentsIndentChars = 18;
constexpr std::int32_t kContentsCaptionChars = 14;
constexpr std::int32_t kContentsGapChars = 2;

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A part that is neither kind of container counts as having content, so printedWhenEmpty makes no
// difference to it.
bool HasNoChildren(const DBase& part)
{
    if (const auto* container = dynamic_cast<const DContainer*>(&part))
        return container->GetCount() == 0;
    if (const auto* map = dynamic_cast<const DMapContainer*>(&part))
        return map->GetCount() == 0;
    return false;
}

// A terminal palette colour (0x00BBGGRR) as a print pixel (0x00RRGGBB).
std::uint32_t ToPrintPixel(std::uint32_t colorRef)
{
    // Swaps the lowest and third bytes and keeps the middle one: 0x0000FF, red in the palette,
    // becomes 0xFF0000. The top byte is dropped.
    return ((colorRef & 0xFF) << 16) | (colorRef & 0xFF00) | ((colorRef >> 16) & 0xFF);
}

// Layout code runs for every page, but drawing is done only when there is a device context and the
// current page is the wanted one. Cursor movement must stay outside this test, or the passes would
// disagree on the page breaks.
bool IsDrawingPage(const PrintContext& context)
{
    return context.GetDC() && context.GetPage() == context.GetTargetPage();
}

// The front page: the document's name and the terminal with its start block.
class FrontPage final : public Printable
{
public:
    // Keeps a reference only; PrintBody creates the page on its stack, so the project outlives it.
    explicit FrontPage(DProject& project) : m_project(project) {}

    bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return true; }
    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
    {
        // The title is the file name without its folder and last extension: "plant/line1.abc"
        // prints as "line1".
        const std::u16string name = FilePathToUtf16(std::filesystem::path(m_project.GetDocumentPath()).stem().string());
        return context.PrintTitle(name) && m_project.PrintFrontScreen(context);
    }

private:
    DProject& m_project;
};

// The contents page: a line per section after it with the first page of the section's record.
class ContentsPage final : public Printable
{
public:
    // Both pointers are borrowed: the caption from the section table, the record from the page
    // data of the listing.
    struct Line
    {
        const char* caption;
        const CPageData* record;
    };

    void AddLine(const char* caption, const CPageData* record) { m_lines.push_back({caption, record}); }

    bool StartsOnNewPage(PrintContext&, const PrintSelection&) override { return true; }
    bool PrintBody(PrintContext& context, CPageData&, const PrintSelection&) override
    {
        // The page numbers stand in one column right of the longest caption.
        std::int32_t captionWidth = kContentsCaptionChars;
        // Widths are rounded up to whole characters before the gap is added. With characters 10
        // wide, a caption of 155 takes (155 + 9) / 10 = 16 columns, plus 2 is 18, which beats the
        // minimum of 14. The inner max keeps a character width of 0 from dividing by zero.
        for (const Line& line : m_lines)
            captionWidth = std::max(captionWidth, (context.GetTextWidth(line.caption) + context.GetCharWidth() - 1) /
                                                          std::max(1, context.GetCharWidth()) + kContentsGapChars);
        PrintTabStops stops{kContentsIndentChars, captionWidth};
        ScopedTabStops installed(context, stops);
        if (!context.PrintDoubleRule() || !context.PrintHeading("Contents") || !context.PrintRule(true))
            return false;
        // The start page is read here and not in AddLine, because the records of later sections
        // may still change between the two.
        for (const Line& line : m_lines)
            if (!context.PrintText(std::string("\t") + line.caption + "\t" + LongToText(line.record->GetStartPage())))
                return false;
        return true;
    }

private:
    std::vector<Line> m_lines;
};

} // namespace

// Returns false as soon as a section's Print does, which ends the listing there.
bool DProject::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    // Rebuilding on a later pass could change the length of a section and so invalidate the page
    // numbers already recorded.
    if (context.IsPaginating())
        RemakePrintObjects(context, selection);

    // The sections that print, each with its item; the same on every pass, so each keeps its record.
    struct Printed
    {
        const SectionRow* row;
        Printable* item;
    };
    FrontPage front(*this);
    ContentsPage contents;
    std::vector<Printed> printed;
    for (const SectionRow& row : kSections) {
        // This continue, like those inside the switch, moves on to the next table row, so a
        // skipped section gets neither a contents line nor a page record.
        if (selection.*row.gate == 0)
            continue;
        Printable* item = nullptr;
        switch (row.kind) {
        case SectionKind::kFrontPage:
            item = &front;
            break;
        case SectionKind::kContents:
            item = &contents;
            break;
        case SectionKind::kPart:
            item = GetPart(row.part);
            // A part the terminal cannot hold prints nothing: it gets no contents line either.
            if (!item || !item->IsListed(context, selection) ||
                (!row.printedWhenEmpty && HasNoChildren(*GetPart(row.part))))
                continue;
            break;
        case SectionKind::kCrossReference:
            // A view handed in with the selection takes precedence over the project's own
            // collector. An empty collector drops the section, while a view is taken without
            // asking whether it is empty.
            if (selection.xrefAsView != 0 && selection.xrefView)
                item = selection.xrefView;
            else if (m_printCrossReference && !m_printCrossReference->IsEmpty())
                item = m_printCrossReference.get();
            if (!item)
                continue;
            break;
        case SectionKind::kBlockDiagram:
            // Without a diagram printer the section is dropped even if the selection brings a
            // view.
            if (!GetBlockDiagramPrinter())
                continue;
            item = selection.blockDiagramAsView != 0 && selection.blockDiagramView ? selection.blockDiagramView
                                                                                   : m_printDiagram.get();
            if (!item)
                continue;
            break;
        case SectionKind::kTestList:
            // The list is missing when no test has been run for printing, and empty when the test
            // reported nothing; either way the section is left out.
            if (!m_printTestList || m_printTestList->GetCount() == 0)
                continue;
            item = m_printTestList.get();
            break;
        }
        printed.push_back({&row, item});
    }

    // Records are made in order: the contents page reads those of the sections after it.
    for (std::size_t index = 0; index < printed.size(); ++index) {
        // The index counts printed sections, not table rows: if only the first and third rows
        // print, they use records 0 and 1. The print loop below must use the same index, or
        // contents lines would name the wrong pages.
        const CPageData* record = pageData.GetChild(index);
        if (printed[index].row->caption)
            contents.AddLine(printed[index].row->caption, record);
    }

    for (std::size_t index = 0; index < printed.size(); ++index) {
        // Unless compact, a section begins on a page of its own, so its record's first page is the
        // one its contents line names even when its own first line would start a page.
        if (selection.compact == 0)
            context.NewPage();
        if (!printed[index].item->Print(context, *pageData.GetChild(index), selection))
            return false;
    }
    return true;
}

// Makes only what the selection asks for and what no view replaces. Objects that are not remade
// stay from an earlier run, but their gate in PrintBody keeps them off the paper.
void DProject::RemakePrintObjects(PrintContext& context, const PrintSelection& selection)
{
    if (selection.xref != 0 && !(selection.xrefAsView != 0 && selection.xrefView)) {
        // The old collector goes first, so the two are not in memory together.
        m_printCrossReference.reset();
        m_printCrossReference = std::make_unique<CRefIOCollector>();
        CollectIOReferences(*m_printCrossReference);
    }
    if (selection.testList != 0)
        m_printTestList = RunPrintTest();
    BlockDiagramPrinter* diagrams = GetBlockDiagramPrinter();
    if (selection.blockDiagram != 0 && diagrams && !(selection.blockDiagramAsView != 0 && selection.blockDiagramView)) {
        // As with the cross reference, the old diagram is freed before the next one is built.
        m_printDiagram.reset();
        m_printDiagram = diagrams->MakeDiagram(*this, context);
    }
}

// Runs the project test into a list of its own and returns that list, leaving the user's check
// report as it was.
std::unique_ptr<CTestPointList> DProject::RunPrintTest()
{
    // Puts the user's list and test state back however the run ends.
    struct QuietRun
    {
        // Members are initialised in the order they are declared, so the user's list is swapped
        // out and the old test state is read before the constructor body switches the test on.
        // Moving wasActive after that switch would lose the state to go back to.
        std::unique_ptr<CTestPointList> previous = SetCheckReport(std::make_unique<CTestPointList>());
        bool wasActive = IsProjectTestActive();
        bool taken = false;
        QuietRun() { SetProjectTestActive(true, true); }
        ~QuietRun()
        {
            // The test state is put back in every case, the list only if Take has not already done
            // so. This also covers an exception out of Verify.
            SetProjectTestActive(wasActive, true);
            if (!taken)
                SetCheckReport(std::move(previous));
        }
        std::unique_ptr<CTestPointList> Take()
        {
            // Without this flag the destructor would install the moved-from, now null, pointer
            // over the user's list.
            taken = true;
            return SetCheckReport(std::move(previous));
        }
    };
    QuietRun run;
    // The fresh list is the current check report at this point, so the findings go there and not
    // into the user's.
    Verify(0);
    return run.Take();
}

// Places the picture of the terminal's front and hands back where its screen starts on the page
// and at what scale. The caller may use the three results only after true; on false the zoom may
// already have been overwritten. False means that there is no usable picture, not that printing
// must stop.
bool DProject::PrintTerminalPicture(PrintContext& context, std::int32_t& screenX, std::int32_t& screenY, double& zoom,
                                    bool centre)
{
    FrontPicture front;
    if (!m_terminal || !context.CanPrintPictures() || !GetListingPictures().GetFrontPicture(*m_terminal, front))
        return false;
    const PrintRect& room = context.GetCursor();
    // Strictly less than the room: a picture the room's full height would not count as fitting.
    const std::int32_t roomHeight = centre ? room.Height() - 1 : context.GetFollowingPageRect().Height() / 2;
    // A picture that is not centred is limited to half the height of a following page: with 2000
    // units there, it gets at most 1000.
    zoom = FitScale(room.Width(), roomHeight, front.width, front.height);
    if (zoom <= 0.0)
        return false;
    const auto width = std::int32_t(zoom * front.width);
    const auto height = std::int32_t(zoom * front.height);
    // The break comes before the position is worked out, so the picture lands whole on the new
    // page.
    if (!context.Fits(height))
        context.NewPage();
    // Taken again after the possible page break, and as a copy, so that the Advance at the end
    // does not shift the values still in use.
    const PrintRect at = context.GetCursor();
    const std::int32_t left = at.left + (at.Width() - width) / 2;
    const std::int32_t top = centre ? at.top + (at.Height() - height) / 2 : at.top;
    if (IsDrawingPage(context))
        context.GetDevice().DrawDib({left, top, left + width, top + height}, front.dib);
    // The screen's offset inside the picture scales with it: left 100, zoom 2.0 and an offset of
    // 30 give 160.
    screenX = left + std::int32_t(zoom * front.screenX);
    screenY = top + std::int32_t(zoom * front.screenY);
    // Covers the blank space above a centred picture as well as the picture, and runs on passes
    // that draw nothing, so pagination and output agree.
    context.Advance(top - at.top + height);
    return true;
}

// A terminal without a display or a device that takes no pictures is no error: the front page then
// just ends after the title. Each exit returns whether printing should go on.
bool DProject::PrintFrontScreen(PrintContext& context)
{
    const TDisplay* display = m_terminal ? m_terminal->GetDisplay() : nullptr;
    if (!context.CanPrintPictures() || !display)
        return context.ShouldContinue();
    std::int32_t x = 0;
    std::int32_t y = 0;
    double zoom = 0.0;
    if (!PrintTerminalPicture(context, x, y, zoom, true)) {
        // No front picture: the screen alone, half the page wide, in the middle of the page.
        const PrintRect at = context.GetCursor();
        // The screen may take half the width but nearly the full height that is left; the one unit
        // less keeps it strictly smaller than the room.
        zoom = FitScale(at.Width() / 2, at.Height() - 1, display->GetPixelWidth(), display->GetPixelHeight());
        if (zoom <= 0.0)
            return context.ShouldContinue();
        const auto width = std::int32_t(zoom * display->GetPixelWidth());
        const auto height = std::int32_t(zoom * display->GetPixelHeight());
        x = at.left + (at.Width() - width) / 2;
        y = at.top + (at.Height() - height) / 2;
        context.Advance(y - at.top + height);
    }
    // One zoom serves both the front picture and the display's pixel size, which makes the block
    // fit the screen in the picture. A display 320 pixels wide at zoom 2.0 covers 640 units.
    if (IsDrawingPage(context))
        DrawStartBlock(context.GetDevice(),
                       {x, y, x + std::int32_t(zoom * display->GetPixelWidth()),
                        y + std::int32_t(zoom * display->GetPixelHeight())});
    return context.ShouldContinue();
}

// Draws block 0 into the given rectangle: a graphic block as its rendered picture, a text block
// row by row in the terminal's print font. Without such a block the rectangle is left alone. The
// terminal and its display must exist, which PrintFrontScreen has checked before the call.
void DProject::DrawStartBlock(PrintDevice& device, const PrintRect& screen)
{
    auto* blocks = Get<DBlockContainer>(kBlockList);
    DBlock* block = blocks ? blocks->FindBlock(0) : nullptr;
    if (auto* graphic = dynamic_cast<DGraphicBlock*>(block)) {
        device.DrawDib(screen, graphic->RenderPicture());
        return;
    }
    auto* text = dynamic_cast<DTextBlock*>(block);
    const TDisplay* display = m_terminal->GetDisplay();
    if (!text)
        return;
    // The block's own grid counts only on displays with large text and only if both its numbers
    // are above zero; otherwise the display's columns and rows apply.
    const bool ownGrid = display->HasLargeText() && text->GetScreenSizeField().GetColumns() > 0 &&
                         text->GetScreenSizeField().GetRows() > 0;
    const int columns = ownGrid ? int(text->GetScreenSizeField().GetColumns()) : display->GetTextCols();
    const int rows = ownGrid ? int(text->GetScreenSizeField().GetRows()) : display->GetTextRows();
    // Character set 0 serves projects without a language tool.
    const int characterSet = m_langTool ? m_langTool->GetCurrentCharSet() : 0;
    const CTextFont* font = GetTextFontCache().GetFont(
        m_terminal->GetPrintFont(int(text->GetScreenSizeField().GetValue()), text->GetBlockWidth() == 0, characterSet),
        1, 0);
    if (!font || columns <= 0 || rows <= 0)
        return;
    std::uint32_t ink = kBlack;
    std::uint32_t paper = kWhite;
    // Displays of other kinds take both colours from the palette. A graphic display prints black
    // on white, and only there does the project's reverse setting swap the two.
    if (display->GetDisplayKind() != TDisplay::kGraphicDisplay) {
        ink = ToPrintPixel(display->GetPaletteColor(int(text->GetFgColorField().GetValue())));
        paper = ToPrintPixel(display->GetPaletteColor(int(text->GetBgColorField().GetValue())));
    } else if (m_reverse.GetValue()) {
        std::swap(ink, paper);
    }
    TextRowPicture picture(*font, columns, rows, ink, paper);
    std::string row;
    // The last column is inclusive, so 40 columns ask for 0 to 39. A row for which no text is
    // returned is not drawn.
    for (int r = 0; r < rows; ++r)
        if (text->GetRowText(std::uint32_t(r), 0, std::uint32_t(columns - 1), row))
            picture.DrawRow(r, row);
    device.DrawImage(screen, picture.GetImage());
}
