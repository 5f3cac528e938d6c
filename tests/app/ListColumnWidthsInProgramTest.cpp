#include "tests/app/AppTestSupport.h"

#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/ProjectTextIndex.h"
#include "project/DProject.h"
#include "views/CViewTextLanguageLibrary.h"

#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QRadioButton>

#include <functional>

// A list column the user sizes by dragging its header keeps that width while its view lives and
// when the view is opened again; the columns the user left alone still follow their texts.
namespace {

// TARVIK 30 V4.10: a model with time channels and the multi-language views.
constexpr std::uint32_t kModel = 117;

// Drags the right edge of the column's header section by distance, as the user does.
void DragColumnEdge(CQMListCtrl& list, int column, int distance)
{
    const QPoint from(list.header()->sectionViewportPosition(column) + list.header()->sectionSize(column) - 1,
                      list.header()->height() / 2);
    DragWithMoves(*list.header()->viewport(), from, from + QPoint(distance, 0));
}

class ListColumnWidths : public AppTest
{
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        ChooseUnicodeFont();
        StartApp();
        NewProjectOf(kModel);
        DProject& project = *GetProject();
        ASSERT_EQ(project.AddTextTable(nullptr, "English"), 0);
        ASSERT_EQ(project.AddTextTable(nullptr, "Deutsch"), 1);
        const std::uint32_t pump = project.AddTextToAllTables("Pump with pressure relief valve", false);
        ProjectTextIndex::StoreText(*project.FindTextTable(1), pump, "Pumpe mit \x9A" "berdruckventil");  // OEM "Ü"
        DTimeChannel channel;
        channel.m_text.SetText("Heizung \xC4nderung im Keller");
        channel.m_io.SetText("M10");
        GetTimeChContainer()->Append(channel);
        // An alarm on a signal no controller has, for the project test to find.
        DAlarm alarm;
        alarm.m_ioActive.SetText("ZZ99");
        GetAlarmContainer()->InsertCopyAt(0, alarm);
    }

    CQMListCtrl& ActiveList()
    {
        auto* view = dynamic_cast<CFormViewGeneral*>(GetActiveView());
        EXPECT_NE(view, nullptr);
        EXPECT_NE(view->GetListCtrl(), nullptr);
        return *view->GetListCtrl();
    }
};

TEST_F(ListColumnWidths, AColumnTheUserSizesKeepsItsWidthThroughResizeRefillAndReopen)
{
    struct Case
    {
        const char* name;
        int command;      // opens the view
        int column;       // the column the user narrows
        int otherColumn;  // a column left alone; -1: none
        std::function<void(CQMListCtrl&)> refill;
    };
    const Case cases[] = {
        {"time channels", 30016, 2, 1,
         [](CQMListCtrl&) { UpdateActiveDocumentViews(nullptr, kHintProjectChanged); }},
        {"project test", 30064, 0, -1, [this](CQMListCtrl&) { Run(30064); }},
        {"languages grid", 30211, 1, 2,
         [](CQMListCtrl& list) {
             auto* view = dynamic_cast<CViewTextLanguageLibrary*>(list.parentWidget());
             ASSERT_NE(view, nullptr);
             Control<QRadioButton>(*view, CViewTextLanguageLibrary::IDC_SYSTEM_TEXTS)->click();
             Control<QRadioButton>(*view, CViewTextLanguageLibrary::IDC_USER_TEXTS)->click();
         }},
    };
    for (const Case& row : cases) {
        SCOPED_TRACE(row.name);
        Run(row.command);
        QCoreApplication::processEvents();
        QMdiSubWindow* frame = Frame().MdiArea().activeSubWindow();
        ASSERT_NE(frame, nullptr);
        CQMListCtrl* list = &ActiveList();
        ASSERT_GT(list->GetItemCount(), 0);
        const int other = row.otherColumn >= 0 ? list->GetColumnWidth(row.otherColumn) : 0;

        // Narrower than its texts: the fit and the sharing of the list's width leave it so.
        constexpr int narrowed = 60;
        ASSERT_GT(list->GetColumnWidth(row.column), narrowed);
        DragColumnEdge(*list, row.column, narrowed - list->GetColumnWidth(row.column));
        EXPECT_EQ(list->GetColumnWidth(row.column), narrowed);
        frame->resize(frame->size() + QSize(120, 40));
        QCoreApplication::processEvents();
        frame->resize(frame->size() - QSize(60, 20));
        QCoreApplication::processEvents();
        EXPECT_EQ(list->GetColumnWidth(row.column), narrowed);
        row.refill(*list);
        QCoreApplication::processEvents();
        list = &ActiveList();
        EXPECT_EQ(list->GetColumnWidth(row.column), narrowed);

        // Opened again: the user's width, and the other column as it was made.
        Frame().MdiArea().activeSubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Run(row.command);
        QCoreApplication::processEvents();
        list = &ActiveList();
        EXPECT_EQ(list->GetColumnWidth(row.column), narrowed);
        if (row.otherColumn >= 0) {
            EXPECT_FALSE(list->IsColumnWidthKept(row.otherColumn));
            EXPECT_GE(list->GetColumnWidth(row.otherColumn), other);
        }
        Frame().MdiArea().activeSubWindow()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
