#include "tests/app/AppTestSupport.h"
#include "tests/app/GraphicEditorMouse.h"
#include "tests/app/InstalledPrinter.h"

#include "app/CDiaProjSet.h"
#include "app/COstMdiChildWnd.h"
#include "dialogs/items/CDiaPrint.h"
#include "editors/BlockTemplates.h"
#include "app/MenuTable.h"
#include "blockmanager/BlockDiagram.h"
#include "blockmanager/CSymbolManager.h"
#include "blockmanager/CSymbolView.h"
#include "core/BrandTexts.h"
#include "blockmanager/CViewBlockDiagram.h"
#include "dialogs/items/CDiaMacro.h"
#include "dialogs/setup/CDiaSetupNetServices.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/ProjectTextIndex.h"
#include "project/DProject.h"
#include "uikit/CPaletteBar.h"
#include "uikit/CommandIds.h"
#include "views/CViewAlarm.h"
#include "views/CViewFKey.h"
#include "views/CViewLed.h"
#include "views/CViewNameList.h"
#include "views/CViewTest.h"
#include "views/CViewTimeCh.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <fstream>
#include <functional>
#include <optional>
#include <set>

// The program on a 1600 x 1000 screen as a new user meets it: every view and dialog its menus open
// lies inside the work area, shows its labels whole and without a literal "&", and fits its list
// columns to their texts.
namespace {

// TARVIK 30 V4.10: a model with the multi-language views and dialogs.
constexpr std::uint32_t kModel = 117;

// The label's text as shown: a mnemonic '&' of a label with a buddy is drawn as an underline, and
// blanks and tabs at its end show nothing.
QString ShownText(const QLabel& label)
{
    QString text = label.text();
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    if (label.buddy()) {
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    }
    return text;
}

bool ShowsLiteralAmpersand(const QLabel& label)
{
    if (label.buddy() || label.textFormat() == Qt::RichText)
        return false;
    const QString text = label.text();
    for (int i = 0; i < text.size(); ++i)
        if (text[i] == QLatin1Char('&')) {
            if (i + 1 < text.size() && text[i + 1] == QLatin1Char('&'))
                ++i;
            else
                return true;
        }
    return false;
}

bool IsPlainOneLineLabel(const QLabel& label)
{
    return !label.wordWrap() && !label.text().isEmpty() && !label.text().contains(QLatin1Char('\n')) &&
           !Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::RichText;
}

// A button's text as drawn: mnemonics underlined, "&&" as one '&'.
QString ShownButtonText(const QAbstractButton& button)
{
    QString text = button.text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

int ButtonTextWidth(const QAbstractButton& button)
{
    return button.fontMetrics().horizontalAdvance(ShownButtonText(button));
}

// The width a button's text has beside its indicator and within its frame; -1 for a button of
// another kind.
int ButtonTextRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button).width();
    if (qobject_cast<const QRadioButton*>(&button))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, &button).width();
    if (qobject_cast<const QPushButton*>(&button))
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, &button).width();
    return -1;
}

// What a user would find wrong in a window: a part outside area, a cut or "&" label, a list
// column narrower than its texts.
std::vector<std::string> ScreenProblems(QWidget& window, const QRect& windowRect, const QRect& area)
{
    std::vector<std::string> problems;
    const auto describe = [](const QRect& r) {
        return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
               std::to_string(r.height());
    };
    if (!area.contains(windowRect))
        problems.push_back("outside the work area " + describe(area) + ": " + describe(windowRect));
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || !IsPlainOneLineLabel(*label))
            continue;
        if (ShowsLiteralAmpersand(*label))
            problems.push_back("label shows '&': " + label->text().toStdString());
        const int needed = label->fontMetrics().horizontalAdvance(ShownText(*label));
        if (needed > label->contentsRect().width())
            problems.push_back("label cut: \"" + ShownText(*label).toStdString() + "\" needs " +
                               std::to_string(needed) + ", has " + std::to_string(label->contentsRect().width()));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty() || !button->icon().isNull())
            continue;
        const int needed = ButtonTextWidth(*button);
        const int room = ButtonTextRoom(*button);
        if (room >= 0 && needed > room)
            problems.push_back("button text cut: \"" + ShownButtonText(*button).toStdString() + "\" needs " +
                               std::to_string(needed) + ", has " + std::to_string(room));
    }
    for (QTreeView* list : window.findChildren<QTreeView*>()) {
        if (!list->isVisibleTo(&window) || list->header()->isHidden() || !list->model())
            continue;
        const QAbstractItemModel& model = *list->model();
        const QFontMetrics metrics(list->font());
        const int rows = std::min(model.rowCount(list->rootIndex()), 200);
        for (int column = 0; column < model.columnCount(list->rootIndex()); ++column) {
            if (list->header()->isSectionHidden(column))
                continue;
            const QString title = model.headerData(column, Qt::Horizontal).toString();
            int widest = metrics.horizontalAdvance(title);
            for (int row = 0; row < rows; ++row)
                widest = std::max(widest, metrics.horizontalAdvance(
                                              model.index(row, column, list->rootIndex()).data().toString()));
            if (list->header()->sectionSize(column) < widest)
                problems.push_back("list column " + std::to_string(column) + " (" + title.toStdString() + ") is " +
                                   std::to_string(list->header()->sectionSize(column)) + " wide for " +
                                   std::to_string(widest));
        }
    }
    return problems;
}

std::filesystem::path ScreenshotFolder()
{
    return BuildFolder() / "screenshots";
}

// Saves what the widget shows; a folder that cannot be written only loses the picture.
void Screenshot(QWidget& widget, const char* name)
{
    std::error_code error;
    std::filesystem::create_directories(ScreenshotFolder(), error);
    widget.grab().save(QString::fromStdString((ScreenshotFolder() / name).string()));
}

// Windows are opened from the menus, from their buttons and from the buttons of those: three deep.
constexpr int kDeepest = 3;

// A push button whose text says it opens a further window; not one that only asks before it
// deletes.
bool OpensAWindow(const QAbstractButton& button)
{
    const QString text = ShownButtonText(button).trimmed();
    return qobject_cast<const QPushButton*>(&button) && !button.isCheckable() && text.endsWith(QStringLiteral("...")) &&
           !text.startsWith(QStringLiteral("Delete"));
}

struct MenuCommand
{
    int id;
    const char* name;
    const char* screenshot;  // the file of its window's picture, or null
    int nestedButton = 0;    // a button of its dialog that opens a further dialog, checked too
    const char* file = nullptr;  // a file chosen in its file dialog, or null: the dialog is closed
};

// Every command of a new project's menus that opens a view or dialog, in menu order.
constexpr MenuCommand kMenuCommands[] = {
    {ID_FILE_NEW, "New", nullptr},
    {ID_FILE_OPEN, "Open", nullptr},
    {ID_FILE_SAVE_AS, "Save as", nullptr},
    {30058, "Project settings", nullptr, CDiaProjSet::kChangeTerminal},
    {30060, "Document header", nullptr},
    {30285, "Export project transfer file", nullptr},
    {ID_FILE_PRINT, "Print", nullptr, CDiaPrint::IDC_PREVIEW},
    {ID_FILE_PRINT_PREVIEW, "Print preview", nullptr},
    {ID_FILE_PRINT_SETUP, "Print setup", nullptr},
    {30122, "I/O change", nullptr},
    {30184, "QLNP station change", nullptr},
    {ID_VIEW_BLOCK_LIST, "Block list", nullptr},
    {30107, "Block manager", nullptr},
    {30055, "Symbol manager", nullptr},
    {30121, "I/O cross reference", nullptr},
    {30157, "Name list", nullptr},
    {30168, "Menu language", nullptr},
    {30069, "Graphic editor", nullptr},
    {30013, "Function keys", nullptr},
    {30014, "LED", nullptr},
    {30078, "Alarm groups", nullptr},
    {30015, "Alarms", "alarm-view.png"},
    {30064, "Project test", "project-test-view.png"},
    {30016, "Time channels", nullptr},
    {30079, "Passwords", nullptr},
    {30094, "Message library", nullptr},
    {30172, "Macros", nullptr, CDiaMacro::kIdAddMacro},
    {30174, "Data exchange", nullptr},
    {30300, "Driver configuration 1", nullptr},
    {30004, "System signals", nullptr},
    {30003, "Index registers", nullptr},
    {30288, "New language", nullptr},
    {30211, "Languages grid", "languages-grid.png"},
    {30251, "Multi language setup", nullptr},
    {30212, "Language export", nullptr},
    {30249, "Language import", nullptr},
    {30254, "Language cross reference", nullptr},
    {30011, "Date/Time format", nullptr},
    {30000, "Online settings", nullptr},
    {30002, "Terminal options", nullptr},
    {30005, "Alarm settings", nullptr},
    {30161, "Peripherals", nullptr},
    {30180, "Network services", nullptr, CDiaSetupNetServices::IDC_EDIT},
    {30181, "Network accounts", nullptr},
    {30126, "Connection 1", nullptr},
    {30127, "Connection 2", nullptr},
    {30173, "Recipe settings", nullptr},
    {30051, "Transfer project", nullptr},
    {30054, "Comm settings", nullptr},
    {ID_WINDOW_NEW, "New window", nullptr},
    {ID_TIP_OF_THE_DAY, "Tip of the day", nullptr},
    {ID_APP_ABOUT, "About", nullptr},
};

// While it lives, File/New shows the new project's settings as it does for a user (the tests'
// own answer to them set aside).
class ShownProjectSettings
{
public:
    ShownProjectSettings() : m_previous(CDiaProjSet::SetRunner({})) {}
    ~ShownProjectSettings() { CDiaProjSet::SetRunner(std::move(m_previous)); }
    ShownProjectSettings(const ShownProjectSettings&) = delete;
    ShownProjectSettings& operator=(const ShownProjectSettings&) = delete;

private:
    CDiaProjSet::Runner m_previous;
};

// The program, maximised, on its screen: its windows checked as a user would look at them.
class ScreenCheck : public AppTest
{
protected:
    QRect ScreenArea() const { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QRect MdiWorkArea() const { return Frame().MdiArea().viewport()->rect(); }

    void Check(QWidget& window, const QRect& rect, const QRect& area, const std::string& name)
    {
        for (const std::string& problem : ScreenProblems(window, rect, area))
            ADD_FAILURE() << name << ": " << problem;
    }

    // Gives the command as its menu item does; every modal window it opens on the way is checked and
    // closed, a new view is checked in its frame and stays open, each with what its buttons open. The
    // number of windows checked.
    int OpenAndCheck(const MenuCommand& command)
    {
        Frame().UpdateCommandUI(Frame().Action(command.id));
        if (!Frame().Action(command.id)->isEnabled()) {
            ADD_FAILURE() << command.name << " is not offered";
            return 0;
        }
        return CheckWindowsOpenedBy(command, [&] { Frame().Action(command.id)->trigger(); });
    }

    int CheckWindowsOpenedBy(const MenuCommand& command, const std::function<void()>& open)
    {
        return CheckWindowsOpenedBy(command.name, open, 0, &command);
    }

    // Runs open; every modal window it opens on the way is checked, with the windows its buttons
    // open, and closed; a view it brings to the front is checked in its frame, with the windows its
    // buttons open, and stays open. The command (at the first depth) gives the screenshot and a
    // button to try on its first window. The number of windows checked.
    int CheckWindowsOpenedBy(const std::string& name, const std::function<void()>& open, int depth,
                             const MenuCommand* command = nullptr)
    {
        QWidget* owner = QApplication::activeModalWidget();  // the window whose button runs open
        QMdiSubWindow* before = Frame().MdiArea().activeSubWindow();
        // Polls the event loop for modal windows until open has returned.
        auto running = std::make_shared<bool>(true);
        auto seen = std::make_shared<int>(0);
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, running, seen, command, name, depth, owner, weak = std::weak_ptr(poll)] {
            if (!*running)
                return;
            const auto again = [weak] {
                if (auto next = weak.lock())
                    QTimer::singleShot(0, [next] { (*next)(); });
            };
            QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || dialog == owner)
                return again();
            const bool first = ++*seen == 1;
            QCoreApplication::processEvents();
            if (auto* files = qobject_cast<QFileDialog*>(dialog.data()))
                WaitUntilListed(*files);
            const std::string title = name + " (" + dialog->windowTitle().toStdString() + ")";
            Check(*dialog, dialog->frameGeometry(), ScreenArea(), title);
            // No dialog of the menus needs most of the screen's height.
            EXPECT_LE(dialog->frameGeometry().height(), ScreenArea().height() * 3 / 4) << title;
            if (command && command->screenshot && first)
                Screenshot(*dialog, command->screenshot);
            if (first && command && command->nestedButton) {
                // The first entry of the dialog's list is chosen first, as a user does.
                SelectFirstEntry(*dialog);
                auto* button = Control<QAbstractButton>(*dialog, command->nestedButton);
                if (!button)
                    ADD_FAILURE() << title << " has no button " << command->nestedButton;
                else
                    *seen += CheckWindowsOpenedBy(title + " > " + ShownButtonText(*button).toStdString(),
                                                  [button] { button->click(); }, depth + 1);
            }
            // A button may have closed the dialog with its own answer, which then stands.
            if (dialog && dialog->isVisible())
                *seen += CheckButtonWindows(*dialog, title, depth);
            auto* files = qobject_cast<QFileDialog*>(dialog.data());
            if (files && first && command && command->file) {
                // The window that follows the choice is checked by the next rounds.
                files->selectFile(QString::fromStdString(command->file));
                static_cast<QDialog*>(files)->accept();
            } else if (dialog && dialog->isVisible()) {
                dialog->done(QDialog::Rejected);
            }
            again();
        };
        QTimer::singleShot(0, [poll] { (*poll)(); });
        open();
        QCoreApplication::processEvents();
        *running = false;
        QCoreApplication::processEvents();
        // A dialog with a further one behind a button showed both (the further one may come once
        // the first has closed).
        if (command && command->nestedButton) {
            EXPECT_GE(*seen, 2) << name << " opened nothing from its button " << command->nestedButton;
        }
        QMdiSubWindow* after = Frame().MdiArea().activeSubWindow();
        // A view the command brought to the front counts as well as a new one.
        if (!owner && after && (after != before || *seen == 0)) {
            ++*seen;
            Check(*after, after->geometry(), MdiWorkArea(), name);
            if (command && command->screenshot)
                Screenshot(*after, command->screenshot);
            *seen += CheckButtonWindows(*after, name, depth);
        }
        return *seen;
    }

    // Clicks each button of the window that says it opens a further one ("..."), the first entry of
    // the window's list chosen first; the windows they open are checked down to kDeepest. The
    // number of windows checked.
    int CheckButtonWindows(QWidget& window, const std::string& name, int depth)
    {
        if (depth + 1 >= kDeepest)
            return 0;
        SelectFirstEntry(window);
        int seen = 0;
        std::vector<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (OpensAWindow(*button))
                buttons.emplace_back(button);
        for (const QPointer<QAbstractButton>& button : buttons)
            if (button && button->isVisible() && button->isEnabled())
                seen += CheckWindowsOpenedBy(name + " > " + ShownButtonText(*button).toStdString(),
                                             [button] {
                                                 if (button)
                                                     button->click();
                                             },
                                             depth + 1);
        return seen;
    }

    // The files of a file dialog's folder are read while it shows: it is looked at once they are listed.
    static void WaitUntilListed(QFileDialog& dialog)
    {
        auto* files = qobject_cast<QFileSystemModel*>(dialog.findChild<QTreeView*>()->model());
        bool loaded = false;
        const QMetaObject::Connection done =
            QObject::connect(files, &QFileSystemModel::directoryLoaded, [&loaded] { loaded = true; });
        for (int round = 0; round < 1000 && !loaded && files->rowCount(files->index(files->rootPath())) == 0; ++round)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QObject::disconnect(done);
        QCoreApplication::processEvents();
    }

    static void SelectFirstEntry(QWidget& window)
    {
        if (auto* list = window.findChild<CQMListCtrl*>(); list && list->GetItemCount() > 0) {
            list->SelectItem(0);
            Q_EMIT list->selectionChangedByUser();
        } else if (auto* view = window.findChild<QAbstractItemView*>();
                   view && view->model() && view->model()->rowCount() > 0) {
            view->setCurrentIndex(view->model()->index(0, 0));
        }
    }
};

class WindowsOnScreen : public ScreenCheck
{
protected:
    void SetUp() override
    {
        ScreenCheck::SetUp();
        // The transfer finds no port it could open: it says so and sends nothing.
        Profile::WriteString("Serial ports", "COM1", "/nonexistent/tty");
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        StartApp();
        Frame().showMaximized();
        QCoreApplication::processEvents();
        NewProjectOf(kModel);
        // From here on File/New asks for the new project's settings as it does for a user.
        m_app->SetNewProjectDialog(&RunNewProjectSettings);
        m_projectSettings.emplace();
        DProject& project = *GetProject();
        EXPECT_EQ(project.AddTextTable(nullptr, "English"), 0);
        EXPECT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
        const std::uint32_t pump = project.AddTextToAllTables("Pump", false);
        ProjectTextIndex::StoreText(*project.FindTextTable(1), pump, "Pumpe mit Überdruckventil");
        // An alarm on a signal no controller has, for the project test to find.
        DAlarm alarm;
        alarm.m_ioActive.SetText("ZZ99");
        GetAlarmContainer()->InsertCopyAt(0, alarm);
    }
    void TearDown() override
    {
        ScreenCheck::TearDown();
        m_projectSettings.reset();
    }

    InstalledPrinter m_printer;
    std::optional<ShownProjectSettings> m_projectSettings;
};

TEST_F(WindowsOnScreen, EveryWindowOfTheMenusFitsTheScreenAndShowsItsTextsWhole)
{
    ASSERT_EQ(QGuiApplication::primaryScreen()->geometry().size(), QSize(1600, 1000));
    int windows = 0;
    for (const MenuCommand& command : kMenuCommands) {
        SCOPED_TRACE(command.name);
        const int seen = OpenAndCheck(command);
        EXPECT_GT(seen, 0) << command.name << " opened no window";
        windows += seen;
    }
    EXPECT_GT(windows, int(std::size(kMenuCommands)));  // the terminal choice of the project settings too
}

// What the views' own buttons and commands open, one level deeper than the menus.
struct ViewAction
{
    int viewCommand;  // the menu command that opens the view
    MenuCommand action;  // a command given to the active view, or a button of the view (by its id)
    bool isButton;
};

constexpr ViewAction kViewActions[] = {
    {30015, {CViewAlarm::IDC_IMPORT, "Alarms: Import", nullptr}, true},
    {30015, {CViewAlarm::IDC_SIGNAL_BROWSE, "Alarms: Signal browse", nullptr}, true},
    {30013, {CViewFKey::IDC_TEXT_STRIP, "Function keys: Text strip", nullptr}, true},
    {30013, {CViewFKey::IDC_BROWSE, "Function keys: Browse", nullptr}, true},
    {30014, {CViewLed::IDC_TEXT_STRIP, "LED: Text strip", nullptr}, true},
    {30014, {CViewLed::IDC_BROWSE, "LED: Browse", nullptr}, true},
    {30016, {CViewTimeCh::IDC_BROWSE, "Time channels: Browse", nullptr}, true},
    {30157, {CViewNameList::IDC_EXPORT, "Name list: Export", nullptr}, true},
    {30157, {CViewNameList::IDC_PROPERTIES, "Name list: Properties", nullptr}, true},
    {30107, {30108, "Block manager: Add block", nullptr}, false},
    {30107, {30112, "Block manager: Header", nullptr}, false},
    {30107, {30162, "Block manager: Function keys", nullptr}, false},
    {30107, {30163, "Block manager: Key fields", nullptr}, false},
    {30107, {30153, "Block manager: Settings", nullptr}, false},
    {30064, {CViewTest::IDC_EDIT, "Project test: Edit", nullptr}, true},
    {30055, {CSymbolManager::IDC_CREATE, "Symbol manager: Create", nullptr}, true},
    {30055, {CSymbolManager::IDC_IMPORT, "Symbol manager: Import", nullptr}, true},
};

TEST_F(WindowsOnScreen, TheWindowsTheViewsOpenFitTheScreenAndShowTheirTextsWhole)
{
    for (const ViewAction& row : kViewActions) {
        SCOPED_TRACE(row.action.name);
        Run(row.viewCommand);
        auto* child = dynamic_cast<COstMdiChildWnd*>(Frame().MdiArea().activeSubWindow());
        ASSERT_NE(child, nullptr);
        QWidget& view = *child->GetView();
        // The view's first entry selected, as a user does before asking about it.
        if (auto* list = view.findChild<CQMListCtrl*>(); list && list->GetItemCount() > 0) {
            list->SelectItem(0);
            Q_EMIT list->selectionChangedByUser();
        }
        if (auto* diagram = dynamic_cast<CViewBlockDiagram*>(&view)) {
            diagram->DeselectAll();
            for (const auto& node : diagram->GetDiagram()->Nodes())
                if (node->block && node.get() != diagram->GetDiagram()->Global()) {
                    node->selected = true;
                    break;
                }
        }
        int seen = 0;
        if (row.isButton) {
            auto* button = Control<QAbstractButton>(view, row.action.id);
            if (!button || !button->isEnabled()) {
                ADD_FAILURE() << row.action.name << " is not offered";
                continue;
            }
            seen = CheckWindowsOpenedBy(row.action, [button] { button->click(); });
        } else {
            seen = OpenAndCheck(row.action);
        }
        EXPECT_GT(seen, 0) << row.action.name << " opened no window";
    }
}

// Four views opened from the menus: the Window menu lists every window, the active one checked;
// Cascade keeps them usable; closing the active one activates the one used before it and takes
// its palette away.
TEST_F(WindowsOnScreen, TheWindowMenuListsTheWindowsAndCascadeKeepsThemUsable)
{
    for (int id : {30015, 30013, 30016, 30014}) {
        Frame().UpdateCommandUI(Frame().Action(id));
        Frame().Action(id)->trigger();
        QCoreApplication::processEvents();
    }
    QMdiArea& area = Frame().MdiArea();
    const QList<QMdiSubWindow*> windows = area.subWindowList();
    ASSERT_EQ(windows.size(), 5);  // the block list and the four
    QMdiSubWindow* active = area.activeSubWindow();
    ASSERT_NE(active, nullptr);

    QMenu* menu = Frame().GetPopup(MenuKind::Document, kPopupWindow);
    ASSERT_NE(menu, nullptr);
    menu->popup(Frame().mapToGlobal(QPoint(200, 30)));
    QCoreApplication::processEvents();
    std::vector<QAction*> entries;
    for (QAction* action : menu->actions())
        if (action->property("windowListEntry").toBool() && !action->isSeparator())
            entries.push_back(action);
    ASSERT_EQ(entries.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(entries[std::size_t(i)]->text().startsWith(QStringLiteral("&%1 ").arg(i + 1)));
        EXPECT_TRUE(entries[std::size_t(i)]->text().endsWith(windows[i]->windowTitle()));
        EXPECT_EQ(entries[std::size_t(i)]->isChecked(), windows[i] == active);
        EXPECT_EQ(entries[std::size_t(i)]->isCheckable(), windows[i] == active);
    }
    Screenshot(*menu, "window-menu.png");
    menu->hide();

    // A window chosen from the list becomes the active one.
    entries.front()->trigger();
    EXPECT_EQ(area.activeSubWindow(), windows.front());

    Frame().Action(ID_WINDOW_CASCADE)->trigger();
    const QRect work = area.viewport()->rect();
    for (QMdiSubWindow* window : windows) {
        EXPECT_TRUE(work.contains(window->geometry()));
        EXPECT_GE(window->width(), work.width() * 2 / 3 - 1);
        EXPECT_GE(window->height(), work.height() * 2 / 3 - 1);
    }

    // The alarm view shows the Text palette; closed, the window used before it comes back and
    // the palette goes.
    auto* alarms = dynamic_cast<COstMdiChildWnd*>(windows[1]);
    ASSERT_NE(alarms, nullptr);
    ASSERT_EQ(alarms->GetViewKind(), kViewAlarm);
    area.setActiveSubWindow(windows[3]);
    area.setActiveSubWindow(alarms);
    QCoreApplication::processEvents();
    EXPECT_TRUE(Frame().GetPalette(kBarText)->isVisible());
    alarms->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(area.activeSubWindow(), windows[3]);
    EXPECT_FALSE(Frame().GetPalette(kBarText)->isVisible());
}

// A view kept where a larger screen had room comes back inside the work area, at its kept size
// where that fits.
TEST_F(WindowsOnScreen, AViewKeptOutsideTheScreenComesBackInsideIt)
{
    Profile::WriteString("Position", "Alarm messages", "1,-1,-1,-1,-1,2400,1300,2900,1700");
    Frame().UpdateCommandUI(Frame().Action(30015));
    Frame().Action(30015)->trigger();
    QCoreApplication::processEvents();
    QMdiSubWindow* alarms = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(alarms, nullptr);
    EXPECT_TRUE(MdiWorkArea().contains(alarms->geometry()));
    EXPECT_EQ(alarms->size(), QSize(500, 400));
}

// A palette keeps its place from one run to the next; a place the screen no longer has (another
// monitor gone, a smaller screen) comes back inside the work area, whole.
class PalettesBetweenRuns : public ScreenCheck
{
protected:
    // The program on a new project, the view of the command open (none: the first view, the block
    // manager); the palette of the bar as that view shows it.
    CPaletteBar& StartWithPalette(int bar, int viewCommand)
    {
        StartApp();
        NewProjectOf(kModel);
        if (viewCommand)
            Run(viewCommand);
        QCoreApplication::processEvents();
        CPaletteBar* palette = Frame().GetPalette(bar);
        EXPECT_TRUE(palette && palette->isVisible());
        return *palette;
    }
    // Closes the main window as the user does (the new project not saved) and starts the program
    // again on the same settings.
    CPaletteBar& Restart(int bar, int viewCommand)
    {
        if (COstWinDoc* document = GetActiveDocument())
            document->SetModifiedFlag(false);
        Frame().close();
        QCoreApplication::processEvents();
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
        return StartWithPalette(bar, viewCommand);
    }
};

TEST_F(PalettesBetweenRuns, APaletteComesBackWhereItWasInsideTheWorkArea)
{
    struct Palette
    {
        const char* name;
        int bar;
        int viewCommand;
    };
    struct Place
    {
        const char* name;
        QPoint at;
        bool kept;  // comes back exactly there; else only inside the work area
    };
    const Palette palettes[] = {{"Block, with the block manager", kBarBlock, 0},
                                {"Text, with the alarm view", kBarText, 30015}};
    const Place places[] = {
        {"inside", {300, 200}, true},
        {"on a monitor right of the screen", {2400, 300}, false},
        {"above and left of the screen", {-900, -700}, false},
        {"below the screen", {500, 1500}, false},
    };
    for (const Palette& which : palettes) {
        SCOPED_TRACE(which.name);
        CPaletteBar* palette = &StartWithPalette(which.bar, which.viewCommand);
        for (const Place& place : places) {
            SCOPED_TRACE(place.name);
            palette->move(place.at);
            const QSize size = palette->frameGeometry().size();
            palette = &Restart(which.bar, which.viewCommand);
            const QRect shown = palette->frameGeometry();
            EXPECT_TRUE(ScreenArea().contains(shown)) << shown.x() << "," << shown.y();
            EXPECT_EQ(shown.size(), size);
            if (place.kept) {
                EXPECT_EQ(shown.topLeft(), place.at);
            }
        }
        if (COstWinDoc* document = GetActiveDocument())
            document->SetModifiedFlag(false);
        m_app->ExitInstance();
        m_app.reset();
    }
}

// The graphic block editor of a block opened from the block list, its palettes and the dialogs of
// its menus and bars.
TEST_F(ScreenCheck, TheGraphicEditorItsPalettesAndItsDialogsFitTheScreen)
{
    ASSERT_NE(OpenBlockFromList("TARVIK70_410", 0), nullptr);
    Frame().showMaximized();
    QCoreApplication::processEvents();
    QMdiSubWindow* editor = Frame().MdiArea().activeSubWindow();
    ASSERT_NE(editor, nullptr);
    Check(*editor, editor->geometry(), MdiWorkArea(), "Graphic editor");
    int palettes = 0;
    for (int bar : {kBarGraphic, kBarAlign, kBarRectWizard, kBarBlock, kBarText, kBarSymbol})
        if (CPaletteBar* palette = Frame().GetPalette(bar); palette && palette->isVisible()) {
            ++palettes;
            Check(*palette, palette->frameGeometry(), ScreenArea(), palette->windowTitle().toStdString());
        }
    EXPECT_GT(palettes, 0);
    // The library's folder holds a template under a long name.
    const std::filesystem::path library = TestSettingsDir() / "Bibliothek";
    std::filesystem::create_directories(library);
    std::ofstream(library / ("Pumpenstation mit \xC3\x9C" "berdruckventil und R\xC3\xBC" "cksp\xC3\xBClung" +
                             GetProductText(TerminalBrand::Tarvik, kProductLibraryExtension)))
        << "\n";
    struct KeptTemplateFolder
    {
        QString before = CDlgGrGroupTemplates::GetGroupTemplateFolder();
        ~KeptTemplateFolder() { CDlgGrGroupTemplates::SetGroupTemplateFolder(before); }
    } keptFolder;
    CDlgGrGroupTemplates::SetGroupTemplateFolder(QString::fromStdString(library.string()));
    for (const MenuCommand& command : {MenuCommand{30072, "Grid settings", nullptr},
                                       MenuCommand{30019, "Block header", nullptr},
                                       MenuCommand{30069, "Graphic editor settings", nullptr},
                                       MenuCommand{30150, "Library", nullptr}}) {
        SCOPED_TRACE(command.name);
        EXPECT_GT(OpenAndCheck(command), 0) << command.name << " opened no window";
    }

    // "Message..." places a message object, whose sheet opens.
    auto& view = dynamic_cast<CViewGraph&>(*GetActiveView());
    EXPECT_GT(CheckWindowsOpenedBy("Message", [&] {
        Run(30109);
        QTest::mouseClick(view.GetCanvas(), Qt::LeftButton, {}, EditorWindowPoint(view, 20, 20));
    }, 0), 0);
    // "Create series..." of two objects drawn and selected.
    for (const QPoint at : {QPoint(20, 60), QPoint(80, 60)}) {
        Run(30032);
        DragOnEditor(view, at, at + QPoint(40, 30));
    }
    Run(30151);
    EXPECT_GT(OpenAndCheck({30123, "Create series", nullptr}), 0);
}

// The symbol editor of a symbol of the library, opened from the symbol manager, and its dialogs.
TEST_F(ScreenCheck, TheSymbolEditorAndItsDialogsFitTheScreen)
{
    StartApp();
    Frame().showMaximized();
    NewProjectOf(kModel);
    DSymbolContainer& library = *GetSymbolContainer();
    std::unique_ptr<DSymbol> symbol = library.CreateSymbol();
    symbol->m_name.SetText("PUMPE");
    ASSERT_EQ(symbol->CreateBlankBitmap(32, 24), 1);
    ASSERT_NE(library.AddSymbolCopy(*symbol), nullptr);
    Run(30055);
    auto& manager = dynamic_cast<CSymbolManager&>(*GetActiveView());
    manager.GetListCtrl()->SelectItem(0);
    Q_EMIT manager.GetListCtrl()->selectionChangedByUser();
    Control<QAbstractButton>(manager, CSymbolManager::IDC_EDIT)->click();
    QCoreApplication::processEvents();
    ASSERT_NE(dynamic_cast<CSymbolView*>(GetActiveView()), nullptr);
    QMdiSubWindow* editor = Frame().MdiArea().activeSubWindow();
    Check(*editor, editor->geometry(), MdiWorkArea(), "Symbol editor");
    EXPECT_GT(OpenAndCheck({30140, "Resize", nullptr}), 0);
}

// The main window without a project: the windows of its own menus.
TEST_F(ScreenCheck, TheWindowsOfTheMenusWithoutAProjectFitTheScreen)
{
    const ShownProjectSettings shown;
    StartApp();
    Frame().showMaximized();
    QCoreApplication::processEvents();
    // A driver list on disk, for the list of drivers from disk to show.
    const std::string list = (TestSettingsDir() / "drivers.osd").string();
    std::ofstream(list, std::ios::binary) << "ACPU32\tA controllers\t9.9.9\tintern.cab\r\n";
    const MenuCommand commands[] = {
        {ID_FILE_NEW, "New", nullptr, CDiaProjSet::kChangeTerminal},
        {ID_FILE_PRINT_SETUP, "Print setup", nullptr},
        {30165, "Update drivers from the Internet", nullptr},
        {30166, "Update drivers from disk", nullptr, 0, list.c_str()},
    };
    for (const MenuCommand& command : commands) {
        SCOPED_TRACE(command.name);
        EXPECT_GT(OpenAndCheck(command), 0) << command.name << " opened no window";
    }
    EXPECT_EQ(GetActiveDocument(), nullptr);
}

} // namespace
