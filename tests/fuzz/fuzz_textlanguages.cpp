// Runs arbitrary sequences of the text block editor's steps over a text block of a project with two
// languages (the second one 16-bit when the input asks), one language or no text library: typing in
// either language, deleting, selecting, copy, cut and paste, plain text pasted, dynamic objects
// inserted and resized, changes of the row width and of the language. A reference model of the
// block (TextBlockReference) takes the same steps. After each step nothing has thrown, the objects
// stand in row and column order without overlapping, every language's letters on every row, the
// caret and the selection are the reference's; whenever no typing is going on, the order holds with
// each language current, every text of the block has its entry in every language, and every entry of
// the library is a text's.
#include "core/ObjectTypeIds.h"
#include "core/PropertySheets.h"
#include "editors/text/TextBlockEngine.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "model/StaticTextEdit.h"
#include "model/TTextBlockRules.h"
#include "model/TextBlockTyping.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "terminals/CurrentTerminal.h"
#include "tests/editors/TextEngineTestSupport.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/fuzz/TextBlockReference.h"
#include "tests/model/TextBlockTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

constexpr const char* kModel = "TARVIK70_410";
constexpr std::uint32_t kBlockNumber = 7;
constexpr int kSteps = 64;
constexpr std::uint32_t kWidths[] = {0, 20, 40, 80};

struct Input
{
    const std::uint8_t* data;
    std::size_t size;
    std::size_t at = 0;

    bool More() const { return at < size; }
    std::uint32_t Byte() { return at < size ? data[at++] : 0; }
    int Row() { return int(Byte() % 8); }
    int Col() { return int(Byte() % 48); }
};

// The letters a step types: the 8-bit languages' own, blanks and Enter, and Cyrillic where the
// language typed in is 16-bit.
char16_t Letter(std::uint32_t byte, bool wide)
{
    static const std::u16string kLetters = u"ABCDEFGHxyzÄÖÜß     |";
    static const std::u16string kCyrillic = u"ЖукДобрый";
    if (wide && byte % 4 == 0)
        return kCyrillic[byte / 4 % kCyrillic.size()];
    return kLetters[byte % kLetters.size()];
}

// The length the stand-in property sheet gives an analog numeric it edits.
std::uint32_t g_positions = 4;

bool SheetSettingPositions(DBase& object, int, bool)
{
    static_cast<DTxFieldObject&>(object).SetNumber("Positions", g_positions);
    return true;
}

[[noreturn]] void Fail(int step, const std::string& what)
{
    std::fprintf(stderr, "step %d: %s\n", step, what.c_str());
    std::abort();
}

// The languages of a project: two (the second 16-bit or not), one (16-bit or not), or no text
// library at all.
enum class Languages { Two, One, None };

// A new project of the model with its languages, current while it lives; the project made current
// before comes back at its end and the new one goes.
class LanguageProject
{
public:
    LanguageProject(Languages languages, bool wide, bool reuse) : m_previous(GetMain()->GetCurrentProject())
    {
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId(kModel);
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        if (!GetMain()->NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)))
            std::abort();
        project = GetMain()->GetCurrentProject();
        if (languages != Languages::None) {
            if (project->AddTextTable(nullptr, "Deutsch") != 0)
                std::abort();
            if (languages == Languages::Two && project->AddTextTable(nullptr, "Zweite") != 1)
                std::abort();
            if (wide)
                ProjectTextIndex::ConvertTableEncoding(*project->FindTextTable(languages == Languages::Two ? 1 : 0), true);
            project->SelectTextTable(0, true);
        }
        if (project->IsReUseIndexOn() != reuse)
            DProject::ToggleReUseIndex();
        m_user.QueueAnswer(MessageResult::Ok);  // to the question before a text block of 16-bit texts
        block = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(kBlockNumber, false));
        if (!block)
            std::abort();
        m_user.Clear();
    }
    ~LanguageProject()
    {
        GetMain()->SetCurrentProject(m_previous);
        DContainer::Position position = GetMain()->Find(project);
        GetMain()->DeleteAt(position);
    }
    LanguageProject(const LanguageProject&) = delete;
    LanguageProject& operator=(const LanguageProject&) = delete;

    // Each language's kind, in order; none without a text library.
    std::vector<bool> Wide() const
    {
        std::vector<bool> wide;
        for (const auto& [number, table] : project->BuiltTextIndex().UserTables())
            wide.push_back(table->IsUniCode());
        return wide;
    }

    DProject* project = nullptr;
    DTextBlock* block = nullptr;

private:
    DProject* m_previous;
    RecordingUserInteraction m_user;  // answers every message with its default button
};

// The stand-in sheet of analog numerics for a scope; the sheet registered before comes back.
class ScopedSheet
{
public:
    ScopedSheet() : m_previous(FindPropertySheet(kTypeTxAnaNumeric))
    {
        RegisterPropertySheet(kTypeTxAnaNumeric, &SheetSettingPositions);
    }
    ~ScopedSheet() { RegisterPropertySheet(kTypeTxAnaNumeric, m_previous); }
    ScopedSheet(const ScopedSheet&) = delete;
    ScopedSheet& operator=(const ScopedSheet&) = delete;

private:
    PropertySheetLauncher m_previous;
};

std::vector<std::uint32_t> NumbersOf(DTextLibraryTable& table)
{
    std::vector<DBase*> entries;
    table.AppendChildrenTo(entries);
    std::vector<std::uint32_t> numbers;
    for (const DBase* entry : entries)
        if (const auto* text = dynamic_cast<const DTextLibraryTextBase*>(entry))
            numbers.push_back(text->GetNumber());
    return numbers;
}

// The objects of a block with each language's letters of its fixed texts ("|" for a line end).
std::string DescribeLetters(DTextBlock& block)
{
    std::string out;
    for (const auto& child : block.Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        out += "\n  " + std::to_string(object.GetRow()) + "," + std::to_string(object.GetCol()) + "-" +
               std::to_string(object.GetEnd().row) + "," + std::to_string(object.GetEnd().col);
        if (auto* text = dynamic_cast<DTxStaticText*>(&object))
            for (std::u16string letters : LanguageTexts(text->GetUnlistedText()->GetValue())) {
                std::replace(letters.begin(), letters.end(), u'\r', u'|');
                out += " \"" + Utf16ToAnsi(letters) + "\"";
            }
        else
            out += " object";
    }
    return out;
}

// The first object that starts before a static string ends in the given language's own letters (a
// 16-bit language's letters, not the reference it shows), measured by the block's layout rules.
std::string FindLetterOverlap(DTextBlock& block, std::size_t language)
{
    const TextGeometry geometry = block.GetGeometry();
    const DTxObject* previous = nullptr;
    TxCell end;
    for (const auto& child : block.Children()) {
        auto& object = static_cast<DTxObject&>(*child);
        if (previous && object.GetCell() < end)
            return "letters of the text at " + std::to_string(previous->GetRow()) + "," +
                   std::to_string(previous->GetCol()) + " reach " + std::to_string(end.row) + "," +
                   std::to_string(end.col) + " in" + DescribeLetters(block);
        previous = &object;
        end = object.GetEnd();
        if (auto* text = dynamic_cast<DTxStaticString*>(&object)) {
            const std::vector<std::u16string> letters = LanguageTexts(text->GetUnlistedText()->GetValue());
            if (language < letters.size())
                end = std::max(end, geometry.CellAfter(letters[language], object.GetCell()));
        }
    }
    return {};
}

// With no typing going on: the layout holds with each language current, each language's letters
// stay inside their cells, each text of the block has its entry in every language, and every entry
// but an empty one is some text's.
void CheckLanguages(DProject& project, DTextBlock& block, int step)
{
    ProjectTextIndex& index = project.BuiltTextIndex();
    DTextLibraryTable* current = index.GetCurrentTextTable();
    std::size_t language = 0;
    for (const auto& [number, table] : index.UserTables()) {
        index.SetCurrentTextTable(table);
        std::string fault = FindLayoutFault(block);
        if (!fault.empty())
            fault += DescribeLetters(block);
        else
            fault = FindLetterOverlap(block, language);
        index.SetCurrentTextTable(current);
        if (!fault.empty())
            Fail(step, "language " + std::to_string(number) + ": " + fault);
        ++language;
    }
    std::map<std::uint32_t, std::size_t> references = project.CountTextReferences();
    for (const auto& [number, count] : references) {
        if (number == 0)
            continue;
        for (const auto& [language, table] : index.UserTables()) {
            std::string text;
            std::u16string wide;
            if (!ProjectTextIndex::GetEntryText(*table, number, text, wide))
                Fail(step, "text " + std::to_string(number) + " lost in language " + std::to_string(language));
        }
    }
    if (index.UserTables().empty())
        return;
    for (std::uint32_t number : NumbersOf(*index.UserTables().begin()->second)) {
        std::string text;
        std::u16string wide;
        ProjectTextIndex::GetEntryText(*index.UserTables().begin()->second, number, text, wide);
        if (references[number] == 0 && !(text.empty() && wide.empty()))
            Fail(step, "entry " + std::to_string(number) + " is no text's: \"" + text + "\"");
    }
}

// One input's run: the project, its block in the editor's engine, and the reference taking the
// same steps; the steps so far are kept for a report.
struct Run
{
    DProject& project;
    DTextBlock& block;
    TextBlockEngine& engine;
    RecordingTextHost& host;
    TextBlockReference& reference;
    std::vector<bool> wide;
    bool enter = false;  // "|" is Enter; otherwise Ctrl+Enter, a line end alone
    std::string steps;

    void Note(const std::string& step) { steps += "\n  " + step; }
};

std::string Printable(const std::u16string& text)
{
    std::string out;
    for (char16_t unit : text) {
        char hex[8];
        std::snprintf(hex, sizeof hex, "\\x%X", unsigned(unit));
        out += unit >= 32 && unit < 127 ? std::string(1, char(unit)) : hex;
    }
    return out;
}

// The block's objects as the reference shows them: each fixed text with every language's letters
// (being typed, as typed; otherwise its library entry's; without a library its own), each dynamic
// object with its cells.
TextBlockReference::Rows EngineRows(const Run& run)
{
    const std::size_t languages = std::max<std::size_t>(run.wide.size(), 1);
    std::vector<TextBlockReference::Piece> pieces;
    for (const auto& child : run.block.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        TextBlockReference::Piece piece{{object.GetRow(), object.GetCol()}, 0, {}};
        if (const auto* text = dynamic_cast<const DTxStaticText*>(&object)) {
            if (const StaticTextEdit* edit = text->GetEdit()) {
                for (std::size_t language = 0; language < edit->Count(); ++language)
                    piece.letters.push_back(edit->Text(language));
            } else {
                piece.letters = LanguageTexts(const_cast<DTxStaticText*>(text)->GetUnlistedText()->GetValue());
            }
            if (piece.letters.empty()) {
                const std::string shown = text->GetText();
                const std::u16string units = StaticTextEdit::Widened(shown.substr(0, shown.find('\0')));
                for (std::size_t language = 0; language < languages; ++language)
                    piece.letters.push_back(run.wide.empty() ? units : ConvertLetters(units, false, run.wide[language]));
            }
        } else if (!object.IsEndOfBlock()) {
            piece.dynamicLength = object.GetLength();
        }
        pieces.push_back(std::move(piece));
    }
    return TextBlockReference::Render(pieces, run.block.GetBlockWidth(), DTextBlock::IsUnicodeProject(), languages);
}

std::string DescribeRows(const TextBlockReference::Rows& rows)
{
    std::string out;
    for (std::size_t language = 0; language < rows.size(); ++language)
        for (std::size_t row = 0; row < rows[language].size(); ++row)
            out += "\n    " + std::to_string(language) + "/" + std::to_string(row) + " \"" +
                   Printable(rows[language][row]) + "\"";
    return out;
}

std::string CellText(TxCell cell)
{
    return std::to_string(cell.row) + "," + std::to_string(cell.col);
}

std::string CellText(RefCell cell)
{
    return std::to_string(cell.row) + "," + std::to_string(cell.col);
}

// Every language's letters on every row, the caret and the selection are the reference's.
void CompareWithReference(const Run& run, int step)
{
    std::string fault;
    const TextBlockReference::Rows engineRows = EngineRows(run);
    const TextBlockReference::Rows referenceRows = run.reference.GetRows();
    const TxCell caret{std::uint32_t(run.engine.GetCaretRow()), std::uint32_t(run.engine.GetCaretCol())};
    const RefCell referenceCaret = run.reference.GetCaret();
    TxCell start, end;
    run.engine.GetSelection(start, end);
    const auto [referenceStart, referenceEnd] = run.reference.GetSelection();
    if (engineRows != referenceRows)
        fault = "letters differ";
    else if (caret.row != referenceCaret.row || caret.col != referenceCaret.col)
        fault = "caret at " + CellText(caret) + ", the reference's at " + CellText(referenceCaret);
    else if (run.engine.HasSelection() != run.reference.HasSelection() ||
             (run.engine.HasSelection() && (start.row != referenceStart.row || start.col != referenceStart.col ||
                                            end.row != referenceEnd.row || end.col != referenceEnd.col)))
        fault = "selection " + CellText(start) + "-" + CellText(end) + ", the reference's " + CellText(referenceStart) +
                "-" + CellText(referenceEnd);
    if (fault.empty())
        return;
    Fail(step, fault + "\n steps:" + run.steps + "\n block:" + DescribeRows(engineRows) + "\n reference:" +
                   DescribeRows(referenceRows) + "\n objects:" + DescribeLetters(run.block) +
                   "\n reference objects:" + run.reference.Describe());
}

void Check(const Run& run, int step)
{
    const std::string fault = FindLayoutFault(run.block);
    if (!fault.empty())
        Fail(step, fault + DescribeLetters(run.block) + "\n steps:" + run.steps);
    CompareWithReference(run, step);
    if (!run.block.GetTyping())
        CheckLanguages(run.project, run.block, step);
}

// A letter as the engine takes it (the terminal's 8-bit character, and the letter itself for a
// 16-bit language current) and as the reference takes it (in the current language's form).
void TypeLetter(Run& run, char16_t letter, bool wide)
{
    if (letter == u'|' && run.enter) {
        // Enter as the view takes it: a line end, then the next row's start where rows do not
        // end at line ends.
        run.engine.TypeChar('\r');
        if (run.block.GetBlockWidth() > 0 || DTextBlock::IsUnicodeProject()) {
            run.engine.CaretDown();
            run.engine.CaretHome();
        }
        run.reference.Enter();
        return;
    }
    const char character = letter == u'|' ? '\r' : Utf16ToOem(std::u16string(1, letter))[0];
    run.engine.TypeChar(character, wide ? std::optional<char16_t>(letter) : std::nullopt);
    run.reference.TypeChar(letter == u'|'                  ? kRefLineEnd
                           : run.reference.IsWideCurrent() ? letter
                                                           : char16_t(static_cast<unsigned char>(character)));
}

void Step(Input& in, Run& run)
{
    DProject& project = run.project;
    TextBlockEngine& engine = run.engine;
    TextBlockReference& reference = run.reference;
    const bool wide = project.IsMultiLanguageActive();
    const std::uint32_t op = in.Byte() % 20;
    switch (op) {
    case 0:
    case 1:
    case 2:
    case 3: {
        // Typed as the keyboard does: the 8-bit character, and the letter for a 16-bit language.
        std::u16string typed;
        for (std::uint32_t n = 1 + in.Byte() % 6; n > 0; --n) {
            const char16_t letter = Letter(in.Byte(), wide);
            TypeLetter(run, letter, wide);
            typed += letter;
        }
        run.Note("type \"" + Printable(typed) + "\"");
        break;
    }
    case 4:
    case 5: {
        const bool extend = op == 5;
        const int row = in.Row();
        const int col = in.Col();
        engine.MoveCaret(row, col, extend);
        reference.MoveCaret(row, col, extend);
        run.Note(std::string(extend ? "select to " : "caret to ") + std::to_string(row) + "," + std::to_string(col));
        break;
    }
    case 6: {
        // Shift and an arrow, Home or End.
        run.host.shift = true;
        using Move = void (TextBlockEngine::*)();
        static constexpr Move kMoves[] = {&TextBlockEngine::CaretLeft, &TextBlockEngine::CaretRight,
                                          &TextBlockEngine::CaretUp,   &TextBlockEngine::CaretDown,
                                          &TextBlockEngine::CaretHome, &TextBlockEngine::CaretEnd};
        using ReferenceMove = void (TextBlockReference::*)(bool);
        static constexpr ReferenceMove kReferenceMoves[] = {
            &TextBlockReference::CaretLeft, &TextBlockReference::CaretRight, &TextBlockReference::CaretUp,
            &TextBlockReference::CaretDown, &TextBlockReference::CaretHome,  &TextBlockReference::CaretEnd};
        static constexpr const char* kNames[] = {"Left", "Right", "Up", "Down", "Home", "End"};
        const std::uint32_t count = 1 + in.Byte() % 8;
        const std::uint32_t move = in.Byte() % std::size(kMoves);
        for (std::uint32_t n = count; n > 0; --n) {
            (engine.*kMoves[move])();
            (reference.*kReferenceMoves[move])(true);
        }
        run.host.shift = false;
        run.Note("Shift+" + std::string(kNames[move]) + " x" + std::to_string(count));
        break;
    }
    case 7:
        engine.DeleteAtCaret();
        reference.DeleteAtCaret();
        run.Note("Delete");
        break;
    case 8:
        engine.Backspace();
        reference.Backspace();
        run.Note("Backspace");
        break;
    case 9:
        engine.Copy();
        reference.Copy();
        run.Note("Copy");
        break;
    case 10:
        engine.Cut();
        reference.Cut();
        run.Note("Cut");
        break;
    case 11:
        engine.Paste();
        reference.Paste();
        run.Note("Paste");
        break;
    case 12: {
        std::u16string text;
        for (std::uint32_t n = 1 + in.Byte() % 8; n > 0; --n) {
            const char16_t letter = Letter(in.Byte(), wide);
            text += letter == u'|' ? std::u16string(u"\r\n") : std::u16string(1, letter);
        }
        engine.PasteText(text, false);
        reference.PasteText(text);
        std::u16string shown = text;
        std::erase(shown, u'\n');
        std::replace(shown.begin(), shown.end(), u'\r', u'|');
        run.Note("paste text \"" + Printable(shown) + "\"");
        break;
    }
    case 13:
        engine.ToggleOverwrite();
        reference.ToggleOverwrite();
        run.Note("Insert");
        break;
    case 14:
        g_positions = 1 + in.Byte() % 8;
        engine.InsertDynamicObject(kTypeTxAnaNumeric);
        reference.InsertDynamic(g_positions);
        run.Note("analog numeric of " + std::to_string(g_positions));
        break;
    case 15:
        g_positions = 1 + in.Byte() % 8;
        engine.EditObjectAt(engine.GetCaretRow(), engine.GetCaretCol());
        reference.ResizeDynamicAtCaret(g_positions);
        run.Note("object at the caret to " + std::to_string(g_positions));
        break;
    case 16: {
        // The language box.
        const int language = int(in.Byte() % 2);
        project.SelectTextTable(language, true);
        reference.SelectLanguage(std::size_t(language));
        run.Note("language " + std::to_string(language));
        break;
    }
    case 17: {
        // A model of another display: the block takes its width, the caret cell follows its object.
        const std::uint32_t width = kWidths[in.Byte() % std::size(kWidths)];
        engine.EndTyping();
        reference.EndTyping();
        TxCell carried{std::uint32_t(engine.GetCaretRow()), std::uint32_t(engine.GetCaretCol())};
        run.block.SetBlockWidth(width, carried);
        engine.MoveCaret(int(carried.row), int(carried.col), false);
        reference.SetWidth(width);
        run.Note("width " + std::to_string(width));
        break;
    }
    case 18:
        engine.RelayoutText();
        reference.Relayout();
        run.Note("Ctrl+F11");
        break;
    default:
        engine.EndTyping();
        reference.EndTyping();
        run.Note("typing ends");
        break;
    }
}

// The limits the reference takes from the model's text block adapter.
TextBlockReference::Setup ReferenceSetup(const LanguageProject& made)
{
    TextBlockReference::Setup setup;
    setup.wide = made.Wide();
    setup.width = made.block->GetBlockWidth();
    const TTextBlockRules& rules = DTextBlock::GetTextBlockRules() ? *DTextBlock::GetTextBlockRules() : TTextBlockRules::Base();
    setup.lastCaretRow = rules.GetLastRow();
    setup.lineLength = rules.GetMaxColumns();
    setup.maxRows = rules.GetMaxRows();
    const Terminal* terminal = GetCurrentTerminal();
    setup.dynamicLimit = terminal && terminal->GetCount12() > 0 ? std::size_t(terminal->GetCount12()) : 0;
    return setup;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    StartFuzzProject(GetTerminalModelRegistry().FindModelId(kModel));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    Input in{data, size};
    // Bit 0: a 16-bit language; bit 1: index re-use; bits 2-3: the width; bits 5-7: two languages
    // with "|" typed as Ctrl+Enter (0 to 3, as the inputs made before the other kinds), or two
    // languages (4, 7), one (5) or no text library (6) with "|" typed as Enter when bit 4 is set.
    const std::uint32_t options = in.Byte();
    const std::uint32_t kind = options >> 5;
    const Languages languages = kind == 5 ? Languages::One : kind == 6 ? Languages::None : Languages::Two;
    LanguageProject made(languages, options % 2 != 0, options / 2 % 2 != 0);
    DTextBlock& block = *made.block;
    block.SetBlockWidth(kWidths[options / 4 % std::size(kWidths)]);
    const ScopedSheet sheet;
    RecordingTextHost host;
    TextBlockEngine engine;
    engine.Bind(&block, &host);
    engine.SetVisibleSize(10, 50);
    TextBlockReference reference(ReferenceSetup(made));
    Run run{*made.project, block, engine, host, reference, made.Wide(), kind >= 4 && (options & 0x10) != 0, {}};
    const std::vector<bool> wide = made.Wide();
    run.Note(std::string(wide.empty() ? "no text library" : wide.size() == 1 ? "one language" : "two languages") +
             (std::find(wide.begin(), wide.end(), true) != wide.end() ? " (16-bit)" : "") + ", width " +
             std::to_string(block.GetBlockWidth()) + ", \"|\" typed as " + (run.enter ? "Enter" : "Ctrl+Enter"));
    for (int step = 0; in.More() && step < kSteps && block.GetCount() < 400; ++step) {
        try {
            Step(in, run);
        } catch (const std::exception& error) {
            Fail(step, std::string("exception: ") + error.what());
        }
        Check(run, step);
    }
    engine.EndTyping();
    reference.EndTyping();
    Check(run, kSteps);
    engine.Bind(nullptr, nullptr);
    return 0;
}
