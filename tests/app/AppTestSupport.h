#pragma once

#include "app/AppGlobals.h"
#include "app/CMainFrame.h"
#include "app/COstWinApp.h"
#include "app/COstWinDoc.h"
#include "core/ProgramVersion.h"
#include "drivers/DriverScan.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/ProjectAccessors.h"
#include "platform/Profile.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/project/ShippedDriverProjects.h"
#include "tests/support/TestSettings.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/CView.h"
#include "uikit/DialogBuilder.h"
#include "uikit/FrameworkHost.h"
#include "uikit/UpdateHints.h"
#include "uikit/ViewHelpers.h"
#include "uikit/ViewKinds.h"
#include "views/CViewBlockList.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

// The build's folders, found from the test program's own place (build/tests).
inline std::filesystem::path BuildFolder()
{
    return std::filesystem::path(QCoreApplication::applicationDirPath().toStdString()).parent_path();
}

inline std::string ShippedDriverFolder()
{
    return (BuildFolder() / "drivers").string();
}

// The "#version" line of a language table made for this program; another patch number makes it a
// table of another version.
inline std::string VersionLine(std::uint32_t patchOffset)
{
    const ProgramVersion& version = GetProgramVersion();
    return "#version " + std::to_string(version.firstNumber >> 16) + "." +
           std::to_string(version.firstNumber & 0xFFFF) + "." +
           std::to_string((version.secondNumber >> 16) + patchOffset) + "\n";
}

// Plain views standing in, for a test's scope, for view kinds whose classes the program does not
// have yet (the shell's handling of those kinds is tested with them).
class StandInViews
{
public:
    explicit StandInViews(std::initializer_list<int> kinds)
    {
        for (int kind : kinds)
            if (!HasViewClass(kind)) {
                RegisterViewClass(kind, [kind] { return new CView(kind); });
                m_kinds.push_back(kind);
            }
    }
    ~StandInViews()
    {
        for (int kind : m_kinds)
            RegisterViewClass(kind, {});
    }
    StandInViews(const StandInViews&) = delete;
    StandInViews& operator=(const StandInViews&) = delete;

private:
    std::vector<int> m_kinds;
};

// A left-button drag over target between two of its points, with moves on the way, as a hand does it.
inline void DragWithMoves(QWidget& target, QPoint from, QPoint to)
{
    QTest::mousePress(&target, Qt::LeftButton, {}, from);
    for (int step = 1; step <= 4; ++step) {
        const QPoint at = from + (to - from) * step / 4;
        QMouseEvent move(QEvent::MouseMove, at, target.mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, {});
        QApplication::sendEvent(&target, &move);
    }
    QTest::mouseRelease(&target, Qt::LeftButton, {}, to);
    QCoreApplication::processEvents();
}

// Records the hints its document sends once it is added to the document.
class HintRecorder final : public CView
{
public:
    HintRecorder() : CView(kViewNone) {}
    void OnUpdate(CView*, int hint, DBase*) override { hints.push_back(hint); }
    std::vector<int> hints;
};

// A fresh profile and driver scan for each test, the user's answers recorded.
class AppTest : public testing::Test
{
protected:
    void SetUp() override { StartAfresh(); }

    // Back to the start of a test: an empty profile and no driver scan yet. The program under test
    // starts without its splash window and so without the tip of the day.
    static void StartAfresh()
    {
        ResetTestSettings();
        ResetDriverScanState();
        Profile::WriteString("Settings", "NoSplash", "Yes");
    }

    void TearDown() override
    {
        if (m_app)
            m_app->ExitInstance();
        m_app.reset();
        QCoreApplication::processEvents();
        ResetDriverScanState();
        ResetTestSettings();
    }

    static void RegisterShippedDrivers() { Profile::WriteSharedString("HMI Drivers", "Dir", ShippedDriverFolder()); }
    // A Unicode font chosen already: no font dialog comes up when 16-bit texts are shown.
    static void ChooseUnicodeFont() { Profile::WriteString("General", "UnicodeFontFaceName", "DejaVu Sans"); }

    // Starts the program with the shipped drivers registered and these arguments after its name.
    COstWinApp& StartApp(std::vector<std::string> arguments = {})
    {
        RegisterShippedDrivers();
        m_app = std::make_unique<COstWinApp>();
        arguments.insert(arguments.begin(), "tarvikdiva");
        EXPECT_TRUE(m_app->InitInstance(arguments));
        QCoreApplication::processEvents();
        return *m_app;
    }

    bool WasShown(const std::string& text) const
    {
        for (const MessageRequest& message : m_user.Messages())
            if (message.text.find(text) != std::string::npos)
                return true;
        return false;
    }

    CMainFrame& Frame() const { return *m_app->GetMainFrame(); }
    // Runs a command of the main window as its menu item does; the command must be enabled.
    void Run(int id)
    {
        QAction* action = Frame().Action(id);
        Frame().UpdateCommandUI(action);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
        QCoreApplication::processEvents();
    }

    // Presses the keys of a shortcut as the user does, in the main window, made the active window.
    void PressShortcut(Qt::Key key, Qt::KeyboardModifiers modifiers)
    {
        // The keys come after the program has handled what happened before, as they do for a user.
        QCoreApplication::processEvents();
        Frame().activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&Frame()));
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : &Frame();
        QTest::keyClick(target, key, modifiers);
        QCoreApplication::processEvents();
    }

    // Selects the block's row in the active block list, as a click on it does; false without one.
    static bool SelectBlockInList(std::uint32_t number)
    {
        auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
        for (int row = 0; list && row < list->GetListCtrl()->GetItemCount(); ++row)
            if (list->GetListCtrl()->GetItemData(row) == number)
                return list->GetListCtrl()->SelectItem(row) == row;
        return false;
    }

    // Starts the program on a new project of the model with the block list as its first view and
    // opens the block of the number (a text block made first when the project lacks it) from the
    // list as a user does: the block's editor, or null when a step failed.
    CView* OpenBlockFromList(const char* model, std::uint32_t number)
    {
        Profile::WriteInt("General", "BlockListAsDefault", 1);
        Profile::WriteString("General", "Terminal", model);
        StartApp();
        m_app->OnFileNew();
        auto* list = dynamic_cast<CViewBlockList*>(GetActiveView());
        if (!list)
            return nullptr;
        if (!GetBlockContainer()->FindBlock(number)) {
            DBlock* made = GetBlockContainer()->CreateBlock(number, false);
            if (!made)
                return nullptr;
            Host().UpdateActiveDocumentViews(nullptr, kHintBlockCreated, made);
            QCoreApplication::processEvents();
        }
        list->GetListCtrl()->SelectItem(int(number));
        Control<QPushButton>(*list, CViewBlockList::IDC_OPEN)->click();
        QCoreApplication::processEvents();
        return GetActiveView();
    }

    // Makes File/New create a project of the model with its default driver, without the new-project dialog.
    void AnswerNewProjectWith(std::uint32_t modelId)
    {
        m_app->SetNewProjectDialog([modelId] { return GetMain()->NewProjectFor(modelId, DefaultDriverOf(modelId)); });
    }
    // The same, then File/New: the new project's document, or null.
    COstWinDoc* NewProjectOf(std::uint32_t modelId)
    {
        AnswerNewProjectWith(modelId);
        m_app->OnFileNew();
        return GetActiveDocument();
    }

    // Saves the active project into the test settings folder, closes it and opens the file again;
    // false when a step failed.
    bool SaveCloseAndReopenProject(const std::string& fileName)
    {
        const std::string path = (TestSettingsDir() / fileName).string();
        COstWinDoc* document = GetActiveDocument();
        if (!document || !document->DoSave(path, true))
            return false;
        document->OnCloseDocument();
        QCoreApplication::processEvents();
        const bool opened = m_app->OpenDocumentFile(path) != nullptr;
        QCoreApplication::processEvents();
        return opened;
    }
    // The same, then opens the view of the kind and number on it: the view, or null when a step failed.
    CView* SaveCloseAndReopen(const std::string& fileName, int viewKind, int viewNumber)
    {
        if (!SaveCloseAndReopenProject(fileName) || !OpenOrActivateView(viewKind, viewNumber))
            return nullptr;
        QCoreApplication::processEvents();
        return GetActiveView();
    }

    RecordingUserInteraction m_user;
    std::unique_ptr<COstWinApp> m_app;
};
