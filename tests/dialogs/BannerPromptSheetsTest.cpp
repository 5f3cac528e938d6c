/*
 * Drives two object sheets, the alarm banner's and the TCP/IP command prompt's, from their
 * controls to the stored fields. The helpers first look for a terminal model that offers what a
 * test needs, so the tests don't depend on fixed model ids. Each test then opens a project for
 * that model, adds an object, shows its sheet and works the controls. OK must carry the sheet's
 * working copy into the object, while Cancel and a refused OK must leave it alone. Several tests
 * prove this by comparing a text snapshot of the fields and the project's modified flag, so that
 * flag has to be clear before the sheet opens.
 */
#include "adapters/graphics/TOGrAlarmBanner.h"
#include "core/DDataField.h"
#include "core/DMultiLangString.h"
#include "core/ObjectTypeIds.h"
#include "dialogs/objects/DiaGrAlarmBannerGeneral.h"
#include "dialogs/objects/DiaGrTCPIPCmdPromptGeneral.h"
#include "model/DGrTerminalKinds.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DSetup.h"
#include "model/DSetupMultiLanguage.h"
#include "platform/RecordingUserInteraction.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TFunction.h"
#include "tests/support/ObjectSheetFixture.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every field's text, over every class level: what "unchanged" compares.
std::vector<std::string> FieldTexts(const DBase& object)
{
    // Two nested walks: the outer one ends at the first class level whose enumerator is false, the
    // inner one when GetFieldRef finds no field at index i. References without a field are
    // skipped. The key goes in front of each text, so a failed comparison shows which field
    // differs.
    std::vector<std::string> texts;
    FieldRef ref;
    for (int level = 0; FieldEnumerator enumerator = object.GetFieldEnumerator(level); ++level)
        for (int i = 0; DBase::GetFieldRef(object, enumerator, i, ref); ++i)
            if (ref.field)
                texts.push_back(std::string(ref.field->GetKeyView()) + "=" + ref.field->GetText());
    return texts;
}

// What a model offers the alarm banner.
struct BannerOffer
{
    bool groups = false;        // the banner names an alarm group and the model keeps groups
    bool sortDescending = false;
    bool languages = false;
    // Zero stands both for a model without an index function and for one whose function has the
    // value 0.
    int registers = 0;
};

// Asks a terminal through its adapters what it offers. A terminal without an alarm banner handler
// gives back the defaults: everything false and zero registers.
BannerOffer OfferOf(Terminal& terminal)
{
    BannerOffer offer;
    auto* adapter = dynamic_cast<TOGrAlarmBanner*>(terminal.GetObjectHandler(kTypeGrAlarmBanner));
    if (!adapter)
        return offer;
    // A throwaway banner, needed because the adapter is asked about a field object and not about a
    // field name.
    DGrAlarmBanner banner;
    offer.groups = adapter->IsJSeries() && terminal.HasAdapterKind(AdapterKind::AlarmGroup);
    offer.sortDescending = adapter->IsFieldOffered(kTypeGrAlarmBanner, *banner.FindField("SortDescending"));
    offer.languages = terminal.HasAdapterKind(AdapterKind::SetupMultiLanguage);
    const TIndexFunction* registers = terminal.GetIndexFunction();
    offer.registers = registers ? registers->GetValue() : 0;
    return offer;
}

// Creates a terminal for each row of the model table and returns the id of the first one whose
// offer is wanted. The result 0 means that none was found. The condition is a plain function
// pointer, so a lambda passed here can't capture anything.
std::uint32_t BannerModel(bool (*wanted)(const BannerOffer&))
{
    for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
        if (auto terminal = CreateTerminal(row.id); terminal && wanted(OfferOf(*terminal)))
            return row.id;
    return 0;
}

// Three registers are the least the index test can work with, as it stores register 3 and picks
// register 2.
std::uint32_t GroupsModel()
{
    return BannerModel([](const BannerOffer& o) { return o.groups && o.registers >= 3; });
}

// Tries label, line edit and combo box in turn. Another kind of widget, or a null pointer, reads
// as an empty text, so comparing with a non-empty text also catches a missing control.
std::string Text(const QWidget* control)
{
    if (auto* label = qobject_cast<const QLabel*>(control))
        return label->text().toStdString();
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text().toStdString();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText().toStdString();
    return {};
}

class BannerPromptSheetsTest : public ObjectSheetFixture
{
protected:
    DAlarmGroupContainer& Groups() { return *GetAlarmGroupContainer(); }
    // Deletes from the front until none is left, then clears the modified flag. Without that, a
    // later check of the flag would see this preparation and not the work of the sheet.
    void RemoveGroups()
    {
        while (Groups().GetCount() != 0)
            Groups().DeleteGroupAt(0);
        Project().SetModified(false);
    }

    // A failed ASSERT leaves only this helper, not the calling test; the test goes on with the
    // failure recorded.
    void AddGroup(const char* name)
    {
        DAlarmGroup group;
        group.m_groupName.SetText(name);
        ASSERT_NE(Groups().AddGroupCopy(group), nullptr) << name;
    }

    DiaGrAlarmBannerGeneral& ShowBanner(DGrAlarmBanner& banner)
    {
        return Show<DiaGrAlarmBannerGeneral>(banner, "DiaGrAlarmBannerGeneral");
    }

    // OK on the open sheet; true when it closed.
    bool Ok()
    {
        sheet->accept();
        return !sheet->isVisible();
    }
    // Streamed into the assertions on Ok(), so that a sheet that unexpectedly stays open reports
    // why. Empty when nothing was said.
    std::string LastMessage() const { return m_user.Messages().empty() ? "" : m_user.Messages().back().text; }

    // Messages pile up over the whole test; the last one belongs to the latest refusal.
    RecordingUserInteraction m_user;
};

// Entry 0 of the list is empty and entry n is "I" with n, so the position in the list equals the
// register number and 0 means none. With 8 registers the list has 9 entries, the last being "I8".
TEST_F(BannerPromptSheetsTest, TheIndexListStandsForTheRegisterItNames)
{
    ASSERT_TRUE(Open(GroupsModel()));
    const int registers = GetCurrentTerminal()->GetIndexFunction()->GetValue();
    struct Case
    {
        const char* name;
        int stored;      // "Index" when the sheet opens
        int choose;      // entry picked, -1: none
        const char* shown;
        int expected;
    } const cases[] = {
        {"third register", 3, -1, "I3", 3},
        {"empty entry stores none", 3, 0, "", 0},
        {"second picked", 0, 2, "I2", 2},
        {"a register the model lacks selects nothing", registers + 1, -1, "", 0},
    };
    // Each case gets a banner of its own, so no stored value carries over from the case before.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
        banner.SetNumber("Index", c.stored);
        QComboBox& list = *ShowBanner(banner).GetIndexList();
        ASSERT_EQ(list.count(), registers + 1);
        EXPECT_EQ(list.itemText(0).toStdString(), "");
        EXPECT_EQ(list.itemText(registers).toStdString(), "I" + std::to_string(registers));
        // With -1 the selection made by the sheet itself is put to the test. For a stored
        // registers + 1 that is the empty text, and OK then replaces the unknown number by 0.
        if (c.choose >= 0)
            list.setCurrentIndex(c.choose);
        EXPECT_EQ(Text(&list), c.shown);
        ASSERT_TRUE(Ok()) << LastMessage();
        EXPECT_EQ(int(banner.GetNumber("Index")), c.expected);
    }
    EXPECT_TRUE(Project().IsModified());

    // A model without index registers: the list stays empty and nothing is stored.
    const std::uint32_t none = BannerModel([](const BannerOffer& o) { return o.registers == 0; });
    if (!Open(none))
        GTEST_SKIP() << "every model with a banner has index registers";
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    banner.SetNumber("Index", 2);
    auto& page = ShowBanner(banner);
    EXPECT_EQ(page.GetIndexList()->count(), 0);
    // Stores directly, without closing the sheet. The result has to be read from the working copy,
    // because the banner itself gets its values only by OK; there the 2 has become 0.
    page.StoreSelections();
    EXPECT_EQ(static_cast<DGrAlarmBanner&>(sheet->GetWorkingCopy()).GetNumber("Index"), 0);
}

// The list starts with "ALL", which stands for an empty group name; the groups follow in the order
// they were added. Index 2 is therefore "TANKS".
TEST_F(BannerPromptSheetsTest, TheGroupListStoresAllAsNoNameAndAGroupByItsName)
{
    ASSERT_TRUE(Open(GroupsModel()));
    RemoveGroups();
    AddGroup("PUMPS");
    AddGroup("TANKS");
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    auto& page = ShowBanner(banner);
    QComboBox& groups = *page.GetGroupList();
    ASSERT_EQ(groups.count(), 3) << "ALL and the two groups, no DEFAULT";
    EXPECT_EQ(Text(&groups), "ALL") << "an empty name shows all groups";
    groups.setCurrentIndex(2);
    ASSERT_TRUE(Ok()) << LastMessage();
    EXPECT_EQ(banner.GetGroupName().GetText(), "TANKS");

    // Opened again it shows the group; picking "ALL" stores no name.
    QComboBox& again = *ShowBanner(banner).GetGroupList();
    EXPECT_EQ(Text(&again), "TANKS");
    again.setCurrentIndex(0);
    ASSERT_TRUE(Ok()) << LastMessage();
    EXPECT_EQ(banner.GetGroupName().GetText(), "");

    // A name that no group has selects nothing.
    banner.GetGroupName().SetText("GONE");
    // An unknown name must differ from an empty one: it gives index -1, whereas the empty name
    // gives entry 0, "ALL". Showing it as "ALL" would let an OK widen the banner to all groups
    // unnoticed.
    EXPECT_EQ(ShowBanner(banner).GetGroupList()->currentIndex(), -1);
    sheet->reject();
}

// "DEFAULT" is an entry without a group behind it as long as the project has none. The first pass
// picks it and cancels, which must create nothing; the second picks it and presses OK, which must
// create the group and store its name.
TEST_F(BannerPromptSheetsTest, DefaultIsOfferedToAProjectWithoutGroupsAndMadeOnlyByOk)
{
    ASSERT_TRUE(Open(GroupsModel()));
    RemoveGroups();
    Project().SetModified(false);
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    // Taken before the sheet opens, so that a change made by merely opening it would show up too.
    const std::vector<std::string> before = FieldTexts(banner);

    QComboBox* groups = ShowBanner(banner).GetGroupList();
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(1).toStdString(), "DEFAULT");
    EXPECT_EQ(Groups().GetCount(), 0u) << "not made by opening";
    groups->setCurrentIndex(1);
    sheet->reject();
    EXPECT_EQ(Groups().GetCount(), 0u);
    EXPECT_FALSE(Project().IsModified());
    EXPECT_EQ(FieldTexts(banner), before);

    ShowBanner(banner).GetGroupList()->setCurrentIndex(1);
    ASSERT_TRUE(Ok()) << LastMessage();
    ASSERT_EQ(Groups().GetCount(), 1u);
    EXPECT_EQ(Groups().FindGroup(0)->m_groupName.GetText(), "DEFAULT");
    EXPECT_EQ(banner.GetGroupName().GetText(), "DEFAULT");
    EXPECT_TRUE(Project().IsModified());
}

TEST_F(BannerPromptSheetsTest, ALocalGroupNameOfAMultiLanguageProjectIsKept)
{
    if (!Open(BannerModel([](const BannerOffer& o) { return o.groups && o.languages; })))
        GTEST_SKIP() << "no model with alarm groups has multi-language";
    RemoveGroups();
    // Named before the project had languages: local names, no library texts.
    AddGroup("PUMPS");
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    banner.GetGroupName().SetText("PUMPS");
    // The order matters: the group and the banner get their names first, and only then is
    // multi-language switched on and a user language added. The built text index is invalidated
    // afterwards, since the library has changed beneath it.
    Project().Get<DSetup>(DProject::kSetup)->GetMultiLanguage().m_enable.SetValue(true);
    DTextLibraryTable language(true);
    language.SetNumber(DTextLibraryTable::kFirstUserLanguage);
    ASSERT_NE(Project().Get<DTextLibrary>(DProject::kTextLibrary)->AddTable(language), nullptr);
    Project().BuiltTextIndex().Invalidate();
    ASSERT_TRUE(Project().IsMultiLanguageEnabled());
    // Makes sure of the starting point: text number 0 means the group name refers to no library
    // text. Otherwise the test would pass without touching the local name case.
    ASSERT_EQ(Groups().FindGroup(0)->m_groupName.GetValue().GetTextNumber(), 0u);

    QComboBox& groups = *ShowBanner(banner).GetGroupList();
    EXPECT_EQ(Text(&groups), "PUMPS");
    ASSERT_TRUE(Ok()) << LastMessage();
    EXPECT_EQ(banner.GetGroupName().GetText(), "PUMPS") << "not taken for all groups";
}

// The sort box may be used only while the box for active alarms is checked. The field is set to 1
// beforehand so that the last line can tell a disabled box that kept its value from one that was
// cleared.
TEST_F(BannerPromptSheetsTest, SortDescendingOnlyWithActiveAlarmsOnly)
{
    const std::uint32_t model = BannerModel([](const BannerOffer& o) { return o.sortDescending; });
    if (!Open(model))
        GTEST_SKIP() << "no model sorts the banner";
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    banner.FindField("SortDescending")->SetText("1");
    auto& page = ShowBanner(banner);
    auto* activeOnly = Control<QCheckBox>(page, 551);
    auto* sort = Control<QCheckBox>(page, 558);
    // Both pointers are used without a check below, so a missing control has to end the test here.
    ASSERT_TRUE(activeOnly && sort);
    EXPECT_TRUE(activeOnly->isEnabled());
    EXPECT_FALSE(sort->isEnabled());
    activeOnly->click();
    EXPECT_TRUE(sort->isEnabled());
    activeOnly->click();
    EXPECT_FALSE(sort->isEnabled());
    EXPECT_TRUE(sort->isChecked()) << "its value stays";
}

TEST_F(BannerPromptSheetsTest, BannerChangesReachTheObjectOnlyByOk)
{
    ASSERT_TRUE(Open(GroupsModel()));
    DGrAlarmBanner& banner = Add<DGrAlarmBanner>();
    const std::vector<std::string> before = FieldTexts(banner);

    // A new object opens marked modified; Cancel leaves it and the project as they were.
    sheet = std::make_unique<GraphicObjectSheet>(*FindGraphicSheetKind(kTypeGrAlarmBanner), banner);
    // The sheet is built by hand because it must be marked as new before it is shown; the title
    // then ends with the modified mark although nothing was edited.
    sheet->SetNewObject(true);
    sheet->show();
    EXPECT_TRUE(sheet->windowTitle().endsWith(QStringLiteral(" *")));
    Control<QLineEdit>(*sheet->GetPage(0), 222)->setText(QStringLiteral("7"));
    Control<QRadioButton>(*sheet->GetPage(0), 555)->click();
    sheet->reject();
    EXPECT_EQ(FieldTexts(banner), before);
    EXPECT_FALSE(Project().IsModified());

    // A refused value keeps the sheet open with the field's message.
    auto& page = ShowBanner(banner);
    // Zero is below the field's lower limit. The refusal must come before anything is stored, so
    // the object is compared with the snapshot once more.
    Control<QLineEdit>(page, 222)->setText(QStringLiteral("0"));
    EXPECT_FALSE(Ok());
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Value is too small: Positions");
    EXPECT_EQ(FieldTexts(banner), before);

    // The same page is used again, as the refused OK left the sheet open; correcting the value is
    // enough to let the next OK through.
    Control<QLineEdit>(page, 222)->setText(QStringLiteral("7"));
    ASSERT_TRUE(Control<QRadioButton>(page, 554)->isEnabled());
    Control<QRadioButton>(page, 554)->click();
    ASSERT_TRUE(Ok()) << LastMessage();
    EXPECT_EQ(banner.GetNumber("Positions"), 7);
    EXPECT_EQ(banner.GetNumber("Frame"), 1);
    EXPECT_TRUE(Project().IsModified());
}

// ---- the TCP/IP command prompt

std::uint32_t PromptModel(bool touch)
{
    // Finds a model that has the command prompt and whose touch keys are as asked. Unlike
    // BannerModel, ModelWhere takes a lambda that captures.
    return ModelWhere([touch](const Terminal& t) {
        return t.HasAdapterKind(AdapterKind::GrTCPIPCmdPrompt) && t.HasTouchKeys() == touch;
    });
}

TEST_F(BannerPromptSheetsTest, PromptKeysAreNumberedOnTouchModels)
{
    // A kind of model that can't be opened is passed over, not reported as a failure.
    for (const bool touch : {false, true}) {
        SCOPED_TRACE(touch ? "touch" : "keys");
        if (!Open(PromptModel(touch)))
            continue;
        DGrTCPIPCmdPrompt& prompt = Add<DGrTCPIPCmdPrompt>();
        auto& page = Show<DiaGrTCPIPCmdPromptGeneral>(prompt, "DiaGrTCPIPCmdPromptGeneral");
        const std::vector<std::string> expected =
            touch ? std::vector<std::string>{"&1:", "&2:", "&3:", "&4:"}
                  : std::vector<std::string>{"F&1:", "F&2:", "F&3:", "F&4:"};
        // Labels and edits alternate, so the label of a key is at 1079 + 2 * key: 1079, 1081, 1083
        // and 1085. The ampersand belongs to the expected text, since Qt returns it with the
        // mnemonic mark.
        for (int key = 0; key < 4; ++key)
            EXPECT_EQ(Text(FindControl(page, 1079 + 2 * key)), expected[std::size_t(key)]);
        sheet->reject();
    }
}

TEST_F(BannerPromptSheetsTest, PromptKeysSwitchedOffKeepTheirTextsAndColumnsMustBeSome)
{
    // The touch model is tried only if no model with keys could be opened; the test needs the
    // prompt, not a certain kind of terminal.
    if (!Open(PromptModel(false)) && !Open(PromptModel(true)))
        GTEST_SKIP() << "no model has the command prompt";
    DGrTCPIPCmdPrompt& prompt = Add<DGrTCPIPCmdPrompt>();
    DDataField& enableKeys = *prompt.FindField("EnableAccKeys");
    enableKeys.SetText("1");
    // Read back from the field, so the comparison at the end doesn't depend on how the field
    // writes its "on" value.
    const std::string keysOn = enableKeys.GetText();
    prompt.GetAccText(0).SetText("HELP");
    prompt.GetAccText(3).SetText("QUIT");
    const std::vector<std::string> before = FieldTexts(prompt);

    // Cancel after changes leaves object and project alone.
    auto& first = Show<DiaGrTCPIPCmdPromptGeneral>(prompt, "DiaGrTCPIPCmdPromptGeneral");
    Control<QLineEdit>(first, 228)->setText(QStringLiteral("12"));
    first.GetEnableKeys()->click();
    sheet->reject();
    EXPECT_EQ(FieldTexts(prompt), before);
    EXPECT_FALSE(Project().IsModified());

    auto& page = Show<DiaGrTCPIPCmdPromptGeneral>(prompt, "DiaGrTCPIPCmdPromptGeneral");
    for (int id : {1078, 1079, 1080, 1086})
        EXPECT_TRUE(FindControl(page, id)->isEnabled()) << id;
    // Switching the keys off disables their labels and edits but must not empty them: "HELP" is
    // still shown here and still stored after OK.
    page.GetEnableKeys()->click();
    for (int id : {1078, 1079, 1080, 1085, 1086})
        EXPECT_FALSE(FindControl(page, id)->isEnabled()) << id;
    EXPECT_EQ(Text(FindControl(page, 1080)), "HELP");

    // No columns: refused with the field's message, the sheet stays open and nothing is stored.
    Control<QLineEdit>(page, 228)->setText(QStringLiteral("0"));
    EXPECT_FALSE(Ok());
    ASSERT_FALSE(m_user.Messages().empty());
    EXPECT_EQ(m_user.Messages().back().text, "Value is too small: No. of columns");
    EXPECT_EQ(FieldTexts(prompt), before);

    Control<QLineEdit>(page, 228)->setText(QStringLiteral("12"));
    Control<QRadioButton>(page, 1075)->click();
    ASSERT_TRUE(Ok()) << LastMessage();
    EXPECT_EQ(prompt.GetNumber("Columns"), 12);
    EXPECT_EQ(prompt.GetNumber("Frame"), 1);
    EXPECT_NE(enableKeys.GetText(), keysOn);
    EXPECT_EQ(prompt.GetAccText(0).GetText(), "HELP");
    EXPECT_EQ(prompt.GetAccText(3).GetText(), "QUIT");
    EXPECT_TRUE(Project().IsModified());
}

} // namespace
