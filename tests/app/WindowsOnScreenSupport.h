#pragma once

#include "tests/app/AppTestSupport.h"
#include "tests/support/MouseDoubleClick.h"

#include "app/CDiaProjSet.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTreeView>

#include <filesystem>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

// The program's windows as a new user meets them on the screens users have (1600 x 1000 and
// 1280 x 800): each inside the work area, its labels and button texts whole and unclipped by the
// frames around them, its list columns as wide as their texts with the cells' margins; every window
// is opened by the user's own roads: menus, buttons, double clicks.

// The label's text as shown: a mnemonic '&' of a label with a buddy is drawn as an underline, and
// blanks and tabs at its end show nothing.
inline QString ShownText(const QLabel& label)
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

inline bool ShowsLiteralAmpersand(const QLabel& label)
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

inline bool IsPlainOneLineLabel(const QLabel& label)
{
    return !label.wordWrap() && !label.text().isEmpty() && !label.text().contains(QLatin1Char('\n')) &&
           !Qt::mightBeRichText(label.text()) && label.textFormat() != Qt::RichText;
}

// A button's text as drawn: mnemonics underlined, "&&" as one '&'.
inline QString ShownButtonText(const QAbstractButton& button)
{
    QString text = button.text();
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QLatin1Char('\x01'), QLatin1Char('&'));
    return text;
}

// The rectangle a button's text has beside its indicator and within its frame (the button's own
// coordinates); empty for a button of another kind.
inline QRect ButtonTextRoom(const QAbstractButton& button)
{
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    QStyle* style = button.style();
    if (qobject_cast<const QCheckBox*>(&button))
        return style->subElementRect(QStyle::SE_CheckBoxContents, &option, &button);
    if (qobject_cast<const QRadioButton*>(&button))
        return style->subElementRect(QStyle::SE_RadioButtonContents, &option, &button);
    if (qobject_cast<const QPushButton*>(&button))
        return style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    return {};
}

// Where the text stands in its widget: its width and the font's height, aligned in room.
inline QRect AlignedText(const QWidget& widget, Qt::Alignment alignment, int width, const QRect& room)
{
    return QStyle::alignedRect(widget.layoutDirection(), QStyle::visualAlignment(widget.layoutDirection(), alignment),
                               QSize(width, widget.fontMetrics().height()), room);
}

// The first frame around the widget, up to the window, that cuts off part of rect (the widget's
// coordinates); null when none does. What a scroll area hides is not cut off: the user scrolls to it.
inline const QWidget* ClippingFrame(const QWidget& widget, const QRect& rect, const QWidget& window)
{
    for (const QWidget* frame = widget.parentWidget(); frame; frame = frame->parentWidget()) {
        const auto* scroll = qobject_cast<const QAbstractScrollArea*>(frame->parentWidget());
        if (scroll && scroll->viewport() == frame)
            return nullptr;
        if (!frame->rect().contains(QRect(widget.mapTo(frame, rect.topLeft()), rect.size())))
            return frame;
        if (frame == &window)
            return nullptr;
    }
    return nullptr;
}

inline std::string Described(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

inline std::string FrameName(const QWidget& frame)
{
    std::string name = frame.metaObject()->className();
    if (!frame.objectName().isEmpty())
        name += " " + frame.objectName().toStdString();
    return name + " " + Described(frame.rect());
}

// The header of a list or table; null for other item views.
inline QHeaderView* ColumnHeader(QAbstractItemView& view)
{
    if (auto* tree = qobject_cast<QTreeView*>(&view))
        return tree->header();
    if (auto* table = qobject_cast<QTableView*>(&view))
        return table->horizontalHeader();
    return nullptr;
}

// What a user would find wrong in a window: a part outside area, a cut or "&" label, a label or
// button text cut off by its own size or by a frame around it, a list cut off by a frame around it,
// a list column narrower than its title or its texts with the cells' margins.
inline std::vector<std::string> ScreenProblems(QWidget& window, const QRect& windowRect, const QRect& area)
{
    std::vector<std::string> problems;
    if (!area.contains(windowRect))
        problems.push_back("outside the work area " + Described(area) + ": " + Described(windowRect));
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisibleTo(&window) || !IsPlainOneLineLabel(*label))
            continue;
        const std::string text = ShownText(*label).toStdString();
        if (ShowsLiteralAmpersand(*label))
            problems.push_back("label shows '&': " + label->text().toStdString());
        const int needed = label->fontMetrics().horizontalAdvance(ShownText(*label));
        if (needed > label->contentsRect().width())
            problems.push_back("label cut: \"" + text + "\" needs " + std::to_string(needed) + ", has " +
                               std::to_string(label->contentsRect().width()));
        else if (const QWidget* frame = ClippingFrame(
                     *label, AlignedText(*label, label->alignment(), needed, label->contentsRect()), window))
            problems.push_back("label \"" + text + "\" cut off by " + FrameName(*frame));
    }
    for (QAbstractButton* button : window.findChildren<QAbstractButton*>()) {
        if (!button->isVisibleTo(&window) || button->text().isEmpty() || !button->icon().isNull())
            continue;
        const QRect room = ButtonTextRoom(*button);
        if (room.isNull())
            continue;
        const std::string text = ShownButtonText(*button).toStdString();
        const int needed = button->fontMetrics().horizontalAdvance(ShownButtonText(*button));
        const Qt::Alignment alignment =
            qobject_cast<QPushButton*>(button) ? Qt::AlignCenter : Qt::AlignLeft | Qt::AlignVCenter;
        if (needed > room.width())
            problems.push_back("button text cut: \"" + text + "\" needs " + std::to_string(needed) + ", has " +
                               std::to_string(room.width()));
        else if (const QWidget* frame =
                     ClippingFrame(*button, AlignedText(*button, alignment, needed, room), window))
            problems.push_back("button \"" + text + "\" cut off by " + FrameName(*frame));
    }
    for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>()) {
        // A combo box's drop-down list is a window of its own.
        if (!view->isVisibleTo(&window) || view->window() != window.window())
            continue;
        if (const QWidget* frame = ClippingFrame(*view, view->rect(), window))
            problems.push_back(std::string("list ") + view->metaObject()->className() + " " +
                               Described(view->rect()) + " cut off by " + FrameName(*frame));
        QHeaderView* header = ColumnHeader(*view);
        if (!header || !view->isVisibleTo(&window) || header->isHidden() || !view->model())
            continue;
        for (int column = 0; column < view->model()->columnCount(view->rootIndex()); ++column) {
            if (header->isSectionHidden(column))
                continue;
            const int needed = std::max(view->sizeHintForColumn(column), header->sectionSizeHint(column));
            if (header->sectionSize(column) < needed)
                problems.push_back("list column " + std::to_string(column) + " (" +
                                   view->model()->headerData(column, Qt::Horizontal).toString().toStdString() +
                                   ") is " + std::to_string(header->sectionSize(column)) + " wide for " +
                                   std::to_string(needed));
        }
    }
    return problems;
}

inline std::filesystem::path ScreenshotFolder()
{
    return BuildFolder() / "screenshots";
}

// The screen's size in a name: each screen the windows are tried on keeps its own pictures.
inline std::string ScreenSizeName()
{
    const QSize size = QGuiApplication::primaryScreen()->geometry().size();
    return std::to_string(size.width()) + "x" + std::to_string(size.height());
}

// Saves what the widget shows; a folder that cannot be written only loses the picture.
inline void Screenshot(QWidget& widget, const std::string& name)
{
    std::error_code error;
    std::filesystem::create_directories(ScreenshotFolder(), error);
    widget.grab().save(QString::fromStdString((ScreenshotFolder() / (ScreenSizeName() + "-" + name)).string()));
}

// Windows are opened from the menus, from their buttons and double clicks and from those of the
// windows these open: three deep.
constexpr int kDeepest = 3;

// A button that closes its window or throws away what it shows: OK, Cancel, Exit, Delete and the
// like are left alone.
inline bool EndsOrDeletes(const QAbstractButton& button)
{
    const int id = GetControlId(&button);
    if (id == 1 || id == 2)
        return true;
    if (auto* box = qobject_cast<QDialogButtonBox*>(button.parentWidget())) {
        const QDialogButtonBox::ButtonRole role = box->buttonRole(const_cast<QAbstractButton*>(&button));
        if (role != QDialogButtonBox::ActionRole && role != QDialogButtonBox::HelpRole)
            return true;
    }
    const QString text = ShownButtonText(button).trimmed();
    for (const char* word : {"OK", "Cancel", "Close", "Exit", "Finish", "Yes", "No", "Delete", "Remove"})
        if (text == QLatin1String(word) || text.startsWith(QLatin1String(word) + QLatin1Char(' ')))
            return true;
    return false;
}

// A push button the user may press to see what it opens.
inline bool MayOpenAWindow(const QAbstractButton& button)
{
    return qobject_cast<const QPushButton*>(&button) && !button.isCheckable() && !EndsOrDeletes(button);
}

// One of Qt's own dialogs (file, font, colour, print): looked at, not explored.
inline bool IsQtDialog(const QWidget& window)
{
    return QByteArray(window.metaObject()->className()).startsWith('Q');
}

// A button's name for the messages: its text, else its control id.
inline std::string ButtonName(const QAbstractButton& button)
{
    const QString text = ShownButtonText(button).trimmed();
    return text.isEmpty() ? "button " + std::to_string(GetControlId(&button)) : text.toStdString();
}

// How a window is reached from a menu: its command, its picture's file, a button of its first window
// to try first (with the first entry of its list chosen), a file to choose in its file dialog.
struct MenuCommand
{
    int id;
    const char* name;
    const char* screenshot = nullptr;  // the file of its window's picture, or null
    int nestedButton = 0;              // a button of its dialog that opens a further dialog, checked too
    const char* file = nullptr;        // a file chosen in its file dialog, or null: the dialog is closed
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
    static QRect ScreenArea() { return QGuiApplication::primaryScreen()->availableGeometry(); }
    QRect MdiWorkArea() const { return Frame().MdiArea().viewport()->rect(); }

    void Check(QWidget& window, const QRect& rect, const QRect& area, const std::string& name)
    {
        for (const std::string& problem : ScreenProblems(window, rect, area))
            ADD_FAILURE() << name << ": " << problem;
    }

    // Closes the main window as the user does (a new project not saved), which keeps the window's
    // settings for the next start.
    void CloseProgram()
    {
        if (COstWinDoc* document = GetActiveDocument())
            document->SetModifiedFlag(false);
        Frame().close();
        QCoreApplication::processEvents();
        m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
    }

    // Gives the command as its menu item does; every window it opens on the way is checked with what
    // its buttons and double clicks open. The number of windows checked.
    int OpenAndCheck(const MenuCommand& command)
    {
        Frame().UpdateCommandUI(Frame().Action(command.id));
        if (!Frame().Action(command.id)->isEnabled()) {
            ADD_FAILURE() << command.name << " is not offered";
            return 0;
        }
        return CheckWindowsOpenedBy(command.name, [&] { Frame().Action(command.id)->trigger(); }, 0, &command);
    }

    // Runs open; every modal window it opens on the way is checked, with the windows its buttons and
    // double clicks open, and closed; a window it opens beside the main window (Find) likewise; a
    // view it brings to the front is checked in its frame, with what its buttons and double clicks
    // open, and stays open. The command (at the first depth) gives the screenshot and a button to try
    // on its first window. The number of windows checked.
    int CheckWindowsOpenedBy(const std::string& name, const std::function<void()>& open, int depth,
                             const MenuCommand* command = nullptr)
    {
        QWidget* owner = QApplication::activeModalWidget();  // the window whose button runs open
        QMdiSubWindow* before = Frame().MdiArea().activeSubWindow();
        // The windows up already (the owner and the ones below it) are not what open opens.
        auto shownBefore = std::make_shared<std::set<QWidget*>>();
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shownBefore->insert(window);
        // Polls the event loop for modal windows until open has returned.
        auto running = std::make_shared<bool>(true);
        auto seen = std::make_shared<int>(0);
        // A window is looked at once its event loop has run a round: what it posted while it was
        // made (its lists fitting their columns) is done by then, as before a user sees it.
        auto settling = std::make_shared<std::set<QWidget*>>();
        auto poll = std::make_shared<std::function<void()>>();
        *poll = [this, running, seen, settling, command, name, depth, shownBefore, weak = std::weak_ptr(poll)] {
            if (!*running)
                return;
            const auto again = [weak] {
                if (auto next = weak.lock())
                    QTimer::singleShot(0, [next] { (*next)(); });
            };
            QPointer<QDialog> dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (!dialog || shownBefore->count(dialog))
                return again();
            if (settling->insert(dialog).second)
                return again();
            const bool first = ++*seen == 1;
            QCoreApplication::processEvents();
            if (auto* files = qobject_cast<QFileDialog*>(dialog.data()))
                WaitUntilListed(*files);
            const std::string title = name + " (" + dialog->windowTitle().toStdString() + ")";
            // No dialog needs most of the screen's height.
            EXPECT_LE(dialog->frameGeometry().height(), ScreenArea().height() * 3 / 4) << title;
            *seen += Explore(*dialog, title, depth, first ? command : nullptr);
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
        // A window of its own beside the main window, as Find's.
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && !shownBefore->count(window) && qobject_cast<QDialog*>(window) &&
                !window->isModal()) {
                const MenuCommand* firstWindow = *seen == 0 ? command : nullptr;
                ++*seen;
                *seen += Explore(*window, name + " (" + window->windowTitle().toStdString() + ")", depth, firstWindow);
                window->close();
            }
        QMdiSubWindow* after = Frame().MdiArea().activeSubWindow();
        // A view the command brought to the front counts as well as a new one.
        if (!owner && after && (after != before || *seen == 0)) {
            const MenuCommand* firstWindow = *seen == 0 ? command : nullptr;
            ++*seen;
            *seen += Explore(*after, name, depth, firstWindow);
        }
        return *seen;
    }

    // Looks at the window on each page of its tabs, then presses each button that may open a further
    // window and double-clicks its lists (the first entry of each list chosen first), down to
    // kDeepest. A command at the first depth gives the window's picture and a button tried first. The
    // number of further windows checked.
    int Explore(QWidget& window, const std::string& title, int depth, const MenuCommand* command)
    {
        QPointer<QWidget> alive(&window);
        const bool view = qobject_cast<QMdiSubWindow*>(&window) != nullptr;
        int seen = 0;
        std::set<QAbstractButton*> pressed;
        bool firstPage = true;
        ForEachPage(window, [&](const std::string& page) {
            const std::string shown = title + page;
            Check(window, view ? window.geometry() : window.frameGeometry(), view ? MdiWorkArea() : ScreenArea(),
                  shown);
            if (firstPage && command && command->screenshot)
                Screenshot(window, command->screenshot);
            if (firstPage && command && command->nestedButton) {
                SelectFirstEntry(window);
                auto* button = Control<QAbstractButton>(window, command->nestedButton);
                if (!button)
                    ADD_FAILURE() << shown << " has no button " << command->nestedButton;
                else
                    seen += CheckWindowsOpenedBy(shown + " > " + ButtonName(*button), [button] { button->click(); },
                                                 depth + 1);
            }
            firstPage = false;
            if (alive && alive->isVisible() && !IsQtDialog(window))
                seen += PressButtons(window, shown, depth, pressed);
        });
        if (alive && alive->isVisible() && !IsQtDialog(window))
            seen += DoubleClickLists(window, title, depth);
        return seen;
    }

    // Calls visit on each page of the window's tabs in turn (once for a window without tabs), with
    // the page's name.
    static void ForEachPage(QWidget& window, const std::function<void(const std::string&)>& visit)
    {
        QPointer<QWidget> alive(&window);
        std::vector<QPointer<QTabWidget>> tabs;
        for (QTabWidget* tab : window.findChildren<QTabWidget*>())
            if (tab->isVisibleTo(&window))
                tabs.emplace_back(tab);
        if (tabs.empty())
            return visit({});
        for (const QPointer<QTabWidget>& tab : tabs)
            for (int page = 0; tab && page < tab->count() && alive && alive->isVisible(); ++page) {
                if (!tab->isTabEnabled(page))
                    continue;
                tab->setCurrentIndex(page);
                QCoreApplication::processEvents();
                visit(" [" + tab->tabText(page).remove(QLatin1Char('&')).toStdString() + "]");
            }
    }

    // Presses each button of the window that may open a further window and was not pressed yet, the
    // first entry of the window's list chosen first. The number of windows checked.
    int PressButtons(QWidget& window, const std::string& name, int depth, std::set<QAbstractButton*>& pressed)
    {
        if (depth + 1 >= kDeepest)
            return 0;
        SelectFirstEntry(window);
        int seen = 0;
        std::vector<QPointer<QAbstractButton>> buttons;
        for (QAbstractButton* button : window.findChildren<QAbstractButton*>())
            if (button->isVisibleTo(&window) && MayOpenAWindow(*button) && pressed.insert(button).second)
                buttons.emplace_back(button);
        QPointer<QWidget> alive(&window);
        for (const QPointer<QAbstractButton>& button : buttons)
            if (alive && alive->isVisible() && button && button->isVisible() && button->isEnabled())
                seen += CheckWindowsOpenedBy(name + " > " + ButtonName(*button),
                                             [button] {
                                                 if (button)
                                                     button->click();
                                             },
                                             depth + 1);
        return seen;
    }

    // Double-clicks the entries of the window's lists and trees as a user opens what they hold: each
    // entry of a tree, the first row of a flat list. The number of windows checked.
    int DoubleClickLists(QWidget& window, const std::string& name, int depth)
    {
        if (depth + 1 >= kDeepest)
            return 0;
        int seen = 0;
        QPointer<QWidget> alive(&window);
        std::vector<QPointer<QAbstractItemView>> views;
        for (QAbstractItemView* view : window.findChildren<QAbstractItemView*>())
            if (view->isVisibleTo(&window) && !qobject_cast<QHeaderView*>(view) && view->model())
                views.emplace_back(view);
        for (const QPointer<QAbstractItemView>& view : views) {
            for (const QPersistentModelIndex& entry : EntriesToOpen(*view)) {
                if (!alive || !alive->isVisible() || !view || !view->isVisible() || !entry.isValid())
                    break;
                view->scrollTo(entry);
                const QPoint at = view->visualRect(entry).center();
                seen += CheckWindowsOpenedBy(
                    name + " > double click on \"" + entry.data().toString().toStdString() + "\"",
                    [view, at] {
                        if (view)
                            MouseDoubleClick(view->viewport(), at);
                    },
                    depth + 1);
            }
        }
        return seen;
    }

    // The entries a user would open: every entry of a tree (up to a screenful), else the first row.
    static std::vector<QPersistentModelIndex> EntriesToOpen(QAbstractItemView& view)
    {
        constexpr int kMostEntries = 40;
        std::vector<QPersistentModelIndex> entries;
        const QAbstractItemModel& model = *view.model();
        const auto* tree = qobject_cast<QTreeView*>(&view);
        std::function<void(const QModelIndex&)> walk = [&](const QModelIndex& parent) {
            for (int row = 0; row < model.rowCount(parent) && int(entries.size()) < kMostEntries; ++row) {
                const QModelIndex entry = model.index(row, 0, parent);
                entries.emplace_back(entry);
                if (tree && tree->isExpanded(entry))
                    walk(entry);
            }
        };
        if (tree && tree->rootIsDecorated())
            walk(view.rootIndex());
        else if (model.rowCount(view.rootIndex()) > 0)
            entries.emplace_back(model.index(0, 0, view.rootIndex()));
        return entries;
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
