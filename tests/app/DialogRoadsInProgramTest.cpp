#include "tests/app/AppTestSupport.h"

#include "core/ObjectAdapter.h"
#include "dialogs/items/CDiaFKey.h"
#include "dialogs/items/CDiaTextStrip.h"
#include "dialogs/items/CLoggersTree.h"
#include "dialogs/items/DiaKeyField.h"
#include "dialogs/items/EditProjectObject.h"
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "dialogs/setup/ColorSchemeFiles.h"
#include "dialogs/setup/DiaSetupExpansionPorts.h"
#include "dialogs/setup/SetupLaunchers.h"
#include "dialogs/setup/TransparentModeDialogs.h"
#include "editors/CDiaBlockHeader.h"
#include "model/DColorScheme.h"
#include "model/DJkey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DLoggerContainer.h"
#include "model/DSetup.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupNetServices.h"
#include "model/DTextStripContainer.h"
#include "model/ProjectAccessors.h"
#include "model/TSetupRules.h"
#include "project/DProject.h"
#include "render/fonts/UnicodeGlyphs.h"
#include "render/painters/PictureItemEditors.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/ScopedProgramFolder.h"
#include "tests/support/TestFiles.h"
#include "uikit/CFontColorDialog.h"
#include "uikit/FrameBars.h"
#include "uikit/GeneralSettings.h"
#include "uikit/TreeItemBubble.h"
#include "views/CLangXref.h"
#include "views/CLoggersView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMouseEvent>
#include <QListWidget>
#include <QRadioButton>
#include <QTimer>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

// The roads by which a user reaches the key, key field, text strip, transparent mode, slots and
// new block dialogs in the running program: each opens its dialog, OK stores into the project,
// Cancel leaves the saved project as it was, and a save and a reopen keep the change.
namespace {

// TARVIK 30 V4.00: local keys, key fields and text strips.
constexpr std::uint32_t kModelWithKeyFields = 111;
// A model with an expansion keyboard and two expansion slots.
constexpr std::uint32_t kModelWithKeyboard = 131;
constexpr std::uint32_t kModelWithTwoSlots = 137;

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

// One sub-dialog of the header: what the user does in it and what the block shows afterwards.
struct HeaderRoad
{
    const char* name;
    int button;
    std::function<void(QDialog&)> change;
    std::function<bool(DBlock&)> changed;
};

const HeaderRoad kHeaderRoads[] = {
    {"keys", CDiaBlockHeader::IDC_FKEYS,
     [](QDialog& dialog) {
         auto& keys = dynamic_cast<CDiaFKey&>(dialog);
         keys.List().SelectItem(0);
         Q_EMIT keys.List().selectionChangedByUser();
         Click(dialog, CDiaFKey::kIdOther);
         keys.Update();
         keys.reject();
     },
     [](DBlock& block) {
         auto& keys = dynamic_cast<DKeyContainer&>(*block.GetKeyContainer());
         return keys.FindKey(std::uint32_t(GetCurrentTerminal()->GetBlockFunctionKeys()->GetFirst())) != nullptr;
     }},
    {"key field", CDiaBlockHeader::IDC_KEYFIELD,
     [](QDialog& dialog) {
         ASSERT_NE(dynamic_cast<DiaKeyField*>(&dialog), nullptr);
         Click(dialog, DiaKeyField::kIdOneLine);
         Control<QLineEdit>(dialog, DiaKeyField::kLowerEditIds[0])->setText(QStringLiteral("Go"));
         dialog.accept();
     },
     [](DBlock& block) { return block.GetKeyField()->GetLower(0)->GetText() == "Go"; }},
};

// "Fke&ys..." and "&Keyfield..." of the header open their dialogs on the header's copies: the
// block takes the change with the header's OK only, and keeps it through a save and a reopen.
TEST_F(DialogRoads, TheHeaderOpensTheKeyAndKeyFieldDialogs)
{
    ASSERT_TRUE(StartOn(kModelWithKeyFields));
    ASSERT_NE(GetCurrentTerminal()->GetKeyFieldKeys(), nullptr);
    for (const HeaderRoad& road : kHeaderRoads) {
        SCOPED_TRACE(road.name);
        ASSERT_NE(TextBlock(5), nullptr);
        const std::string before = SavedBytes("before.hmi");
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
            DBlock& block = *GetBlockContainer()->FindBlock(5);
            EXPECT_EQ(road.changed(block), ok);
            if (!ok) {
                EXPECT_EQ(SavedBytes("cancelled.hmi"), before);
            }
        }
        ASSERT_TRUE(SaveCloseAndReopenProject(std::string("header-") + road.name + ".hmi"));
        EXPECT_TRUE(road.changed(*GetBlockContainer()->FindBlock(5)));
    }
}

// The object editor (the test list's and the cross references' double click) opens the key dialog
// at the key's row, and the key field dialog.
TEST_F(DialogRoads, TheObjectEditorOpensALocalKeyAndAKeyField)
{
    ASSERT_TRUE(StartOn(kModelWithKeyFields));
    DBlock& block = *TextBlock(5);
    auto& keys = dynamic_cast<DKeyContainer&>(*block.GetKeyContainer());
    const std::uint32_t number = std::uint32_t(GetCurrentTerminal()->GetBlockFunctionKeys()->GetFirst()) + 1;
    DKey key(number);
    key.m_type.SetValue(kKeyFunctionBlockJump);
    ASSERT_TRUE(keys.SetKey(number, key));
    std::uint32_t selected = 0;
    OnNext([&](QDialog& dialog) {
        auto* opened = dynamic_cast<CDiaFKey*>(&dialog);
        ASSERT_NE(opened, nullptr);
        selected = opened->List().GetItemData(opened->List().GetSingleSelection());
    });
    EXPECT_EQ(EditProjectObject(keys.FindKey(number), false), 1);
    EXPECT_EQ(selected, number);

    bool keyFieldMet = false;
    OnNext([&](QDialog& dialog) {
        keyFieldMet = dynamic_cast<DiaKeyField*>(&dialog) != nullptr;
        Click(dialog, DiaKeyField::kIdOneLine);
        Control<QLineEdit>(dialog, DiaKeyField::kLowerEditIds[1])->setText(QStringLiteral("Stop"));
        dialog.accept();
    });
    EXPECT_EQ(EditProjectObject(block.GetKeyField(), false), 1);
    EXPECT_TRUE(keyFieldMet);
    EXPECT_EQ(block.GetKeyField()->GetLower(1)->GetText(), "Stop");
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
    const std::size_t entry = DColorScheme::FindEntry(kTypeGraphicBlock, "BgColor");
    ASSERT_NE(entry, DColorScheme::kNoEntry);
    DColorScheme scheme;
    const std::uint32_t colour = scheme.GetColor(entry) == 3 ? 4 : 3;
    scheme.SetColor(entry, colour);
    const Terminal& terminal = *GetProject()->GetTerminal();
    std::filesystem::create_directories(ColorSchemeFolder(terminal));
    scheme.SaveFile(ColorSchemeFolder(terminal) / "Night.clr");
    ASSERT_TRUE(GetProject()->LoadColorScheme("Night"));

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
