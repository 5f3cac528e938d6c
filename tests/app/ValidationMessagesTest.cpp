#include "tests/app/ItemListTestSupport.h"

#include "views/CViewAlarm.h"
#include "views/CViewTimeCh.h"

#include <QTest>

// What a user reads when a list view refuses an entry: the message, the field it is about and the
// form that field wants; and edits that refuse a key rather than cut what was typed.
namespace {

class TimeChannelEntry : public ItemListTest<CViewTimeCh>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelTarvik90);
    }
    QLineEdit& FromTime() const { return *Control<QLineEdit>(*m_view, CViewTimeCh::kIntervalIds[0][2]); }
};

TEST_F(TimeChannelEntry, ATimeRefusesTheColonAndAFailureNamesTheFieldAndItsForm)
{
    QLineEdit& from = FromTime();
    from.setFocus();
    QTest::keyClicks(&from, QStringLiteral("22:00"));
    EXPECT_EQ(from.text(), QStringLiteral("2200"));

    SetText(CViewTimeCh::IDC_TEXT, "Heizung \xC4nderung");
    SetText(CViewTimeCh::IDC_ADDRESS, "M1");
    from.clear();
    QTest::keyClicks(&from, QStringLiteral("2599"));
    Click(CViewTimeCh::IDC_APPEND);
    ASSERT_FALSE(User().Messages().empty());
    EXPECT_EQ(User().Messages().back().text, "Entry is not valid: From Time (hh:mm as 2200)");
    EXPECT_EQ(User().Messages().back().caption, "Entry is not valid");
    EXPECT_EQ(from.text(), QStringLiteral("2599"));  // kept as typed, selected for the correction
    EXPECT_EQ(from.selectedText(), QStringLiteral("2599"));
}

class AlarmEntry : public ItemListTest<CViewAlarm>
{
public:
    void SetUp() override
    {
        ItemListTest::SetUp();
        Open(kModelTarvik90);
    }
};

// The driver tries the entry in several forms; what the user reads names what was typed.
TEST_F(AlarmEntry, AnUnknownDeviceIsNamedAsTyped)
{
    SetText(CViewAlarm::IDC_TEXT, "\xC4u\xDF" "erer Druck");
    SetText(CViewAlarm::IDC_SIGNAL, "ZZ10.0");
    Click(CViewAlarm::IDC_ADD);
    ASSERT_FALSE(User().Messages().empty());
    const std::string text = User().Messages().back().text;
    EXPECT_NE(text.find("\"ZZ10.0\""), std::string::npos) << text;
    EXPECT_EQ(text.find("\"\""), std::string::npos) << text;
    EXPECT_NE(text.find("Signal"), std::string::npos) << text;
}

} // namespace
