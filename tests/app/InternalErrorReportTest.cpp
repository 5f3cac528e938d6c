#include "tests/app/AppTestSupport.h"
#include "tests/support/TestFiles.h"

#include "uikit/CommandRouting.h"
#include "uikit/CommandIds.h"

#include <QKeyEvent>

#include <filesystem>
#include <stdexcept>
#include <string>

// A fault that throws out of an event handler does not end the program: the user reads an
// internal error naming what failed, and the project stays open to be saved.
namespace {

// TARVIK 70 V4.10.
constexpr std::uint32_t kModel = 123;
// A view kind whose window the test fills with a failing view while it runs.
constexpr int kFailingKind = kViewSymbolEditor;

// A window whose Copy and key presses fail as a faulty handler does.
class FailingView final : public CView
{
public:
    FailingView() : CView(kFailingKind) { setFocusPolicy(Qt::StrongFocus); }

    bool OnCommand(int id) override
    {
        if (id == ID_EDIT_COPY)
            throw std::out_of_range("copy range beyond the text");
        return false;
    }
    bool OnUpdateCommand(CCmdUI& ui) override
    {
        if (ui.GetId() != ID_EDIT_COPY)
            return false;
        ui.Enable(true);
        return true;
    }

protected:
    void keyPressEvent(QKeyEvent*) override { throw std::runtime_error("key handler failed"); }
};

class InternalErrorReport : public AppTest
{
protected:
    void TearDown() override
    {
        AppTest::TearDown();
        if (m_replaced)
            RegisterViewClass(kFailingKind, m_previous);
    }
    // The program's window of the kind is the failing view while the test runs.
    void ReplaceView()
    {
        m_previous = RegisterViewClass(kFailingKind, [] { return new FailingView; });
        m_replaced = true;
    }

    ViewCreator m_previous;
    bool m_replaced = false;
};

TEST_F(InternalErrorReport, AFailingHandlerIsReportedAndTheProjectCanBeSaved)
{
    StartApp();
    ASSERT_NE(NewProjectOf(kModel), nullptr);
    COstWinDoc* document = GetActiveDocument();
    ReplaceView();
    auto* view = dynamic_cast<FailingView*>(Frame().OpenView(kFailingKind));
    ASSERT_NE(view, nullptr);

    Run(ID_EDIT_COPY);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().text,
              "Internal error (Copy): copy range beyond the text\n"
              "The program goes on with the projects open: save your work.");
    EXPECT_EQ(m_user.Messages().front().icon, MessageIcon::Stop);
    m_user.Clear();

    view->setFocus();
    QTest::keyClick(view, Qt::Key_A);
    ASSERT_EQ(m_user.Messages().size(), 1u);
    EXPECT_EQ(m_user.Messages().front().text.rfind("Internal error (key A): key handler failed\n", 0), 0u)
        << m_user.Messages().front().text;
    m_user.Clear();

    EXPECT_EQ(GetActiveDocument(), document) << "the project stays open";
    const std::filesystem::path path = TestSettingsDir() / "kept.tva";
    ASSERT_TRUE(document->DoSave(path.string(), true));
    EXPECT_FALSE(ReadFile(path).empty());
    EXPECT_TRUE(m_user.Messages().empty());
}

} // namespace
