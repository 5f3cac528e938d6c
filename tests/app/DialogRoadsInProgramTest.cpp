#include "tests/app/AppTestSupport.h"
#include "tests/app/ColourSchemeSupport.h"
#include "tests/app/ProjectTextsTestSupport.h"

#include "core/ModelQueries.h"
#include "core/ObjectAdapter.h"
#include "dialogs/items/CChooseEmail.h"
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/CDiaLed.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/items/CLoggersTree.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/items/EditProjectObject.h"
#include "dialogs/setup/CDiaBlockOptions.h"
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "dialogs/setup/CDiaSetupPeripherals.h"
#include "dialogs/setup/CPeripheralsTreeCtrl.h"
#include "dialogs/setup/DiaSetupExpansionPorts.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/setup/TransparentModeDialogs.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DJkey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DLoggerContainer.h"
#include "model/DMacrosContainer.h"
#include "model/DSetup.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupNetServices.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "model/TSetupRules.h"
#include "platform/TextConversion.h"
#include "project/DProject.h"
#include "raster/fonts/UnicodeGlyphs.h"
#include "terminalpicture/PictureItemEditors.h"
#include "terminalpicture/TerminalPainter.h"
#include "terminalpicture/TextStripSheet.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/MouseDoubleClick.h"
#include "tests/support/NextModalDialog.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "uikit/CEmailListBox.h"
#include "uikit/CFontColorDialog.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/TreeItemBubble.h"
#include "views/CLangXref.h"
#include "views/CLoggersView.h"
#include "views/CViewIOXReference.h"
#include "views/CViewTest.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

// The roads by which a user reaches the dialogs of a block's header, keys and key field, of the
// keyboard's picture, of the peripherals' nodes, the macros, transparent mode and new blocks in the
// running program: each opens its dialog, OK stores into the project, Cancel leaves the saved
// project and its changed mark as they were, and a save and a reopen keep the change.
namespace {

// A model with an expansion keyboard and two expansion slots.
constexpr std::uint32_t kModelWithKeyboard = 131;
constexpr std::uint32_t kModelWithTwoSlots = 137;
// TARVIK 30 V4.10: local keys, key fields and the language texts.
constexpr std::uint32_t kModelWithLanguages = 117;

// Clicks the dialog's button, which must be enabled.
void Click(QWidget& dialog, int id)
{
    auto* button = Control<QAbstractButton>(dialog, id);
    ASSERT_NE(button, nullptr) << id;
    ASSERT_TRUE(button->isEnabled()) << id;
    button->click();
}

class DialogRoads : public AppTest
{
protected:
    // Starts the program on a new project of the model, the block list first.
    bool StartOn(std::uint32_t model)
    {
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        StartApp();
        return NewProjectOf(model) != nullptr && GetProject()->GetTerminal()->GetModelId() == model;
    }
    // Starts on the first model that meets the condition; its id, or 0.
    std::uint32_t StartOnModel(const std::function<bool(Terminal&)>& wanted)
    {
        for (const ModelTableRow& row : TerminalModelRegistry::GetModelTable())
            if (auto terminal = CreateTerminal(row.id); terminal && wanted(*terminal))
                return StartOn(row.id) ? row.id : 0;
        return 0;
    }

    // The project as saved now.
    std::string SavedBytes(const std::string& name)
    {
        const auto path = TestSettingsDir() / name;
        EXPECT_TRUE(GetActiveDocument()->DoSave(path.string(), true));
        return ReadFile(path);
    }

    // Runs answer on the next modal dialog other than the one given, then closes it unless answer
    // did.
    static void OnNext(std::function<void(QDialog&)> answer, QDialog* other = nullptr, int tries = 1000)
    {
        QTimer::singleShot(0, [answer, other, tries] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if ((!dialog || dialog == other) && tries > 0)
                return OnNext(answer, other, tries - 1);
            ASSERT_NE(dialog, nullptr);
            answer(*dialog);
            if (dialog->isVisible())
                dialog->done(QDialog::Rejected);
        });
    }

    // Opens the header of the block from the block list's "Header" button.
    void OpenHeaderFromList(std::uint32_t number)
    {
        auto* list = dynamic_cast<CViewBlockList*>(FindViewOfKind(kViewBlockList));
        ASSERT_NE(list, nullptr);
        CQMListCtrl& rows = *list->GetListCtrl();
        for (int row = 0; row < rows.GetItemCount(); ++row)
            if (rows.GetItemData(row) == number)
                rows.SelectItem(row);
        Click(*list, CViewBlockList::IDC_HEADER);
        QCoreApplication::processEvents();
    }

    DBlock* TextBlock(std::uint32_t number)
    {
        DBlock* block = GetBlockContainer()->FindBlock(number);
        if (!block) {
            block = GetBlockContainer()->CreateBlock(number, false);
            Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, block);
            QCoreApplication::processEvents();
        }
        return block;
    }

    const ScopedProgramFolder m_programFolder;
};

// One dialog of the header: what the user does in it (confirming it) and what of the block it
// changes.
struct HeaderRoad
{
    const char* name;
    int button;
    std::function<void(QDialog&)> change;
    std::function<std::string(DBlock&)> state;
};

const HeaderRoad kHeaderRoads[] = {
    {"keys", CDiaBlockHeader::IDC_FKEYS,
     [](QDialog& dialog) {
         auto& keys = dynamic_cast<CDiaFKey&>(dialog);
         keys.List().SelectItem(0);
         Q_EMIT keys.List().selectionChangedByUser();
         Click(dialog, CDiaFKey::kIdOther);
         Click(dialog, CDiaFKey::kIdUpdate);
         keys.reject();
     },
     [](DBlock& block) {
         auto& keys = dynamic_cast<DKeyContainer&>(*block.GetKeyContainer());
         const DKey* key = keys.FindKey(std::uint32_t(GetCurrentTerminal()->GetBlockFunctionKeys()->GetFirst()));
         return key ? key->m_type.GetText() : std::string();
     }},
    {"key field", CDiaBlockHeader::IDC_KEYFIELD,
     [](QDialog& dialog) {
         ASSERT_NE(dynamic_cast<DiaKeyField*>(&dialog), nullptr);
         Click(dialog, DiaKeyField::kIdOneLine);
         TypeKeys(*Control<QLineEdit>(dialog, DiaKeyField::kLowerEditIds[0]), u"Zurück");
         dialog.accept();
     },
     [](DBlock& block) { return block.GetKeyField()->GetLower(0)->GetText(); }},
    {"status", CDiaBlockHeader::IDC_STATUS,
     [](QDialog& dialog) {
         ASSERT_NE(dynamic_cast<CDiaBlockOptions*>(&dialog), nullptr);
         auto* option = Control<QCheckBox>(dialog, CDiaBlockOptions::kCheckIds[0]);
         ASSERT_TRUE(option->isEnabled());
         option->click();
         dialog.accept();
     },
     [](DBlock& block) { return block.GetHeaderField(DBlock::kStatusWord).GetText(); }},
    {"mail recipients", CDiaBlockHeader::IDC_CHOOSE_MAIL,
     [](QDialog& dialog) {
         auto& chooser = dynamic_cast<CChooseEmail&>(dialog);
         Control<CQMListCtrl>(dialog, CChooseEmail::IDC_PREDEFINED)->SelectItem(1);
         Click(dialog, CChooseEmail::IDC_ADD);
         chooser.accept();
     },
     [](DBlock& block) { return block.GetHeaderField(DBlock::kMailTo).GetText(); }},
};

// The header's "Fke&ys...", "&Keyfield...", "St&atus..." and mail "..." open their dialogs on the
// header's copies: after their OK the header's Cancel leaves the block and the project's changed
// mark as they were; the header's OK stores the change, which a save and a reopen keep.
TEST_F(DialogRoads, TheHeadersDialogsChangeTheBlockOnlyWithTheHeadersOK)
{
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  const auto* services = dynamic_cast<const TNetServiceRules*>(t.GetAdapter(AdapterKind::SetupNetService));
                  return t.GetKeyFieldKeys() && t.GetBlockFunctionKeys() && services &&
                         services->SupportsService(kTypeNetServiceSMTPClnt);
              }),
              0u);
    DSetupNetServiceSMTPClient* smtp = FindSmtpClient();
    ASSERT_NE(smtp, nullptr);
    for (const char* address : {"wartung@anlage", "b\xFC" "ro@anlage"})
        ASSERT_TRUE(smtp->AddAddress(AnsiToOem(address)));
    ASSERT_NE(TextBlock(5), nullptr);
    for (const HeaderRoad& road : kHeaderRoads) {
        SCOPED_TRACE(road.name);
        const std::string before = SavedBytes("before.hmi");
        const std::string unchanged = road.state(*GetBlockContainer()->FindBlock(5));
        for (const bool ok : {false, true}) {
            bool met = false;
            OnNext([&](QDialog& header) {
                OnNext(
                    [&](QDialog& opened) {
                        met = true;
                        road.change(opened);
                    },
                    &header);
                Click(header, road.button);
                ok ? header.accept() : header.reject();
            });
            OpenHeaderFromList(5);
            EXPECT_TRUE(met);
            EXPECT_EQ(road.state(*GetBlockContainer()->FindBlock(5)) != unchanged, ok);
            EXPECT_EQ(GetActiveDocument()->IsModified(), ok);
            if (!ok) {
                EXPECT_EQ(SavedBytes("cancelled.hmi"), before);
            }
        }
        const std::string stored = road.state(*GetBlockContainer()->FindBlock(5));
        ASSERT_TRUE(SaveCloseAndReopenProject(std::string("header-") + road.name + ".hmi"));
        EXPECT_EQ(road.state(*GetBlockContainer()->FindBlock(5)), stored);
    }
}

class ObjectRoads;

// A road by which a double click on a list entry reaches a block's local key or key field.
struct ObjectRoad
{
    const char* name;
    // The object the entry stands for, made in the block.
    DBase* (*make)(DBlock& block);
    // Opens the list by its command.
    void (*open)(ObjectRoads& test);
    // The list and the rectangle of the object's entry in it.
    std::pair<QAbstractScrollArea*, QRect> (*entry)(DBase& object);
};

class ObjectRoads : public DialogRoads, public testing::WithParamInterface<ObjectRoad>
{
public:
    // The view's tree entry of an address or text whose own entry's text holds the name.
    static std::pair<QAbstractScrollArea*, QRect> TreeEntry(QTreeWidget& tree, const std::string& name)
    {
        for (int i = 0; i < tree.topLevelItemCount(); ++i)
            for (int k = 0; k < tree.topLevelItem(i)->childCount(); ++k)
                if (tree.topLevelItem(i)->child(k)->text(0).toStdString().find(name) != std::string::npos) {
                    tree.topLevelItem(i)->setExpanded(true);
                    return {&tree, tree.visualItemRect(tree.topLevelItem(i)->child(k))};
                }
        return {&tree, {}};
    }
    using DialogRoads::Run;
};

DKey* MakeLocalKey(DBlock& block, const char* address)
{
    auto& keys = dynamic_cast<DKeyContainer&>(*block.GetKeyContainer());
    const std::uint32_t number = std::uint32_t(GetCurrentTerminal()->GetBlockFunctionKeys()->GetFirst()) + 1;
    DKey key(number);
    key.m_io.SetText(address);
    keys.SetKey(number, key);
    return keys.FindKey(number);
}

const ObjectRoad kObjectRoads[] = {
    {"ProjectTestList", [](DBlock& block) -> DBase* { return MakeLocalKey(block, "Q!"); },
     [](ObjectRoads& test) { test.Run(30064); },
     [](DBase& object) -> std::pair<QAbstractScrollArea*, QRect> {
         auto* view = dynamic_cast<CViewTest*>(FindViewOfKind(kViewProjectTest));
         if (!view)
             return {};
         CQMListCtrl& list = *view->GetListCtrl();
         const std::string key = "F" + std::to_string(static_cast<DKey&>(object).GetNumber());
         for (int row = 0; row < list.GetItemCount(); ++row)
             if (list.GetItemText(row, 0).find(key) != std::string::npos)
                 return {&list, list.visualRect(list.model()->index(row, 0))};
         return {&list, {}};
     }},
    {"IOCrossReference", [](DBlock& block) -> DBase* { return MakeLocalKey(block, "M7"); },
     [](ObjectRoads& test) {
         // The range is asked when the view opens.
         if (!FindViewOfKind(kViewIOXReference))
             OnNextDialog([](QDialog& range) { range.accept(); });
         test.Run(30121);
     },
     [](DBase& object) -> std::pair<QAbstractScrollArea*, QRect> {
         auto* view = dynamic_cast<CViewIOXReference*>(FindViewOfKind(kViewIOXReference));
         return view ? ObjectRoads::TreeEntry(view->Tree(), object.GetTypeDisplayName())
                     : std::pair<QAbstractScrollArea*, QRect>{};
     }},
    {"LanguageCrossReference",
     [](DBlock& block) -> DBase* {
         DProject& project = *GetProject();
         if (project.AddTextTable(nullptr, "English") != 0)
             return nullptr;
         block.GetKeyField()->GetLower(0)->SetTextNumber(project.AddTextToAllTables("Pumpe", false));
         return block.GetKeyField();
     },
     [](ObjectRoads& test) { test.Run(30254); },
     [](DBase& object) -> std::pair<QAbstractScrollArea*, QRect> {
         auto* view = dynamic_cast<CLangXref*>(FindViewOfKind(kViewLangXref));
         return view ? ObjectRoads::TreeEntry(view->Tree(), object.GetTypeDisplayName())
                     : std::pair<QAbstractScrollArea*, QRect>{};
     }},
};

// A double click on a local key's entry in the project test list or the I/O cross reference opens
// the block's key dialog at that key, one on a key field's entry in the language cross reference
// the key field dialog: what the dialog stores the block keeps through a save and a reopen, and
// leaving it without storing changes neither the block nor the project's changed mark.
TEST_P(ObjectRoads, ADoubleClickOnTheEntryOpensTheObjectsDialog)
{
    ASSERT_TRUE(StartOn(kModelWithLanguages));
    DBlock& block = *TextBlock(5);
    DBase* object = GetParam().make(block);
    ASSERT_NE(object, nullptr);
    auto* key = dynamic_cast<DKey*>(object);
    const std::uint32_t number = key ? key->GetNumber() : 0;
    const auto state = [number] {
        DBlock& block = *GetBlockContainer()->FindBlock(5);
        if (number == 0)
            return std::to_string(block.GetKeyField()->GetRowCount());
        const DKey* stored = dynamic_cast<DKeyContainer&>(*block.GetKeyContainer()).FindKey(number);
        return stored ? stored->m_type.GetText() : std::string();
    };
    SavedBytes("before.hmi");
    const std::string unchanged = state();
    for (const bool ok : {false, true}) {
        GetParam().open(*this);
        const auto [list, entry] = GetParam().entry(*object);
        ASSERT_NE(list, nullptr);
        ASSERT_TRUE(entry.isValid());
        bool met = false;
        OnNext([&](QDialog& dialog) {
            met = true;
            if (number != 0) {
                auto* keys = dynamic_cast<CDiaFKey*>(&dialog);
                ASSERT_NE(keys, nullptr);
                EXPECT_EQ(keys->List().GetItemData(keys->List().GetSingleSelection()), number);
                Click(dialog, CDiaFKey::kIdOther);
                if (ok)
                    Click(dialog, CDiaFKey::kIdUpdate);
                else
                    m_user.QueueAnswer(MessageResult::Yes);
                dialog.reject();
                return;
            }
            ASSERT_NE(dynamic_cast<DiaKeyField*>(&dialog), nullptr);
            const bool oneLine = Control<QRadioButton>(dialog, DiaKeyField::kIdOneLine)->isChecked();
            Click(dialog, oneLine ? DiaKeyField::kIdTwoLines : DiaKeyField::kIdOneLine);
            ok ? dialog.accept() : dialog.reject();
        });
        MouseDoubleClick(list->viewport(), entry.center());
        QCoreApplication::processEvents();
        EXPECT_TRUE(met);
        EXPECT_EQ(state() != unchanged, ok);
        EXPECT_EQ(GetActiveDocument()->IsModified(), ok);
    }
    const std::string stored = state();
    ASSERT_TRUE(SaveCloseAndReopenProject(std::string("object-") + GetParam().name + ".hmi"));
    EXPECT_EQ(state(), stored);
}

INSTANTIATE_TEST_SUITE_P(Roads, ObjectRoads, testing::ValuesIn(kObjectRoads),
                         [](const testing::TestParamInfo<ObjectRoad>& info) { return std::string(info.param.name); });

// The I/O cross reference lists the QLNP client and server services by their data registers: a
// double click on one's entry opens that service's own dialog, whose OK stores into the service and
// marks the project changed; leaving it with Cancel changes neither.
TEST_F(DialogRoads, ADoubleClickOnAQlnpServiceInTheCrossReferenceOpensItsDialog)
{
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  const auto* services = dynamic_cast<const TNetServiceRules*>(t.GetAdapter(AdapterKind::SetupNetService));
                  return services && services->SupportsService(kTypeNetServiceQLNPClnt) &&
                         services->SupportsService(kTypeNetServiceQLNPSvr);
              }),
              0u);
    DSetupNetServices& services = GetProjectSetup()->GetNetServices();
    auto* client = dynamic_cast<DSetupNetServiceQLNPClient*>(services.FindService(kTypeNetServiceQLNPClnt));
    auto* server = dynamic_cast<DSetupNetServiceQLNPServer*>(services.FindService(kTypeNetServiceQLNPSvr));
    ASSERT_TRUE(client && server);
    client->m_dataReg.SetText("D21");
    server->m_dataReg.SetText("D22");
    struct Service
    {
        DSetupNetService* service;
        int portEdit;
    };
    // "QLNP Server port:" and "Server &port:".
    for (const Service& road : {Service{client, 1124}, Service{server, 1312}}) {
        SCOPED_TRACE(road.service->GetTypeDisplayName());
        SavedBytes("before.hmi");
        const std::uint32_t unchanged = road.service->m_port.GetValue();
        for (const bool ok : {false, true}) {
            if (!FindViewOfKind(kViewIOXReference))
                OnNextDialog([](QDialog& range) { range.accept(); });
            Run(30121);
            auto* view = dynamic_cast<CViewIOXReference*>(FindViewOfKind(kViewIOXReference));
            ASSERT_NE(view, nullptr);
            const auto [list, entry] = ObjectRoads::TreeEntry(view->Tree(), road.service->GetTypeDisplayName());
            ASSERT_TRUE(entry.isValid());
            bool met = false;
            OnNext([&](QDialog& dialog) {
                met = dialog.windowTitle().startsWith(QStringLiteral("Setup QLNP"));
                auto* port = Control<QLineEdit>(dialog, road.portEdit);
                ASSERT_NE(port, nullptr);
                port->setText(QString::number(unchanged + 1));
                ok ? dialog.accept() : dialog.reject();
            });
            MouseDoubleClick(list->viewport(), entry.center());
            QCoreApplication::processEvents();
            EXPECT_TRUE(met);
            EXPECT_EQ(road.service->m_port.GetValue(), ok ? unchanged + 1 : unchanged);
            EXPECT_EQ(GetActiveDocument()->IsModified(), ok);
        }
    }
}

// A keyboard key's "&Text strip..." opens the strip of the keyboard's picture; the font chooser
// gives the strip its text colour.
TEST_F(DialogRoads, AKeyboardKeysStripTakesItsTextAndColour)
{
    ASSERT_TRUE(StartOn(kModelWithKeyboard));
    DJkey keyboard;
    keyboard.m_station.SetValue(3);
    keyboard.m_numFKeys.SetValue(DJkey::kKeyCount);
    DJkey* added = GetProjectSetup()->GetJkeys().AddCopy(keyboard);
    ASSERT_NE(added, nullptr);
    const auto stripOf = [] {
        DJkey* keyboard = GetProjectSetup()->GetJkeys().FindByStation(3);
        return keyboard && keyboard->GetTextStrips().GetCount() > 0
                   ? static_cast<DTextStrip*>(keyboard->GetTextStrips().Children().front().get())
                   : nullptr;
    };
    const QColor red(200, 0, 0);
    bool stripMet = false;
    OnNext([&](QDialog& dialog) {
        auto& keys = dynamic_cast<CDiaFKey&>(dialog);
        keys.List().SelectItem(0);
        Q_EMIT keys.List().selectionChangedByUser();
        OnNext(
            [&](QDialog& stripDialog) {
                auto* strip = dynamic_cast<CDiaTextStrip*>(&stripDialog);
                ASSERT_NE(strip, nullptr);
                stripMet = true;
                strip->Edit().setText(QStringLiteral("Lüfter"));
                OnNext(
                    [&](QDialog& font) {
                        auto* chooser = dynamic_cast<CFontColorDialog*>(&font);
                        ASSERT_NE(chooser, nullptr);
                        chooser->SetColor(red);
                        font.accept();
                    },
                    &stripDialog);
                Click(stripDialog, CDiaTextStrip::kIdFont);
                EXPECT_EQ(strip->GetTextColor(), 200u);
                stripDialog.accept();
            },
            &dialog);
        Click(dialog, CDiaFKey::kIdTextStrip);
        keys.reject();
    });
    GetPictureItemEditors().runKeyboardKeyDialog(nullptr, *added, 1);
    ASSERT_TRUE(stripMet);
    ASSERT_NE(stripOf(), nullptr);
    EXPECT_EQ(stripOf()->m_colorText.GetRgb(), 200u);
    EXPECT_EQ(stripOf()->m_text.GetString(), "L\xFC" "fter");
    ASSERT_TRUE(SaveCloseAndReopenProject("keyboard-strip.hmi"));
    ASSERT_NE(stripOf(), nullptr);
    EXPECT_EQ(stripOf()->m_colorText.GetRgb(), 200u);
}

// An item of the keyboard's picture: the dialog a double click on it opens, what the user does
// there (storing or not) and what of the keyboard it changes.
struct KeyboardItemRoad
{
    const char* name;
    const TermObject* (*item)(const TerminalPainter& picture);
    void (*edit)(QDialog& dialog, const TerminalPainter& picture, bool store, RecordingUserInteraction& user);
    std::string (*state)(DJkey& keyboard);
};

const KeyboardItemRoad kKeyboardItemRoads[] = {
    {"strip", [](const TerminalPainter& picture) -> const TermObject* { return picture.FindStripItem(1); },
     [](QDialog& dialog, const TerminalPainter& picture, bool store, RecordingUserInteraction&) {
         auto* strip = dynamic_cast<CDiaTextStrip*>(&dialog);
         ASSERT_NE(strip, nullptr);
         // The edit has the strip's size on paper.
         const TermRect& paper = picture.FindStripItem(1)->stripRect;
         EXPECT_EQ(strip->Edit().size(), CDiaTextStrip::EditSize(paper.right - paper.left, paper.bottom - paper.top,
                                                                 strip->Edit().logicalDpiX(), strip->Edit().logicalDpiY()));
         TypeKeys(strip->Edit(), u"Lüfter");
         store ? dialog.accept() : dialog.reject();
     },
     [](DJkey& keyboard) {
         const DTextStrip* strip = keyboard.GetTextStrips().FindStrip(1);
         return strip ? strip->m_text.GetString() : std::string();
     }},
    {"LED",
     [](const TerminalPainter& picture) -> const TermObject* {
         for (const auto& led : picture.GetLeds())
             if (led->id == 1)
                 return led.get();
         return nullptr;
     },
     [](QDialog& dialog, const TerminalPainter&, bool store, RecordingUserInteraction& user) {
         auto* leds = dynamic_cast<CDiaLed*>(&dialog);
         ASSERT_NE(leds, nullptr);
         EXPECT_EQ(leds->List().GetSingleSelection(), 0);
         QTest::keyClicks(Control<QLineEdit>(dialog, CDiaLed::kIdAddress), QStringLiteral("D5"));
         if (store)
             Click(dialog, CDiaLed::kIdUpdate);
         // Exit closes at once: an edit not stored goes without a question.
         const std::size_t asked = user.Messages().size();
         Click(dialog, CDiaLed::kIdExit);
         EXPECT_FALSE(dialog.isVisible());
         EXPECT_EQ(user.Messages().size(), asked);
     },
     [](DJkey& keyboard) {
         DLED led;
         keyboard.GetLEDs().GetLED(1, led);
         return led.m_io.GetText();
     }},
};

// Setup > Peripherals, the keyboard's "&Open", a double click on its first strip or LED: the
// strip's dialog shows the strip at its size on paper, the LED dialog comes up at that LED. What
// they store the keyboard keeps through a save and a reopen; leaving them without storing changes
// neither the keyboard nor the project's changed mark.
TEST_F(DialogRoads, TheKeyboardsPictureOpensItsStripAndLedDialogs)
{
    ASSERT_TRUE(StartOn(kModelWithKeyboard));
    DJkey keyboard;
    keyboard.m_station.SetValue(1);
    keyboard.m_numFKeys.SetValue(DJkey::kKeyCount);
    keyboard.m_numLEDs.SetValue(DJkey::kLEDCount);
    ASSERT_NE(GetProjectSetup()->GetJkeys().AddCopy(keyboard), nullptr);
    const auto ours = [] { return GetProjectSetup()->GetJkeys().FindByStation(1); };
    for (const KeyboardItemRoad& road : kKeyboardItemRoads) {
        SCOPED_TRACE(road.name);
        SavedBytes("before.hmi");
        const std::string unchanged = road.state(*ours());
        for (const bool store : {false, true}) {
            bool met = false;
            OnNext([&](QDialog& peripherals) {
                CPeripheralsTreeCtrl& tree = static_cast<CDiaSetupPeripherals&>(peripherals).Tree();
                OnNext(
                    [&](QDialog& picture) {
                        const TerminalPainter& painter = *ItemsPicture(ours());
                        const TermObject* item = road.item(painter);
                        ASSERT_NE(item, nullptr);
                        OnNext(
                            [&](QDialog& dialog) {
                                met = true;
                                road.edit(dialog, painter, store, m_user);
                            },
                            &picture);
                        MouseDoubleClick(&picture, QPoint(int((item->rect.left + item->rect.right) / 2),
                                                          int((item->rect.top + item->rect.bottom) / 2)));
                        picture.reject();
                    },
                    &peripherals);
                const std::unique_ptr<QMenu> menu = tree.BuildContextMenu(tree.KeyboardNode(1));
                ASSERT_NE(menu, nullptr);
                for (QAction* action : menu->actions())
                    if (action->text() == QStringLiteral("&Open"))
                        action->trigger();
                peripherals.reject();
            });
            Run(30161);
            EXPECT_TRUE(met);
            EXPECT_EQ(road.state(*ours()) != unchanged, store);
            EXPECT_EQ(GetActiveDocument()->IsModified(), store);
        }
        const std::string stored = road.state(*ours());
        ASSERT_TRUE(SaveCloseAndReopenProject(std::string("keyboard-") + road.name + ".hmi"));
        EXPECT_EQ(road.state(*ours()), stored);
    }
}

// Setup > Peripherals, a slot's node and Enter: the slots dialog for that slot. Its OK stores the
// card chosen, its Cancel leaves the project and its changed mark as they were.
TEST_F(DialogRoads, ASlotsNodeOpensTheSlotsDialogForThatSlot)
{
    ASSERT_TRUE(StartOn(kModelWithTwoSlots));
    DSetupExpansionPorts& ports = GetProjectSetup()->GetExpansionPorts();
    SavedBytes("before.hmi");
    const std::string unchanged = ports.m_card1Type.GetText();
    std::string chosen;
    for (const bool ok : {false, true}) {
        bool met = false;
        OnNext([&](QDialog& peripherals) {
            CPeripheralsTreeCtrl& tree = static_cast<CDiaSetupPeripherals&>(peripherals).Tree();
            OnNext(
                [&](QDialog& slots) {
                    met = dynamic_cast<DiaSetupExpansionPorts*>(&slots) != nullptr;
                    auto* card = Control<QComboBox>(slots, DiaSetupExpansionPorts::IDC_SLOT1);
                    EXPECT_TRUE(card->isEnabled());
                    EXPECT_FALSE(Control<QComboBox>(slots, DiaSetupExpansionPorts::IDC_SLOT2)->isEnabled());
                    card->setCurrentIndex(card->currentIndex() == 0 ? 1 : 0);
                    chosen = card->currentText().toStdString();
                    ok ? slots.accept() : slots.reject();
                },
                &peripherals);
            ASSERT_NE(tree.SlotNode(1), nullptr);
            tree.setCurrentItem(tree.SlotNode(1));
            QTest::keyClick(&tree, Qt::Key_Return);
            peripherals.reject();
        });
        Run(30161);
        EXPECT_TRUE(met);
        EXPECT_EQ(ports.m_card1Type.GetText(), ok ? chosen : unchanged);
        EXPECT_EQ(GetActiveDocument()->IsModified(), ok);
    }
    ASSERT_TRUE(SaveCloseAndReopenProject("slots.hmi"));
    EXPECT_EQ(GetProjectSetup()->GetExpansionPorts().m_card1Type.GetText(), chosen);
}

class CardRoads : public DialogRoads, public testing::WithParamInterface<std::uint32_t>
{
};

// Setup > expansion slots, a card chosen for slot 1, its "Settings" and the card dialog's OK, then
// the slots dialog's Cancel: the card dialogs change the slots dialog's copies only, so the project
// is neither changed nor marked changed. The slots dialog's OK stores the card, which a save and a
// reopen keep.
TEST_P(CardRoads, ACardsSettingsReachTheProjectOnlyWithTheSlotsOK)
{
    DFCardType card;
    card.SetValue(GetParam());
    ASSERT_NE(StartOnModel([&card](Terminal& t) {
                  const ScopedCurrentModel current(&t);
                  return !GetTerminalModelRegistry().IsHidden(t.GetModelId()) &&
                         t.HasAdapterKind(AdapterKind::SetupExpansionPorts) && card.IsChoiceAvailable(card.GetValue());
              }),
              0u);
    const std::string before = SavedBytes("before.hmi");
    for (const bool ok : {false, true}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        bool met = false;
        OnNext([&](QDialog& slots) {
            auto* combo = Control<QComboBox>(slots, DiaSetupExpansionPorts::IDC_SLOT1);
            const int index = combo->findText(QString::fromLatin1(card.GetText()));
            ASSERT_GE(index, 0);
            combo->setCurrentIndex(index);
            OnNext(
                [&](QDialog& settings) {
                    met = true;
                    settings.accept();
                    EXPECT_EQ(settings.result(), QDialog::Accepted);
                },
                &slots);
            Click(slots, DiaSetupExpansionPorts::IDC_SETTINGS1);
            EXPECT_FALSE(GetActiveDocument()->IsModified());
            ok ? slots.accept() : slots.reject();
        });
        Run(30087);
        EXPECT_TRUE(met);
        EXPECT_EQ(GetActiveDocument()->IsModified(), ok);
        if (!ok) {
            EXPECT_EQ(SavedBytes("cancelled.hmi"), before);
        }
    }
    ASSERT_TRUE(SaveCloseAndReopenProject("card.hmi"));
    EXPECT_EQ(GetProjectSetup()->GetExpansionPorts().m_card1Type.GetValue(), card.GetValue());
}

// The cards with settings that the program's models offer: PROFIBUS DP and the memory card.
INSTANTIATE_TEST_SUITE_P(Cards, CardRoads, testing::Values(2u, 6u));

// Functions > Macros...: a macro added and named in the dialog reaches the project with its OK
// only, and comes back after a save and a reopen.
TEST_F(DialogRoads, TheMacrosDialogStoresItsMacrosWithItsOK)
{
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  return t.HasAdapterKind(AdapterKind::MacroEventContainer) && t.HasAdapterKind(AdapterKind::MacroKey);
              }),
              0u);
    const std::string before = SavedBytes("before.hmi");
    for (const bool ok : {false, true}) {
        OnNext([&](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<CDiaMacro*>(&dialog), nullptr);
            OnNext(
                [](QDialog& name) {
                    TypeKeys(*Control<QLineEdit>(name, CDiaNewMacro::kIdName), u"Füllen");
                    name.accept();
                },
                &dialog);
            Click(dialog, CDiaMacro::kIdAddMacro);
            ok ? dialog.accept() : dialog.reject();
        });
        Run(30172);
        EXPECT_EQ(GetMacrosContainer()->FindByName("F\x81llen") != nullptr, ok);
        EXPECT_EQ(GetActiveDocument()->IsModified(), ok);
        if (!ok) {
            EXPECT_EQ(SavedBytes("cancelled.hmi"), before);
        }
    }
    ASSERT_TRUE(SaveCloseAndReopenProject("macros.hmi"));
    EXPECT_NE(GetMacrosContainer()->FindByName("F\x81llen"), nullptr);
}

// Network > Services > the transparent mode service: its port and protocol can be edited.
TEST_F(DialogRoads, TransparentModeFromTheServicesEditsItsPort)
{
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  const auto* rules = dynamic_cast<const TNetServiceRules*>(t.GetAdapter(AdapterKind::SetupNetService));
                  return rules && rules->SupportsService(kTypeNetServiceTransparentMode);
              }),
              0u);
    auto* service = dynamic_cast<DSetupNetServiceTranspMode*>(
        GetProjectSetup()->GetNetServices().FindService(kTypeNetServiceTransparentMode));
    ASSERT_NE(service, nullptr);
    const std::uint32_t port = service->m_port.GetValue() == 5100 ? 5200 : 5100;
    const std::string before = SavedBytes("before.hmi");
    for (const bool ok : {false, true}) {
        bool met = false;
        OnNext([&](QDialog& services) {
            auto* list = Control<QListWidget>(services, CDiaSetupNetServices::IDC_SERVICES);
            for (int row = 0; row < list->count(); ++row)
                if (list->item(row)->data(Qt::UserRole).toUInt() == kTypeNetServiceTransparentMode)
                    list->setCurrentRow(row);
            OnNext(
                [&](QDialog& transparent) {
                    met = true;
                    auto* number = Control<QLineEdit>(transparent, CDiaSetupNetServiceTranspMode::IDC_PORT_NUMBER);
                    EXPECT_TRUE(number->isEnabled());
                    EXPECT_TRUE(Control<QRadioButton>(transparent, CDiaSetupNetServiceTranspMode::IDC_TCP)->isEnabled());
                    number->setText(QString::number(port));
                    ok ? transparent.accept() : transparent.reject();
                },
                &services);
            Click(services, CDiaSetupNetServices::IDC_EDIT);
            ok ? services.accept() : services.reject();
        });
        Run(30180);
        EXPECT_TRUE(met);
        EXPECT_EQ(service->m_port.GetValue() == port, ok);
    }
    ASSERT_TRUE(SaveCloseAndReopenProject("transparent.hmi"));
    service = dynamic_cast<DSetupNetServiceTranspMode*>(
        GetProjectSetup()->GetNetServices().FindService(kTypeNetServiceTransparentMode));
    ASSERT_NE(service, nullptr);
    EXPECT_EQ(service->m_port.GetValue(), port);
}

// The slots dialog opened for slot 1 takes OK while slot 2 holds a card the model refuses.
TEST_F(DialogRoads, TheSlotsDialogForOneSlotChecksThatSlotOnly)
{
    ASSERT_TRUE(StartOn(kModelWithTwoSlots));
    DSetupExpansionPorts& ports = GetProjectSetup()->GetExpansionPorts();
    DDataField* failing = nullptr;
    bool refused = false;
    for (std::uint32_t card = 2; card <= 11 && !refused; ++card) {
        ports.m_card2Type.SetValue(card);
        refused = !ports.VerifySlot(2, 0, failing);
    }
    ASSERT_TRUE(refused);
    ASSERT_TRUE(ports.VerifySlot(1, 0, failing));
    ASSERT_FALSE(ports.Verify(0, failing));
    for (const int mode : {1, 0}) {
        int result = -1;
        OnNext([&](QDialog& dialog) {
            ASSERT_NE(dynamic_cast<DiaSetupExpansionPorts*>(&dialog), nullptr);
            dialog.accept();
            result = dialog.result();
        });
        SetupDialogArguments arguments;
        arguments.mode = mode;
        RunSetupDialog(SetupDialog::ExpansionSlots, arguments);
        EXPECT_EQ(result, mode == 1 ? QDialog::Accepted : QDialog::Rejected) << mode;
    }
}

// A block made from the block list's "New" takes the project's colour scheme and opens in its
// editor; the colour is kept through a save and a reopen.
TEST_F(DialogRoads, ANewBlockTakesTheColourSchemeAndOpensItsEditor)
{
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  return t.HasColors() && t.GetDisplay() && t.GetDisplay()->GetDisplayKind() == TDisplay::kGraphicDisplay;
              }),
              0u);
    const std::uint32_t colour = UseSchemeWithOwnBackground(*GetProject(), "Night");
    ASSERT_NE(colour, 0u);

    std::uint32_t number = 0;
    OnNext([&](QDialog& dialog) {
        number = Control<QLineEdit>(dialog, CDiaBlockHeader::IDC_NUMBER)->text().toUInt();
        Click(dialog, CDiaBlockHeader::IDC_GRAPHIC);
        dialog.accept();
    });
    auto* list = dynamic_cast<CViewBlockList*>(FindViewOfKind(kViewBlockList));
    ASSERT_NE(list, nullptr);
    Click(*list, CViewBlockList::IDC_NEW);
    QCoreApplication::processEvents();
    DBlock* made = GetBlockContainer()->FindBlock(number);
    ASSERT_NE(made, nullptr);
    ASSERT_TRUE(made->IsGraphicBlock());
    EXPECT_EQ(made->GetHeaderField(DBlock::kBgColor).GetText(), std::to_string(colour));
    EXPECT_NE(FindViewOfKind(kViewGraphicBlock, int(number)), nullptr);
    ASSERT_TRUE(SaveCloseAndReopenProject("scheme.hmi"));
    EXPECT_EQ(GetBlockContainer()->FindBlock(number)->GetHeaderField(DBlock::kBgColor).GetText(),
              std::to_string(colour));
}

} // namespace

namespace {

// A tree of a view and the item whose label shows the balloon.
struct BalloonTree
{
    const char* name;
    int command;
    std::function<QTreeWidget*(CView&)> tree;
    std::function<const TreeItemBubble*(QTreeWidget&)> bubble;
};

// The language cross reference's and the logger tree's balloon "Right-click to edit." shows over an
// item's label only while the main window's tool tips are on.
TEST_F(DialogRoads, TreesTipRightClickToEditOnlyWhileToolTipsAreOn)
{
    const BalloonTree trees[] = {
        {"language cross reference", 30254, [](CView& view) -> QTreeWidget* {
             auto* xref = dynamic_cast<CLangXref*>(&view);
             return xref ? &xref->Tree() : nullptr;
         },
         [](QTreeWidget& tree) { return &static_cast<CLangXrefTreeCtrl&>(tree).Bubble(); }},
        {"loggers", 30289, [](CView& view) -> QTreeWidget* {
             auto* loggers = dynamic_cast<CLoggersView*>(&view);
             return loggers ? &loggers->Tree() : nullptr;
         },
         [](QTreeWidget& tree) { return &static_cast<CLoggersTree&>(tree).Bubble(); }},
    };
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  return t.HasAdapterKind(AdapterKind::Logger) && t.HasAdapterKind(AdapterKind::GrTrend);
              }),
              0u);
    DLogger logger;
    logger.m_name.SetText("Temperatur");
    ASSERT_NE(GetProject()->Get<DLoggerContainer>(DProject::kLoggers)->AppendCopy(logger), nullptr);
    ASSERT_EQ(GetProject()->AddTextTable(nullptr, "English"), 0);
    const std::uint32_t text = GetProject()->AddTextToAllTables("Pumpe", false);
    DTextLibraryTable table;
    table.SetNumber(1);
    DTextLibraryTable& added = *GetTextLibrary()->AddTable(table);
    DTextLibraryText entry;
    entry.SetNumber(1);
    added.AddText(entry)->SetModified(true);
    static_cast<DTextLibraryText*>(added.GetText(1))->m_text.SetTextNumber(text);
    GeneralSettings& settings = *Bars().Settings();
    const int before = settings.m_showToolTips;
    for (const BalloonTree& row : trees) {
        SCOPED_TRACE(row.name);
        Run(row.command);
        QTreeWidget* tree = row.tree(*GetActiveView());
        ASSERT_NE(tree, nullptr);
        ASSERT_GT(tree->topLevelItemCount(), 0);
        QApplication::setActiveWindow(tree->window());
        const QPoint label = tree->visualItemRect(tree->topLevelItem(0)).center();
        const QPoint empty(tree->viewport()->width() - 2, tree->viewport()->height() - 2);
        for (const bool on : {true, false}) {
            settings.m_showToolTips = on;
            for (const QPoint at : {empty, label}) {
                QMouseEvent move(QEvent::MouseMove, at, tree->viewport()->mapToGlobal(at), Qt::NoButton, {}, {});
                QApplication::sendEvent(tree->viewport(), &move);
            }
            EXPECT_EQ(row.bubble(*tree)->GetText(), on ? QStringLiteral("Right-click to edit.") : QString()) << on;
        }
    }
    settings.m_showToolTips = before;
}

} // namespace

namespace {

// Reading the Unicode character table with its progress window hides the open graphic editors and
// shows them again afterwards.
TEST_F(DialogRoads, GraphicEditorsAreHiddenWhileTheUnicodeTableIsRead)
{
    ASSERT_NE(StartOnModel([](Terminal& t) {
                  return t.GetDisplay() && t.GetDisplay()->GetDisplayKind() == TDisplay::kGraphicDisplay;
              }),
              0u);
    ASSERT_NE(GetBlockContainer()->CreateBlock(7, true), nullptr);
    ASSERT_TRUE(OpenOrActivateView(kViewGraphicBlock, 7));
    QCoreApplication::processEvents();
    CView* editor = FindViewOfKind(kViewGraphicBlock, 7);
    ASSERT_NE(editor, nullptr);
    ASSERT_TRUE(editor->isVisible());
    std::vector<bool> visibleAround;
    UnicodeTableReadingHook program = SetUnicodeTableReadingHook({});
    ASSERT_TRUE(program);
    SetUnicodeTableReadingHook([&](bool reading) {
        program(reading);
        visibleAround.push_back(editor->isVisible());
    });
    const auto file = TestSettingsDir() / "unifont.dat";
    {
        std::ofstream out(file, std::ios::binary);
        const char record[34] = {'A', 0};
        out.write(record, sizeof record);
    }
    EXPECT_TRUE(ReadUnicodeCharacterFile(file, true));
    SetUnicodeTableReadingHook(program);
    ResetUnicodeGlyphTable();
    EXPECT_EQ(visibleAround, (std::vector<bool>{false, true}));
}

} // namespace
