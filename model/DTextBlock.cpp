/*
 * Creates, loads, copies, compares, checks, purges and prints blocks whose objects stand at
 * character cells. What a block may look like comes from the current terminal's text-block adapter
 * through GetTextBlockRules, which answers null without one, so its result is tested before rules
 * are applied. Loading and copying drop the position hints and then recalculate the size, because
 * both replace the children the hints point to. Comparison flattens two blocks into lists of items
 * and walks them side by side. Printing draws the rows as pictures where device and font allow it
 * and as plain text otherwise. A set m_typing means that typing is going on, and the width purge
 * opens it too.
 */
#include "model/DTextBlock.h"

#include "core/Archive.h"
#include "core/NumberFormat.h"
#include "core/ObjectAdapter.h"
#include "core/PrintContext.h"
#include "core/PrintSelection.h"
#include "core/StringTable.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/CLangTool.h"
#include "model/DTextLibraryTable.h"
#include "model/DTxStaticText.h"
#include "model/ProjectContents.h"
#include "model/ProjectTextIndex.h"
#include "model/TTextBlockRules.h"
#include "model/TextBlockTyping.h"
#include "model/TextRowPicture.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

// Shared by every text block; ScopedMergeLimits swaps it for a scope, so a change made there
// reaches whichever block is laid out meanwhile.
DTextBlock::MergeLimits DTextBlock::s_limits;

const RuntimeClass DTextBlock::kRuntimeClass = {"DTextBlock", 0, &DBlock::kRuntimeClass,
                                                 [] { return std::unique_ptr<DBase>(new DTextBlock); }};

namespace {

constexpr unsigned kIdsTooLarge = 17420;
constexpr unsigned kIdsTooManyRows = 17432;
constexpr unsigned kIdsTooManyColumns = 17433;
constexpr unsigned kIdsHeaderDifference = 9503;
constexpr unsigned kIdsContentsDifference = 9504;

// One cell of a block's contents as the comparison sees it: a non-blank character of fixed text,
// or a whole other object.
struct ContentItem
{
    TxCell cell;
    char character = 0;
    // Points into the compared block and is not owned, so the items hold only while that block
    // keeps its children. Null for a character.
    const DTxObject* object = nullptr;
    bool lineEnd = false;
};

// Lists the contents in child order. How fixed text is divided into strings and single characters
// leaves no trace here, so two blocks that differ only in that division give the same items.
std::vector<ContentItem> ContentsOf(const DTextBlock& block)
{
    std::vector<ContentItem> items;
    for (const auto& child : block.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        if (!object.IsStaticText()) {
            items.push_back({object.GetCell(), 0, &object, false});
            continue;
        }
        const char lineEnd = object.GetLineEndChar();
        const std::string text = object.IsStaticString() ? static_cast<const DTxStaticString&>(object).GetTextString()
                                                         : std::string(1, static_cast<const DTxStaticChar&>(object).GetChar());
        for (std::size_t i = 0; i < text.size(); ++i) {
            // Blanks add no item, but the cells of the later characters still show the gap: "A B"
            // from column 0 gives A at 0 and B at 2, which differs from "AB" with B at 1.
            if (text[i] == ' ')
                continue;
            // A single character stands at its object's cell; a character of a string needs its
            // index turned into a row and column, since a string can run over several rows.
            TxCell cell = object.GetCell();
            if (object.IsStaticString())
                static_cast<const DTxStaticString&>(object).IndexToPosition(i, cell.row, cell.col);
            items.push_back({cell, text[i], nullptr, text[i] == lineEnd});
        }
    }
    return items;
}

// An object matches only an equivalent object, never a character. Characters must agree in value
// and row, and in column too unless one of them ends its line.
bool ItemsMatch(const ContentItem& a, const ContentItem& b)
{
    if (a.object || b.object)
        return a.object && b.object && a.object->IsEquivalent(*b.object);
    return a.character == b.character && a.cell.row == b.cell.row &&
           (a.cell.col == b.cell.col || a.lineEnd || b.lineEnd);
}

} // namespace

bool DTextBlock::BlockWidthField::IsAvailable() const
{
    const TTextBlockRules* rules = GetTextBlockRules();
    return rules && rules->IsWidthOffered() && IsUsedByAdapter(kTypeTextBlock, *this);
}

// The rules are asked first and the adapter only when they accept. Both see a copy, so the block's
// own field stays out of their reach.
bool DTextBlock::BlockWidthField::IsValid() const
{
    const TTextBlockRules* rules = GetTextBlockRules();
    BlockWidthField candidate(*this);
    return rules && GetValidationText(rules->ValidateWidth(candidate)) && ValidateWithAdapter(kTypeTextBlock, candidate);
}

// Puts the text into a copy and checks that, so trying out an entry neither changes the width nor
// moves an object.
bool DTextBlock::BlockWidthField::IsValidText(std::string_view text) const
{
    BlockWidthField candidate(*this);
    candidate.SetText(text);
    return candidate.IsValid();
}

bool DTextBlock::IsScreenSizeOffered()
{
    const TTextBlockRules* rules = GetTextBlockRules();
    return rules && rules->IsScreenSizeOffered();
}

// Null without a current terminal as well as when the model lacks the adapter. The answer belongs
// to the terminal current now, so it is fetched anew for each use instead of being kept in the
// block.
const TTextBlockRules* DTextBlock::GetTextBlockRules()
{
    const Terminal* terminal = GetCurrentTerminal();
    return terminal ? TTextBlockRules::Of(terminal->GetAdapter(AdapterKind::TextBlock),
                                          terminal->HasAdapterKind(AdapterKind::TextBlock))
                    : nullptr;
}

bool DTextBlock::IsUnicodeProject()
{
    ProjectContents* project = GetProjectContents();
    if (!project)
        return false;
    // One rule for every language: a block lays its texts out as a 16-bit language needs them
    // whichever language is current, so that its objects keep their cells in each.
    if (project->IsUnicodeCharacterSet())
        return true;
    // Reached only when the current character set is not Unicode. One 16-bit user table is enough:
    // the answer is then true here while IsUnicodeLanguageCurrent is false.
    const std::map<int, DTextLibraryTable*>& tables = project->BuiltTextIndex().UserTables();
    return std::any_of(tables.begin(), tables.end(), [](const auto& entry) { return entry.second->IsUniCode(); });
}

bool DTextBlock::IsUnicodeLanguageCurrent()
{
    ProjectContents* project = GetProjectContents();
    return project && project->IsUnicodeCharacterSet();
}

DTextBlock::DTextBlock()
{
    InitializeTextBlock();
}

DTextBlock::DTextBlock(std::uint32_t number) : DBlock(number)
{
    InitializeTextBlock();
}

DTextBlock::~DTextBlock()
{
    // The editor is not owned and may not be reached from a block that is going away, so it is let
    // go before the members, the typing among them, are destroyed.
    m_listener = nullptr;
}

void DTextBlock::BeginTyping()
{
    // A second call keeps the typing already begun. Begin may answer null, and the block then
    // counts as not typing.
    if (!m_typing)
        m_typing = TextBlockTyping::Begin(*this);
}

void DTextBlock::EndTyping()
{
    if (!m_typing)
        return;
    // Trimming works on the typed strings, so it has to come while m_typing is still set.
    TrimTypedTexts();
    // Moving the pointer out leaves m_typing null before Commit runs, so whatever Commit calls
    // back finds the block no longer typing.
    const std::unique_ptr<TextBlockTyping> typing = std::move(m_typing);
    typing->Commit();
}

TextGeometry DTextBlock::GetGeometry() const
{
    return {GetBlockWidth(), IsUnicodeProject()};
}

bool DTextBlock::ScreenSizeField::IsAvailable() const
{
    return IsScreenSizeOffered() && IsUsedByAdapter(kTypeTextBlock, *this);
}

// A new text block of the current terminal has rows of free length on the display's text screen.
void DTextBlock::InitializeTextBlock()
{
    // For a model without text blocks the fields keep the values their own constructors gave them.
    if (!CurrentModelHasKind(kTypeTextBlock))
        return;
    if (const TTextBlockRules* rules = GetTextBlockRules())
        rules->SetTextBlockDefaults(*this);
    ForgetObject(nullptr);
}

void DTextBlock::CopyBlock(const DBlock& source)
{
    // The source may be another kind of block, which has only the common header to give; the
    // screen size is taken only from a text block.
    DBlock::CopyBlock(source);
    if (const auto* text = dynamic_cast<const DTextBlock*>(&source))
        m_screenSize.CopyFrom(text->m_screenSize);
}

// Loading, storing, copying and comparing go through this one list. The order of the fields is the
// order in the archive, so moving or inserting an entry changes what stored blocks read back as.
// The object must be a DTextBlock, as the cast is unchecked.
bool DTextBlock::EnumTextBlockFields(DBase& object, int index, FieldRef& ref)
{
    auto& block = static_cast<DTextBlock&>(object);
    DDataField* const fields[] = {&block.m_blockWidth, &block.m_screenSize};
    return ref.Select(fields, index);
}

FieldEnumerator DTextBlock::GetFieldEnumerator(int level) const
{
    // Level 0 is this class and higher levels go to the base with one taken off, so level 2 here
    // is level 1 of DBlock. A negative level ends the recursion with null.
    if (level < 0)
        return nullptr;
    return level == 0 ? &EnumTextBlockFields : DBlock::GetFieldEnumerator(level - 1);
}

void DTextBlock::Serialize(Archive& archive)
{
    DBlock::Serialize(archive);
    SerializeFields(archive, &EnumTextBlockFields);
    if (archive.IsStoring())
        return;
    // Only loading comes this far. The hints may name children from before the load, and the size
    // is taken last because repairing overlaps can change the objects it counts.
    ForgetObject(nullptr);
    RepairOverlaps();
    RecalcSize();
}

void DTextBlock::CopyFrom(const DBase& source)
{
    ForgetObject(nullptr);
    DBlock::CopyFrom(source);
    CopyFields(source, &EnumTextBlockFields);
    // The size as copied is kept to compare with the recalculated one. The parent is told only the
    // difference: 500 copied and 480 recalculated gives -20. The casts to int come before the
    // subtraction, since the unsigned difference would wrap.
    const std::uint32_t copied = GetSize();
    RecalcSize();
    if (DBase* parent = GetParent(); parent && GetSize() != copied)
        parent->AdjustChildrenSize(int(GetSize()) - int(copied));
}

bool DTextBlock::ReadText(TextFormFile& file)
{
    const bool read = DBlock::ReadText(file);
    // Runs after a failed read as well, since the objects read until then stay in the block; the
    // answer is still that of the read.
    RepairOverlaps();
    return read;
}

bool DTextBlock::IsSupportedByTerminal() const
{
    return CurrentModelHasKind(kTypeTextBlock);
}

bool DTextBlock::IsEquivalent(const DBase& other) const
{
    const auto* block = dynamic_cast<const DTextBlock*>(&other);
    if (!block || !IsSameType(other))
        return ReportIfFailed(false, {});
    // The header comparison includes the row width and screen size. The contents are compared only
    // when it succeeds, so a difference in the header is reported alone.
    const bool header = CompareBody(*block) && CompareFields(other, &EnumTextBlockFields);
    if (!header)
        return ReportIfFailed(false, LoadResString(kIdsHeaderDifference) + " " + std::to_string(GetNumber()));
    return CompareContents(*block);
}

bool DTextBlock::CompareContents(const DTextBlock& other) const
{
    const std::vector<ContentItem> mine = ContentsOf(*this);
    const std::vector<ContentItem> theirs = ContentsOf(other);
    // Walking to the longer list makes surplus items count. Where one list has run out, a made-up
    // line end stands in, so "AB" and "AB" with a closing line end are equal, while "AB" and "ABC"
    // differ at C.
    const std::size_t count = std::max(mine.size(), theirs.size());
    for (std::size_t i = 0; i < count; ++i) {
        // A block that runs out first shows a line end where the other goes on.
        const ContentItem& a = i < mine.size() ? mine[i] : ContentItem{theirs[i].cell, '\r', nullptr, true};
        const ContentItem& b = i < theirs.size() ? theirs[i] : ContentItem{mine[i].cell, '\r', nullptr, true};
        // Two line ends match whatever their cells, so blanks before the end of a line make no
        // difference.
        const bool bothEnds = a.lineEnd && b.lineEnd && !a.object && !b.object;
        if (bothEnds || ItemsMatch(a, b))
            continue;
        // The place comes from this block unless it ran out first. Cells count from 0 and the
        // message from 1, so row 2, column 4 is reported as 3, 5.
        const TxCell at = i < mine.size() ? a.cell : b.cell;
        return ReportIfFailed(false, FormatNumbers(LoadResFormat(kIdsContentsDifference) + " %d: %d, %d",
                                                   {GetNumber(), at.row + 1, at.col + 1}));
    }
    return true;
}

bool DTextBlock::AcceptsChildType(std::uint32_t type) const
{
    // The range test relies on the numeric order of the type constants: a new type numbered
    // between the two ends is accepted without a change here.
    return (type >= kTypeTxAnaNumeric && type <= kTypeTxText) || type == kTypeTxLibText;
}

std::unique_ptr<DBase> DTextBlock::DetachAt(Position& position)
{
    // The object has to be looked up and forgotten before the base detaches it, while the position
    // still leads to it.
    ForgetObject(GetAt(position));
    return DBlock::DetachAt(position);
}

bool DTextBlock::DeleteAll()
{
    ForgetObject(nullptr);
    return DBlock::DeleteAll();
}

// Without rules the block fails with no message. Outside a project test only the adapter's own
// check runs; the size, row, column and object limits and the base check belong to the project
// test.
bool DTextBlock::Verify(std::uint32_t context)
{
    const TTextBlockRules* rules = GetTextBlockRules();
    if (!rules)
        return false;
    int badField = 0;
    bool result = ReportCheckResult(GetValidationText(rules->ValidateTextBlock(*this, badField)));
    if (!IsProjectTestActive())
        return result;
    // Reports a message and marks the whole check as failed. It answers false so that it can stand
    // after || in a condition.
    const auto fail = [&](const std::string& message) {
        SetPendingMessage(message);
        ReportCheckResult(false);
        result = false;
        return false;
    };
    // The size is checked even after the adapter's check failed, but rows and columns only when
    // everything before them passed. The column scan also needs rows of free length, a column
    // limit other than 0 and at least one object.
    const bool sizeOk = GetSize() <= rules->GetMaxBlockSize() || fail(LoadResString(kIdsTooLarge));
    if (result && sizeOk && (!HasTooManyRows() || fail(LoadResString(kIdsTooManyRows))) && GetBlockWidth() == 0 &&
        rules->GetMaxColumns() != 0 && !Children().empty()) {
        // Children are kept in cell order without overlaps, so the last one ends on the lowest
        // used row. The scan stops at the first row that is too long, giving one message per
        // block.
        const std::uint32_t lastRow = static_cast<const DTxObject&>(*Children().back()).GetEndRow();
        for (std::uint32_t row = 0; row <= lastRow; ++row)
            if (GetRowLength(row) > rules->GetMaxColumns()) {
                fail(LoadResString(kIdsTooManyColumns));
                break;
            }
    }
    const auto dynamic = std::count_if(Children().begin(), Children().end(), [](const auto& child) {
        return !static_cast<const DTxObject&>(*child).IsStaticText();
    });
    if (const std::string message = TooManyObjectsMessage(std::size_t(dynamic)); !message.empty())
        fail(message);
    // The base check stands first so that an earlier failure does not skip it.
    return DBlock::Verify(context) && result;
}

bool DTextBlock::PurgeUnsupported(bool apply)
{
    const bool result = DBlock::PurgeUnsupported(apply);
    // The layout follows the display only when the model changes (the previous model is known); a
    // project that is merely opened keeps its blocks as they are.
    if (!apply || !GetPreviousTerminal())
        return result;
    const TTextBlockRules* textRules = GetTextBlockRules();
    const Terminal* terminal = GetCurrentTerminal();
    // PurgeWidth uses the rules and the display without testing them, so both must be there before
    // it is called.
    if (textRules && terminal && terminal->GetDisplay())
        PurgeWidth();
    // Options the terminal does not offer for this block lose their bit.
    ClearUnofferedOptions();
    return result;
}

// Fits the row width and the screen size to the current display.
void DTextBlock::PurgeWidth()
{
    const TTextBlockRules& rules = *GetTextBlockRules();
    const TDisplay& display = *GetCurrentTerminal()->GetDisplay();
    const bool screenOffered = rules.IsScreenSizeOffered();
    // Tries a width on a copy of the field. Both valid codes count as accepted, the one without a
    // message too.
    const auto widthAccepted = [&](std::uint32_t width) {
        BlockWidthField candidate(m_blockWidth);
        candidate.SetValue(width);
        return rules.ValidateWidth(candidate) == ::kValid || rules.ValidateWidth(candidate) == kValidNoMessage;
    };
    // Chooses the large text grid only when the block is exactly as wide as it, so it must run
    // while the old width is still stored.
    const auto setScreenFromDisplay = [&] {
        const bool large = display.HasLargeText() && int(GetBlockWidth()) == display.GetLargeTextCols();
        m_screenSize.SetRowsColumns(std::uint32_t(large ? display.GetLargeTextRows() : display.GetTextRows()),
                                    std::uint32_t(large ? display.GetLargeTextCols() : display.GetTextCols()));
    };
    const std::uint32_t width = GetBlockWidth();
    if (width == 0) {
        // Rows of free length that the terminal refuses get the display's width. The line end
        // characters go afterwards, as rows of fixed width need none.
        if (!screenOffered && !widthAccepted(0)) {
            SetBlockWidth(std::uint32_t(display.GetTextCols()));
            RemoveLineEndChars();
        } else if (screenOffered) {
            const int code = rules.ValidateScreenSize(m_screenSize);
            if (code != ::kValid && code != kValidNoMessage)
                setScreenFromDisplay();
        }
        return;
    }
    if (!widthAccepted(width)) {
        // Comes before the width is set to 0: with large text of 40 columns, a block of width 40
        // still takes the large grid here, but would take the normal one afterwards.
        if (screenOffered)
            setScreenFromDisplay();
        // Keeps typing open until this branch returns, so the texts of every language are
        // converted together and committed after the line ends are in.
        const EveryLanguage languages(*this);
        // The text is broken up while the old width still tells where its rows wrap; its pieces
        // then keep their cells under the new width. StoreWidth changes just the field, where
        // SetBlockWidth would move the objects as well.
        BreakStaticText();
        StoreWidth(0);
        // Breaking the text replaces children, so no hint may outlive it.
        ForgetObject(nullptr);
        InsertLineEnds();
        return;
    }
    if (screenOffered && display.HasLargeText() && int(width) == display.GetLargeTextCols()) {
        setScreenFromDisplay();
        return;
    }
    // An accepted width that is not that of an offered large grid still follows the display: 40 on
    // a display of 80 text columns becomes 80.
    SetBlockWidth(std::uint32_t(display.GetTextCols()));
}

bool DTextBlock::PrintScreenSize(PrintContext& context)
{
    return context.PrintField("Screen size", m_screenSize);
}

bool DTextBlock::StartsOnNewPage(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

bool DTextBlock::KeepTogether(PrintContext&, const PrintSelection& selection)
{
    return selection.compact == 0;
}

namespace {

// The rows of a text block drawn in the terminal's print font, black on white, on a device that
// prints pictures: at the largest whole scale at which a character is no taller than a listing line
// and the display's columns and five more fit the page width.
class RowPrinter
{
public:
    // None on a device without pictures, or without a font for the block.
    static std::optional<RowPrinter> ForBlock(PrintContext& context, const DTextBlock& block)
    {
        const Terminal* terminal = GetCurrentTerminal();
        const TDisplay* display = terminal ? terminal->GetDisplay() : nullptr;
        // The display is null when there is no terminal, so this test also covers the use of
        // terminal below.
        if (!context.CanPrintPictures() || !display)
            return std::nullopt;
        const int characterSet = CLangTool(GetProjectContents()).GetCurrentCharSet();
        const TextFontId id = terminal->GetPrintFont(int(block.GetScreenSizeField().GetValue()),
                                                     block.GetBlockWidth() == 0, characterSet);
        const CTextFont* font = GetTextFontCache().GetFont(id, 1, 0);
        if (!font || !font->HasBitmap())
            return std::nullopt;
        // At least 1, because both cell sizes are divisors below.
        const int cellWidth = std::max(1, font->GetScale() * (font->GetWidth() + font->GetSpacing()));
        const int cellHeight = std::max(1, font->GetScale() * font->GetHeight());
        const int byHeight = context.GetLineHeight() / cellHeight;
        // With 80 columns and cells 8 wide, a row needs 85 * 8 = 680 units, so a width of 1500
        // allows scale 2. If a line height of 20 holds a cell 16 high only once, the smaller scale
        // 1 wins. The scale never falls below 1, even where a cell does not fit.
        const int byWidth = context.GetCursor().Width() / ((display->GetTextCols() + 5) * cellWidth);
        return RowPrinter(*font, std::max(1, std::min(byHeight, byWidth)));
    }

    // One row line one tab stop in: its number and marker, then its text, each a picture of its own
    // side by side, so a text that many rows and blocks repeat is one picture however often it prints.
    // A new page when the line does not fit.
    bool Print(PrintContext& context, std::string_view number, std::string_view text) const
    {
        // Row spacing counts here but not in the choice of scale, so a row can be taller than a
        // listing line; the larger of the two heights is used.
        const int cellHeight = m_font.GetScale() * (m_font.GetHeight() + m_font.GetRowSpacing());
        const std::int32_t height = std::max(context.GetLineHeight(), cellHeight * m_scale);
        if (!context.Fits(height))
            context.NewPage();
        // Only the target page is drawn, but the cursor advances on every page, so page breaks
        // fall alike whether or not anything is drawn.
        if (context.GetDC() && context.GetPage() == context.GetTargetPage()) {
            std::int32_t x = context.GetCursor().left + kIndentChars * context.GetCharWidth();
            for (const std::string_view part : {number, text})
                x = DrawPart(context, part, x, context.GetCursor().top);
        }
        context.Advance(height);
        return context.ShouldContinue();
    }

private:
    static constexpr int kIndentChars = 8;  // where the row number's leading tab leads

    RowPrinter(const CTextFont& font, int scale) : m_font(font), m_scale(scale) {}

    // Draws part's cells with their top left corner at (x, y); answers where the next cell starts.
    // Each part's picture is made once a job: row numbers and many row texts come again in every block.
    std::int32_t DrawPart(PrintContext& context, std::string_view part, std::int32_t x, std::int32_t y) const
    {
        if (part.empty())
            return x;
        // Pictures are kept by font and text, without the scale, which is applied only when
        // drawing.
        if (const PrintImage* kept = context.FindTextPicture(&m_font, part))
            return DrawPicture(context, *kept, x, y);
        TextRowPicture picture(m_font, int(part.size()), 1, 0x000000, 0xFFFFFF);
        picture.DrawRow(0, part);
        return DrawPicture(context, context.KeepTextPicture(&m_font, part, picture.GetImage()), x, y);
    }

    std::int32_t DrawPicture(PrintContext& context, const PrintImage& image, std::int32_t x, std::int32_t y) const
    {
        // The right edge is where the next part starts: a picture 40 wide at x 100 and scale 2
        // ends at 180.
        const std::int32_t right = x + image.width * m_scale;
        context.GetDevice().DrawImage({x, y, right, y + image.height * m_scale}, image);
        return right;
    }

    // Held by reference, so the font must outlive the printer.
    const CTextFont& m_font;
    int m_scale;
};

} // namespace

bool DTextBlock::PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection)
{
    if (!DBlock::PrintBody(context, pageData, selection) || !context.PrintRule(false) || !context.PrintRule(false))
        return false;
    // Every row up to the last object's, empty ones too.
    const char marker = context.DrawsLines() ? '|' : '!';
    const std::optional<RowPrinter> rows = RowPrinter::ForBlock(context, *this);
    std::string text;
    // Columns 0 to 99 limit a printed row to 100 characters. GetRowText turns false past the last
    // object, which ends the loop, and an empty block prints no row.
    for (std::uint32_t row = 0; GetRowText(row, 0, 99, text); ++row) {
        char number[16];
        // Row 0 gives a tab, "  1" and the marker. Ten digits with tab, marker and terminator take
        // 13 of the 16 characters. The picture path skips the tab, since RowPrinter indents by
        // itself.
        std::snprintf(number, sizeof number, "\t%3u%c", unsigned(row + 1), marker);
        if (!(rows ? rows->Print(context, number + 1, text) : context.PrintText(number + text, PrintContext::kWrap)))
            return false;
    }
    if (!context.PrintRule(false))
        return false;
    // The objects' records follow the keys' and the key field's.
    CPageData* objects = pageData.GetChild(2);
    // Headings and their tab stops are set up only for a compact listing that has objects to put
    // under them.
    if (selection.compact == 0 || GetCount() == 0)
        return DContainer::PrintBody(context, *objects, selection);
    PrintTabStops stops{17, 8, 10, 15, 6, 9, 12, 1, 1, 1, 5};
    // The stops stay installed until the return expression has printed the headings and every
    // object.
    ScopedTabStops installed(context, stops);
    return context.PrintColumnHeadings("TYPE\tCOORD\tSIGNAL\tNAME\tPARAMETERS", PrintContext::kWrap) &&
           context.PrintRule(false) && DContainer::PrintBody(context, *objects, selection);
}
