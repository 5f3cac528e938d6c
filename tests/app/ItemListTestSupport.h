#pragma once

#include "tests/app/AppTestSupport.h"

#include "drivers/DriverSelection.h"
#include "project/DMain.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CQMListCtrl.h"
#include "uikit/DialogBuilder.h"
#include "uikit/ProjectClipboard.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <algorithm>
#include <initializer_list>
#include <memory>
#include <vector>

// The shipped models the item lists are tried on.
inline constexpr std::uint32_t kModelTarvik90 = 115;   // 20 LEDs, keys F1 to F22, 16 alarm groups in colour
inline constexpr std::uint32_t kModelTarvik30 = 111;   // 16 LEDs, keys F1 to F8, 4 alarm groups
inline constexpr std::uint32_t kModelTarvik67 = 94;    // neither LEDs nor function keys
inline constexpr std::uint32_t kModelTarvik10 = 88;    // no alarm groups

// A new project of a model and one item list of class View on it in a frame stand-in; the hints,
// the document's modified flag and the user's answers are recorded.
template <class View>
class ItemListTest : public AppTest
{
public:
    void SetUp() override { AppTest::SetUp(); }

    void Open(std::uint32_t model)
    {
        RegisterShippedDrivers();
        ASSERT_TRUE(m_main.NewProjectFor(model, DefaultDriverOf(model)));
        ShowView();
    }

    // A new view on the project as it is now.
    void ShowView()
    {
        m_frame = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(m_frame.get());
        m_view = new View(m_frame.get());
        layout->addWidget(m_view);
        m_frame->show();
        m_view->OnInitialUpdate();
    }

    void TearDown() override
    {
        SetClipboardPlacement({});
        m_frame.reset();
        AppTest::TearDown();
    }

    CQMListCtrl& List() const { return *m_view->GetListCtrl(); }
    QPushButton& Button(int id) const { return *Control<QPushButton>(*m_view, id); }
    void Click(int id) { Button(id).click(); }
    void SetText(int id, const char* text) { Control<QLineEdit>(*m_view, id)->setText(QString::fromLatin1(text)); }

    // Selects these rows as a program change would, then tells the view as the list does.
    void Select(std::initializer_list<int> rows)
    {
        List().SetItemSelected(-1, false);
        for (int row : rows)
            List().SetItemSelected(row, true);
        Q_EMIT List().selectionChangedByUser();
    }
    // Clicks a row as the user does: the view may refuse the change.
    void ClickRow(int row)
    {
        const QRect rect = List().visualRect(List().model()->index(row, 0));
        QTest::mouseClick(List().viewport(), Qt::LeftButton, {}, rect.center());
    }
    std::vector<int> Selected() const { return List().GetSelectedItems(List().GetItemCount()); }
    std::vector<int> HintNumbers() const
    {
        std::vector<int> numbers;
        for (const RecordingHost::Hint& hint : m_host.hints)
            numbers.push_back(hint.hint);
        return numbers;
    }
    RecordingUserInteraction& User() { return m_user; }
    bool WasHinted(int hint) const
    {
        const std::vector<int> numbers = HintNumbers();
        return std::find(numbers.begin(), numbers.end(), hint) != numbers.end();
    }

    RecordingHost m_host;
    DMain m_main;
    std::unique_ptr<QWidget> m_frame;
    View* m_view = nullptr;
};
