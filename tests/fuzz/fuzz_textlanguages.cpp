// Runs arbitrary sequences of the text block editor's steps over a text block of a project with two
// languages (the second one 16-bit when the input asks): typing in either language, deleting,
// selecting, copy, cut and paste, plain text pasted, dynamic objects inserted and resized, changes of
// the row width and of the language. After each step nothing has thrown and the objects stand in
// row and column order without overlapping; whenever no typing is going on, that holds with each
// language current, every text of the block has its entry in every language, and every entry of the
// library is a text's.
#include "core/ObjectTypeIds.h"
#include "core/PropertySheets.h"
#include "editors/text/TextBlockEngine.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTxDynamicKinds.h"
#include "model/ProjectAccessors.h"
#include "model/ProjectTextIndex.h"
#include "model/TextBlockTyping.h"
#include "platform/RecordingUserInteraction.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "tests/editors/TextEngineTestSupport.h"
#include "tests/fuzz/FuzzProject.h"
#include "tests/model/TextBlockTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <map>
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

// A new project of the model with two languages, current while it lives; the project made current
// before comes back at its end and the new one goes.
class TwoLanguageProject
{
public:
    TwoLanguageProject(bool secondWide, bool reuse) : m_previous(GetMain()->GetCurrentProject())
    {
        const std::uint32_t id = GetTerminalModelRegistry().FindModelId(kModel);
        const DriverSelectionTexts driver = CreateTerminal(id)->GetDefaultDriver();
        if (!GetMain()->NewProjectFor(id, DriverSelection(driver.driverId, driver.protocol, driver.model)))
            std::abort();
        project = GetMain()->GetCurrentProject();
        if (project->AddTextTable(nullptr, "Deutsch") != 0 || project->AddTextTable(nullptr, "Zweite") != 1)
            std::abort();
        if (secondWide)
            ProjectTextIndex::ConvertTableEncoding(*project->FindTextTable(1), true);
        project->SelectTextTable(0, true);
        if (project->IsReUseIndexOn() != reuse)
            DProject::ToggleReUseIndex();
        m_user.QueueAnswer(MessageResult::Ok);  // to the question before a text block of 16-bit texts
        block = static_cast<DTextBlock*>(GetBlockContainer()->CreateBlock(kBlockNumber, false));
        if (!block)
            std::abort();
        m_user.Clear();
    }
    ~TwoLanguageProject()
    {
        GetMain()->SetCurrentProject(m_previous);
        DContainer::Position position = GetMain()->Find(project);
        GetMain()->DeleteAt(position);
    }
    TwoLanguageProject(const TwoLanguageProject&) = delete;
    TwoLanguageProject& operator=(const TwoLanguageProject&) = delete;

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
    for (std::uint32_t number : NumbersOf(*index.UserTables().begin()->second)) {
        std::string text;
        std::u16string wide;
        ProjectTextIndex::GetEntryText(*index.UserTables().begin()->second, number, text, wide);
        if (references[number] == 0 && !(text.empty() && wide.empty()))
            Fail(step, "entry " + std::to_string(number) + " is no text's: \"" + text + "\"");
    }
}

void Check(DProject& project, DTextBlock& block, int step)
{
    const std::string fault = FindLayoutFault(block);
    if (!fault.empty())
        Fail(step, fault + DescribeLetters(block));
    if (!block.GetTyping())
        CheckLanguages(project, block, step);
}

void Step(Input& in, DProject& project, DTextBlock& block, TextBlockEngine& engine, RecordingTextHost& host)
{
    const bool wide = project.IsMultiLanguageActive();
    switch (in.Byte() % 20) {
    case 0:
    case 1:
    case 2:
    case 3: {
        // Typed as the keyboard does: the 8-bit character, and the letter for a 16-bit language.
        for (std::uint32_t n = 1 + in.Byte() % 6; n > 0; --n) {
            const char16_t letter = Letter(in.Byte(), wide);
            const char character = letter == u'|' ? '\r' : Utf16ToOem(std::u16string(1, letter))[0];
            engine.TypeChar(character, wide ? std::optional<char16_t>(letter) : std::nullopt);
        }
        break;
    }
    case 4:
        engine.MoveCaret(in.Row(), in.Col(), false);
        break;
    case 5:
        engine.MoveCaret(in.Row(), in.Col(), true);
        break;
    case 6: {
        // Shift and an arrow, Home or End.
        host.shift = true;
        using Move = void (TextBlockEngine::*)();
        static constexpr Move kMoves[] = {&TextBlockEngine::CaretLeft, &TextBlockEngine::CaretRight,
                                          &TextBlockEngine::CaretUp,   &TextBlockEngine::CaretDown,
                                          &TextBlockEngine::CaretHome, &TextBlockEngine::CaretEnd};
        for (std::uint32_t n = 1 + in.Byte() % 8, move = in.Byte(); n > 0; --n)
            (engine.*kMoves[move % std::size(kMoves)])();
        host.shift = false;
        break;
    }
    case 7:
        engine.DeleteAtCaret();
        break;
    case 8:
        engine.Backspace();
        break;
    case 9:
        engine.Copy();
        break;
    case 10:
        engine.Cut();
        break;
    case 11:
        engine.Paste();
        break;
    case 12: {
        std::u16string text;
        for (std::uint32_t n = 1 + in.Byte() % 8; n > 0; --n) {
            const char16_t letter = Letter(in.Byte(), wide);
            text += letter == u'|' ? std::u16string(u"\r\n") : std::u16string(1, letter);
        }
        engine.PasteText(text, false);
        break;
    }
    case 13:
        engine.ToggleOverwrite();
        break;
    case 14:
        g_positions = 1 + in.Byte() % 8;
        engine.InsertDynamicObject(kTypeTxAnaNumeric);
        break;
    case 15:
        g_positions = 1 + in.Byte() % 8;
        engine.EditObjectAt(engine.GetCaretRow(), engine.GetCaretCol());
        break;
    case 16:
        // The language box.
        project.SelectTextTable(int(in.Byte() % 2), true);
        break;
    case 17: {
        // A model of another display: the block takes its width, the caret cell follows its object.
        engine.EndTyping();
        TxCell carried{std::uint32_t(engine.GetCaretRow()), std::uint32_t(engine.GetCaretCol())};
        block.SetBlockWidth(kWidths[in.Byte() % std::size(kWidths)], carried);
        engine.MoveCaret(int(carried.row), int(carried.col), false);
        break;
    }
    case 18:
        engine.RelayoutText();
        break;
    default:
        engine.EndTyping();
        break;
    }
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
    const std::uint32_t options = in.Byte();
    TwoLanguageProject made(options % 2 != 0, options / 2 % 2 != 0);
    DTextBlock& block = *made.block;
    block.SetBlockWidth(kWidths[options / 4 % std::size(kWidths)]);
    const ScopedSheet sheet;
    RecordingTextHost host;
    TextBlockEngine engine;
    engine.Bind(&block, &host);
    engine.SetVisibleSize(10, 50);
    for (int step = 0; in.More() && step < kSteps && block.GetCount() < 400; ++step) {
        try {
            Step(in, *made.project, block, engine, host);
        } catch (const std::exception& error) {
            Fail(step, std::string("exception: ") + error.what());
        }
        Check(*made.project, block, step);
    }
    engine.EndTyping();
    Check(*made.project, block, kSteps);
    engine.Bind(nullptr, nullptr);
    return 0;
}
