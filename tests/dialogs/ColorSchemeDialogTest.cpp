/*
 * Drives the colour scheme dialog without a user and checks what it lists, saves, deletes and
 * applies. The fixture opens a project for a suitable terminal model, takes the scheme folder from
 * that project's terminal, and writes small .clr files there. Open must therefore come before
 * WriteScheme and Show. Name prompts are answered from a list in the derived dialog, message boxes
 * from answers queued in the recording user interaction. Results are read back from the dialog's
 * working scheme, from the files on disk, or from the colours of the project's objects.
 */
#include "dialogs/setup/CDiaColorScheme.h"

#include "core/DFColor.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "drivers/DriverSelection.h"
#include "model/DBlockContainer.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrTrend.h"
#include "model/DGraphicBlock.h"
#include "model/ProjectAccessors.h"
#include "model/TGrTrendRules.h"
#include "platform/RecordingUserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/project/ShippedDrivers.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/TestSettings.h"
#include "uikit/CColorFieldListBox.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QCheckBox>
#include <QListWidget>

#include <fstream>
#include <functional>
#include <sstream>

namespace {

namespace fs = std::filesystem;

constexpr const char* kDefault = "[Current default]";

// The dialog with its name prompt answered by the test.
class ColorSchemeDialog : public CDiaColorScheme
{
public:
    std::vector<std::string> answers;  // names the prompts take, in order; none left: Cancel
    std::vector<std::string> prompts;  // the group texts the prompts showed

protected:
    // The prompt is recorded before the answers are looked at, so a cancelled prompt counts too.
    // Each call uses up one answer, which is why the tests set the list again before every save or
    // delete.
    bool AskName(std::string& name, const std::string& groupText) override
    {
        prompts.push_back(groupText);
        if (answers.empty())
            return false;
        name = answers.front();
        answers.erase(answers.begin());
        return true;
    }
};

// The first model that answers yes; with colours, only among the models that show colours.
std::uint32_t ModelWhere(const std::function<bool(const Terminal&)>& wanted, bool colours = true)
{
    // Table order decides between several fitting models. CreateTerminal may give nothing for a
    // row, so the pointer is tested before the model is asked. The result 0 means that no model
    // fits, and Open fails on it.
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id); terminal && (!colours || terminal->HasColors()) && wanted(*terminal))
            return row.id;
    return 0;
}

unsigned TrendCurves(const Terminal& model)
{
    // The model's questions are not const; a model of the same id answers them.
    std::unique_ptr<Terminal> terminal = CreateTerminal(model.GetModelId());
    // The local terminal stays alive until the curve count has been read. A model without the
    // trend object kind counts as 0 curves, even if it has trend rules.
    const TGrTrendRules* trend = terminal ? TGrTrendRules::Of(*terminal) : nullptr;
    return trend && terminal->HasObjectKind(kTypeGrTrend) ? trend->GetCurveCount() : 0;
}

DFColor* ColourField(DBase& object, std::string_view key)
{
    FieldRef ref;
    // Walks the field levels from 0 until a level has no enumerator, and within a level the fields
    // until GetFieldRef finds no more. The first field with the key ends the search; if it is no
    // colour the cast gives null, just as an unknown key does.
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (ref.field->GetKeyName() == key)
                return dynamic_cast<DFColor*>(ref.field);
    return nullptr;
}

std::string ReadFile(const fs::path& path)
{
    // Binary mode keeps the line ends as they are, so two reads can be compared byte for byte. A
    // file that cannot be opened reads as empty text.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A colour model's project with a graphic block, in a program folder of the test's own.
class ColorSchemeDialogTest : public testing::Test
{
protected:
    ColorSchemeDialogTest() { UseShippedDrivers(); }
    ~ColorSchemeDialogTest() override
    {
        // The destructor body runs before the members go, so the project is given up while m_main,
        // the user interaction and the program folder still exist.
        m_main.SetCurrentProject(nullptr);
        ResetTestSettings();
    }

    void Open(std::uint32_t model)
    {
        ASSERT_NE(model, 0u);
        const DriverSelectionTexts driver = CreateTerminal(model)->GetDefaultDriver();
        // The model's own default driver is tried first; the empty selection is used only if that
        // project cannot be made.
        ASSERT_TRUE(m_main.NewProjectFor(model, DriverSelection(driver.driverId, driver.protocol, driver.model)) ||
                    m_main.NewProjectFor(model, {}));
        // The folder depends on the terminal, so it is set anew with each project.
        m_folder = ColorSchemeFolder(*Project().GetTerminal());
    }

    DProject& Project() const { return *m_main.GetCurrentProject(); }

    // Shows the dialog for the project's model with the scheme name.
    void Show(ColorSchemeDialog& dialog, const std::string& name)
    {
        dialog.SetTerminal(*Project().GetTerminal());
        dialog.SetSchemeName(name);
        dialog.show();
    }

    void WriteScheme(const std::string& name, const std::string& body)
    {
        // Creating a folder that exists already is no error, so a test may write several schemes.
        // The stream is a temporary that closes at the end of the next statement, so the file is
        // complete before a dialog reads it.
        fs::create_directories(m_folder);
        std::ofstream(m_folder / (name + ".clr"), std::ios::binary) << "[ColorScheme]\n" << body;
    }

    static std::vector<int> ListedEntries(const CDiaColorScheme& dialog)
    {
        // A row's position is not its entry number, because the list may leave entries out; the
        // number is kept in the row's user data. Sorting makes the result independent of the order
        // shown.
        auto* list = Control<CColorFieldListBox>(dialog, CDiaColorScheme::IDC_FIELDS);
        std::vector<int> entries;
        for (int row = 0; row < list->count(); ++row)
            entries.push_back(list->item(row)->data(Qt::UserRole).toInt());
        std::sort(entries.begin(), entries.end());
        return entries;
    }

    static void SelectEntries(const CDiaColorScheme& dialog, std::initializer_list<int> entries)
    {
        auto* list = Control<CColorFieldListBox>(dialog, CDiaColorScheme::IDC_FIELDS);
        // The old selection is dropped first, so exactly the given entries end up selected. An
        // entry that is not listed is passed over without a failure.
        list->clearSelection();
        for (int row = 0; row < list->count(); ++row)
            for (int entry : entries)
                if (list->item(row)->data(Qt::UserRole).toInt() == entry)
                    list->item(row)->setSelected(true);
    }

    static void ChooseScheme(const CDiaColorScheme& dialog, const char* name)
    {
        auto* combo = Control<QComboBox>(dialog, CDiaColorScheme::IDC_SCHEME);
        const int index = combo->findText(QString::fromLatin1(name));
        ASSERT_GE(index, 0) << name;
        combo->setCurrentIndex(index);
        // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the
        // test emits it itself.
        Q_EMIT combo->activated(index);
    }

    // Declared first and so destroyed last: the program folder outlasts DMain and everything that
    // may use files in it.
    const ScopedProgramFolder m_programFolder;
    DMain m_main;
    fs::path m_folder;
    RecordingUserInteraction m_user;
};

// Trend plot colours are listed as far as the model's trends have curves for them.
TEST_F(ColorSchemeDialogTest, TrendPlotEntriesFollowTheModelsCurves)
{
    struct Case
    {
        const char* name;
        std::function<bool(unsigned)> curves;
        // Entries in neither list are not checked. With two to five curves, for example, 54 and 55
        // must be there and 56 to 59 must not, while 52, 53 and 60 are left open.
        std::vector<int> listed, unlisted;
    };
    const Case cases[] = {
        {"no trends", [](unsigned c) { return c == 0; }, {}, {52, 53, 54, 55, 56, 57, 58, 59, 60}},
        {"two to five curves", [](unsigned c) { return c >= 2 && c < 6; }, {54, 55}, {56, 57, 58, 59}},
        {"six curves", [](unsigned c) { return c >= 6; }, {54, 55, 56, 57, 58, 59}, {}},
    };
    int tried = 0;
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        // The list depends on the model's object kinds only: models without colours serve too.
        const std::uint32_t model = ModelWhere([&](const Terminal& t) { return row.curves(TrendCurves(t)); }, false);
        // A group without a model is skipped here, but the count after the loop then stays below 3
        // and fails the test.
        if (!model)
            continue;
        ++tried;
        Open(model);
        ColorSchemeDialog dialog;
        Show(dialog, kDefault);
        const std::vector<int> entries = ListedEntries(dialog);
        for (int entry : row.listed)
            EXPECT_NE(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
        for (int entry : row.unlisted)
            EXPECT_EQ(std::find(entries.begin(), entries.end(), entry), entries.end()) << entry;
        dialog.reject();
    }
    EXPECT_EQ(tried, 3);
}

// Two entries of different colours show the mixed colour; applying it changes nothing.
TEST_F(ColorSchemeDialogTest, AMixedSelectionAppliesNothing)
{
    Open(ModelWhere([](const Terminal&) { return true; }));
    // The two keys are entries 0 and 3, the ones selected below. Their colours must differ, or the
    // button would have one common colour to show.
    WriteScheme("Mixed", "GraphicBlockBgColor=3\nTextBlockBgColor=5\n");
    ColorSchemeDialog dialog;
    Show(dialog, "Mixed");
    ASSERT_EQ(dialog.GetSchemeName(), "Mixed");
    SelectEntries(dialog, {0, 3});
    auto* button = Control<CColorSchemeSelectButton>(dialog, CDiaColorScheme::IDC_EDIT_COLOR);
    EXPECT_EQ(button->GetColor().GetValue(), CDiaColorScheme::kMixed);
    // The button still holds the mixed value, which is no colour. If it were applied like one,
    // both entries would lose their own colours.
    dialog.ApplyColorToSelection();
    EXPECT_EQ(dialog.GetWorkingScheme().GetColor(0), 3u);
    EXPECT_EQ(dialog.GetWorkingScheme().GetColor(3), 5u);
    EXPECT_FALSE(dialog.IsModified());
    dialog.reject();
}

// Save as writes the number of colours and every entry in entry order, asks before it overwrites
// a scheme, and writes nothing on No; a name that is no plain file name is refused.
TEST_F(ColorSchemeDialogTest, SaveAsWritesTheKeysInOrderAndAsksBeforeOverwriting)
{
    Open(ModelWhere([](const Terminal&) { return true; }));
    ColorSchemeDialog dialog;
    Show(dialog, kDefault);
    dialog.answers = {"Night"};
    dialog.OnSaveAs();
    const fs::path night = m_folder / "Night.clr";
    const std::string written = ReadFile(night);
    std::size_t at = written.find("[ColorScheme]");
    ASSERT_NE(at, std::string::npos);
    at = written.find("NumberOfColors=", at);
    ASSERT_NE(at, std::string::npos);
    // Each search starts at the previous hit, so a key written too early is not found and the
    // order is proven. The line break before the key ties the match to the start of a line, so the
    // end of a longer key does not count.
    for (std::size_t entry = 0; entry < DColorScheme::kEntryCount; ++entry) {
        const std::string key = std::string(DColorScheme::GetEntryName(entry)) + "=";
        const std::size_t next = written.find("\n" + key, at);
        ASSERT_NE(next, std::string::npos) << key;
        at = next + 1;
    }
    EXPECT_EQ(dialog.GetSchemeName(), "Night");
    EXPECT_EQ(dialog.prompts, std::vector<std::string>{"Save color scheme"});

    SelectEntries(dialog, {0});
    auto* button = Control<CColorSchemeSelectButton>(dialog, CDiaColorScheme::IDC_EDIT_COLOR);
    // One colour further, modulo 16, differs from the present one and stays within 0 to 15: 7
    // becomes 8, and 15 becomes 0. The working scheme now differs from the file, so an overwrite
    // can be told from a file left alone.
    button->SetColor(DFColor("Color", (dialog.GetWorkingScheme().GetColor(0) + 1) % 16));
    dialog.ApplyColorToSelection();
    m_user.Clear();
    // The answer is queued beforehand because the question comes up inside OnSaveAs. Clearing the
    // record first lets the count below cover this save alone.
    m_user.QueueAnswer(MessageResult::No);
    dialog.answers = {"Night"};
    dialog.OnSaveAs();
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Color scheme already exists. Overwrite?");
    EXPECT_EQ(ReadFile(night), written);

    m_user.Clear();
    m_user.QueueAnswer(MessageResult::Yes);
    dialog.answers = {"Night"};
    dialog.OnSaveAs();
    EXPECT_NE(ReadFile(night), written);

    m_user.Clear();
    // Joined to the scheme folder unchecked, this name would put the file one level higher, which
    // is where the last check looks.
    dialog.answers = {"../Escape"};
    dialog.OnSaveAs();
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Could not save color scheme.");
    EXPECT_FALSE(fs::exists(m_folder.parent_path() / "Escape.clr"));
    dialog.reject();
}

// Deleting the selected scheme falls back to the built-in one and its colours; a scheme file that
// lacks keys keeps the colours the dialog had for them.
TEST_F(ColorSchemeDialogTest, DeletingTheSelectedSchemeFallsBackToTheBuiltInColours)
{
    Open(ModelWhere([](const Terminal&) { return true; }));
    // A scheme fresh from its constructor holds the built-in colours and serves as the yardstick
    // for the dialog's.
    const DColorScheme defaults;
    const std::uint32_t other = (defaults.GetColor(0) + 1) % 16;
    WriteScheme("Partial", "GraphicBlockBgColor=" + std::to_string(other) + "\n");
    ColorSchemeDialog dialog;
    Show(dialog, kDefault);
    ChooseScheme(dialog, "Partial");
    EXPECT_EQ(dialog.GetWorkingScheme().GetColor(0), other);
    // Starts at 1 because entry 0 is the one key the file has.
    for (std::size_t entry = 1; entry < DColorScheme::kEntryCount; ++entry)
        EXPECT_EQ(dialog.GetWorkingScheme().GetColor(entry), defaults.GetColor(entry)) << entry;

    dialog.answers = {"Partial"};
    dialog.OnDelete();
    EXPECT_FALSE(fs::exists(m_folder / "Partial.clr"));
    EXPECT_EQ(dialog.GetSchemeName(), kDefault);
    EXPECT_EQ(dialog.GetWorkingScheme().GetColor(0), defaults.GetColor(0));
    // Partial was the only scheme written here, and the built-in one that is now selected cannot
    // be deleted.
    EXPECT_FALSE(Control<QPushButton>(dialog, CDiaColorScheme::IDC_DELETE)->isEnabled());
    dialog.reject();
}

// Changing only the "Show" filter is no change: OK on the built-in scheme closes without a word.
TEST_F(ColorSchemeDialogTest, TheFilterAloneDoesNotBlockOkOnTheBuiltInScheme)
{
    Open(ModelWhere([](const Terminal&) { return true; }));
    ColorSchemeDialog dialog;
    Show(dialog, kDefault);
    auto* filter = Control<QComboBox>(dialog, CDiaColorScheme::IDC_SHOW);
    filter->setCurrentIndex(4);
    // Setting the index alone does not count as a user's choice, so the signal is sent by hand.
    Q_EMIT filter->activated(4);
    EXPECT_FALSE(dialog.IsModified());
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_TRUE(m_user.Messages().empty());
    EXPECT_EQ(dialog.GetSchemeName(), kDefault);
}

// A colour changed on the built-in scheme cannot be kept under its name: OK refuses.
TEST_F(ColorSchemeDialogTest, AChangedBuiltInSchemeIsRefusedOnOk)
{
    Open(ModelWhere([](const Terminal&) { return true; }));
    ColorSchemeDialog dialog;
    Show(dialog, kDefault);
    SelectEntries(dialog, {0});
    auto* button = Control<CColorSchemeSelectButton>(dialog, CDiaColorScheme::IDC_EDIT_COLOR);
    button->SetColor(DFColor("Color", (dialog.GetWorkingScheme().GetColor(0) + 1) % 16));
    dialog.ApplyColorToSelection();
    dialog.accept();
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages()[0].text, "Cannot change [Current default].");
    // A refused OK leaves the dialog open with the changed colour, so the user can still save it
    // under another name.
    EXPECT_TRUE(dialog.isVisible());
    dialog.reject();
}

// Apply gives every object the scheme's colours, but with "Apply to all objects" off the
// foregrounds of lines and rectangles stay; the trend's six curves take the six plot colours.
TEST_F(ColorSchemeDialogTest, ApplyWithTheBoxOffKeepsTheShapeForegrounds)
{
    // Six curves are needed because the last loop checks a plot colour for each curve of the
    // trend.
    Open(ModelWhere([](const Terminal& t) { return t.IsOption50() && TrendCurves(t) >= 6; }));
    DBlock* made = GetBlockContainer()->CreateBlock(7, true);
    ASSERT_TRUE(made && made->IsGraphicBlock());
    auto add = [made]<class Kind>(std::unique_ptr<Kind> object) -> Kind& {
        // The reference is taken before the pointer is moved. The object itself stays where it is
        // on the heap and belongs to the block afterwards, so the reference stays good for the
        // rest of the test.
        Kind& added = *object;
        EXPECT_TRUE(made->AddTail(std::move(object)));
        return added;
    };
    DGrLine& line = add(std::make_unique<DGrLine>());
    DGrRectangle& rectangle = add(std::make_unique<DGrRectangle>());
    DGrTrend& trend = add(std::make_unique<DGrTrend>());
    std::string body;
    // The colours run from 1 to 14 and start again: entry 13 gets 14, entry 14 gets 1. None is 15,
    // the colour the shapes start with, so a kept foreground cannot be mistaken for an applied
    // one.
    for (std::size_t entry = 0; entry < DColorScheme::kEntryCount; ++entry)
        body += std::string(DColorScheme::GetEntryName(entry)) + "=" + std::to_string(1 + entry % 14) + "\n";
    WriteScheme("Bright", body);
    ColourField(line, "FgColor")->SetValue(15);
    ColourField(rectangle, "FgColor")->SetValue(15);
    // Building the block may have marked the project as modified; the mark is taken off so that it
    // can be seen to come from Apply.
    Project().SetModified(false);

    // The round that keeps the foregrounds must come first, since the other one overwrites the 15
    // it looks for.
    for (bool all : {false, true}) {
        SCOPED_TRACE(all ? "all objects" : "shapes kept");
        ColorSchemeDialog dialog;
        Show(dialog, "Bright");
        Control<QCheckBox>(dialog, CDiaColorScheme::IDC_APPLY_ALL)->setChecked(all);
        m_user.QueueAnswer(MessageResult::Yes);
        dialog.OnApply();
        const std::uint32_t kept = 15;
        // With the box on, the line takes entry 47, 1 + 47 % 14 = 6, and the rectangle entry 50,
        // which gives 9.
        EXPECT_EQ(ColourField(line, "FgColor")->GetValue(), all ? 1 + 47u % 14 : kept);
        EXPECT_EQ(ColourField(rectangle, "FgColor")->GetValue(), all ? 1 + 50u % 14 : kept);
        EXPECT_EQ(ColourField(trend, "BgColor")->GetValue(), 1 + 52u % 14);
        // Curve n takes entry 54 + n. The six expected colours are 13, 14, 1, 2, 3 and 4, in both
        // rounds.
        for (int curve = 0; curve < DGrTrend::kCurves; ++curve)
            EXPECT_EQ(trend.GetPlotColor(curve).GetValue(), 1 + (54u + unsigned(curve)) % 14) << curve;
        EXPECT_TRUE(Project().IsModified());
        dialog.reject();
    }
}

} // namespace
