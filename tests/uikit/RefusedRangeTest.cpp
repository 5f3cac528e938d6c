#include "core/DNumericFields.h"
#include "core/Validation.h"
#include "platform/RecordingUserInteraction.h"
#include "tests/uikit/RecordingHost.h"
#include "uikit/CDiaGeneral.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QPushButton>

// A number refused by its field is told with the field's caption and, where the field keeps a range
// of its own, that range; whatever the field's own check said comes first.
namespace {

constexpr int IDC_DELAY = 600;
constexpr int IDC_OFFSET = 601;
constexpr int IDC_GAIN = 602;
constexpr int IDC_COUNT = 603;
constexpr int IDC_LIMIT = 604;
constexpr int IDC_STEP = 605;
constexpr int IDC_LEVEL = 606;
constexpr int IDC_SAVER = 607;

// A field judged by a rule narrower than its range (as a terminal's adapter judges one): the rule
// says what is wrong itself.
class LimitField final : public DUnsigned
{
public:
    LimitField() : DUnsigned("Limit", 0, 65535, 10) {}
    bool IsInRange(std::uint32_t n) const override
    {
        if (n <= 100)
            return true;
        GetValidationText(kErrTooLarge);
        return false;
    }
};

// A field that refuses odd numbers inside its range without a message.
class StepField final : public DInteger
{
public:
    StepField() : DInteger("Step", -100, 100, 2) {}
    bool IsValidText(std::string_view text) const override
    {
        return DInteger::IsValidText(text) && text.back() % 2 == 0;
    }
};

// A field whose rule keeps its own range and tells every value it judges, as a terminal's adapter does.
class LevelField final : public DUnsigned
{
public:
    LevelField() : DUnsigned("Level", 0, 100, 50) {}
    bool IsInRange(std::uint32_t n) const override { return GetValidationText(n <= 100 ? kValid : kErrNotValid); }
};

// A field whose rule is narrower than its range and names its own range, as a terminal's adapter
// does for the numbers the terminal limits.
class SaverField final : public DUnsigned
{
public:
    SaverField() : DUnsigned("Saver", 0, 65535, 10) {}
    bool IsInRange(std::uint32_t n) const override
    {
        return GetValidationText(CheckNumberRange(n, {1, 99}, kErrNotValid));
    }
};

struct Settings
{
    DUnsigned delay{"Delay", 0, 255, 5};
    DInteger offset{"Offset", -50, 50, 0};
    DDouble gain{"Gain", 0.5, 2.5, 1.0};
    DUnsigned count{"Count", 1, 20, 3};
    LimitField limit;
    StepField step;
    LevelField level;
    SaverField saver;
};

class CDiaSettings final : public CDiaGeneral
{
public:
    explicit CDiaSettings(Settings& settings) : m_settings(settings)
    {
        DialogBuilder b(*this);
        b.Edit(IDC_DELAY, "&Delay:");
        b.Edit(IDC_OFFSET, "&Offset:");
        b.Edit(IDC_GAIN, "&Gain:");
        b.Edit(IDC_COUNT, "&Count:");
        b.Edit(IDC_LIMIT, "&Limit:");
        b.Edit(IDC_STEP, "&Step:");
        b.Edit(IDC_LEVEL, "Le&vel:");
        b.Edit(IDC_SAVER, "Screen s&aver:");
        b.OkCancel();
    }

protected:
    bool GetBinding(int index, ControlBinding& binding) override
    {
        binding.SetDialog(this);
        switch (index) {
        case 0:
            binding.SetField3(m_settings.delay);
            binding.SetVariable4(m_delay);
            break;
        case 1:
            binding.SetField2(m_settings.offset);
            binding.SetVariable3(m_offset);
            break;
        case 2:
            binding.SetField8(m_settings.gain);
            binding.SetVariable8(m_gain);
            break;
        case 3:
            binding.SetFieldOfClass(m_settings.count);  // through its text
            binding.SetVariable1(m_count);
            break;
        case 4:
            binding.SetField3(m_settings.limit);
            binding.SetVariable4(m_limit);
            break;
        case 5:
            binding.SetField2(m_settings.step);
            binding.SetVariable3(m_step);
            break;
        case 6:
            binding.SetField3(m_settings.level);
            binding.SetVariable4(m_level);
            break;
        case 7:
            binding.SetField3(m_settings.saver);
            binding.SetVariable4(m_saver);
            break;
        default:
            return false;
        }
        binding.SetControl(FindControl(*this, IDC_DELAY + index));
        return true;
    }
    void DoDataExchange(DataExchange& dx) override
    {
        dx.Text(FindControl(*this, IDC_DELAY), m_delay);
        dx.Text(FindControl(*this, IDC_OFFSET), m_offset);
        dx.Text(FindControl(*this, IDC_GAIN), m_gain);
        dx.Text(FindControl(*this, IDC_COUNT), m_count);
        dx.Text(FindControl(*this, IDC_LIMIT), m_limit);
        dx.Text(FindControl(*this, IDC_STEP), m_step);
        dx.Text(FindControl(*this, IDC_LEVEL), m_level);
        dx.Text(FindControl(*this, IDC_SAVER), m_saver);
    }
    void PreInitDialog() override { DataToControls(); }
    void OnPostInit() override { LimitTexts(); }
    bool Validate() override { return ValidateBindings(); }
    void StoreData() override { ControlsToData(); }

private:
    Settings& m_settings;
    std::uint32_t m_delay = 0;
    std::int32_t m_offset = 0;
    double m_gain = 0;
    std::string m_count;
    std::uint32_t m_limit = 0;
    std::int32_t m_step = 0;
    std::uint32_t m_level = 0;
    std::uint32_t m_saver = 0;
};

class RefusedRange : public testing::Test
{
protected:
    void SetUp() override { ClearPendingMessage(); }
    void TearDown() override { ClearPendingMessage(); }

    RecordingHost host;
    RecordingUserInteraction user;
    Settings settings;
    CDiaSettings dialog{settings};
};

TEST_F(RefusedRange, TheMessageNamesTheFieldAndItsRange)
{
    struct Case
    {
        const char* name;
        int control;
        const char* typed;
        const char* message;
        const char* caption;
    };
    const Case cases[] = {
        {"above an unsigned range", IDC_DELAY, "300", "Value is too large: Delay (0 to 255)", "Entry is not valid"},
        {"below a negative range", IDC_OFFSET, "-51", "Value is too small: Offset (-50 to 50)", "Entry is not valid"},
        {"above a negative range", IDC_OFFSET, "51", "Value is too large: Offset (-50 to 50)", "Entry is not valid"},
        {"below a range of fractions", IDC_GAIN, "0.25", "Value is too small: Gain (0.5 to 2.5)", "Entry is not valid"},
        {"a number bound through its text", IDC_COUNT, "0", "Value is too small: Count (1 to 20)",
         "Entry is not valid"},
        // The rule's own message stands, and the range it does not keep is not told.
        {"a field judged more narrowly", IDC_LIMIT, "70000", "Value is too large: Limit", "Entry is not valid"},
        // The rule's message stands before the range, whatever the probes of its ends said.
        {"a rule that tells every value", IDC_LEVEL, "150", "Entry is not valid: Level (0 to 100)",
         "Entry is not valid"},
        // A rule that names the range it keeps has it told, on both sides.
        {"above a range the rule names", IDC_SAVER, "150", "Entry is not valid: Screen saver (1 to 99)",
         "Entry is not valid"},
        {"below a range the rule names", IDC_SAVER, "0", "Entry is not valid: Screen saver (1 to 99)",
         "Entry is not valid"},
        // Inside its range a refusal without a message stays undefined.
        {"a refusal inside the range", IDC_STEP, "7", "Undefined validation error.", "Validation error!"},
    };
    dialog.show();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        user.Clear();
        auto* edit = Control<QLineEdit>(dialog, c.control);
        const QString before = edit->text();
        edit->setText(QString::fromLatin1(c.typed));
        Control<QPushButton>(dialog, IDOK)->click();
        ASSERT_EQ(user.Messages().size(), 1u);
        EXPECT_EQ(user.Messages()[0].text, c.message);
        EXPECT_EQ(user.Messages()[0].caption, c.caption);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(dialog.focusWidget(), edit);
        EXPECT_EQ(edit->text(), QString::fromLatin1(c.typed));
        EXPECT_TRUE(GetPendingMessage().empty());
        edit->setText(before);
    }
    // Corrected, the values are stored.
    Control<QLineEdit>(dialog, IDC_OFFSET)->setText(QStringLiteral("-50"));
    Control<QPushButton>(dialog, IDOK)->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(settings.offset.GetValue(), -50);
}

} // namespace
