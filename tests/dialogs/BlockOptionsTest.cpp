#include "dialogs/setup/CDiaBlockOptions.h"
#include "model/TBlockRules.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>

#include <gtest/gtest.h>

namespace {

// Block rules that offer the options of a set.
class OfferedOptions final : public TBlockRules
{
public:
    explicit OfferedOptions(std::initializer_list<int> options) : m_options(options) {}
    bool IsOptionAllowed(int option, std::uint32_t) const override
    {
        return std::find(m_options.begin(), m_options.end(), option) != m_options.end();
    }

private:
    std::vector<int> m_options;
};

// Checks or clears every check box, as the user leaves them, and presses OK.
std::uint32_t StoreAll(std::uint32_t statusWord, const TBlockRules* adapter, bool checked)
{
    CDiaBlockOptions dialog(statusWord, adapter, 12);
    dialog.show();
    for (int id : CDiaBlockOptions::kCheckIds)
        Control<QCheckBox>(dialog, id)->setChecked(checked);
    dialog.accept();
    return statusWord;
}

// The bits above 7 survive any OK; bits 6 and 7 are written only where the adapter offers options
// 8 and 9, the low six bits always.
TEST(BlockOptions, OkWritesTheOfferedBitsAndKeepsTheOthers)
{
    const OfferedOptions all({1, 2, 3, 4, 5, 6, 8, 9});
    const OfferedOptions withoutLast({1, 2, 3, 4, 5, 6});
    struct Case
    {
        const TBlockRules* adapter;
        std::uint32_t before;
        bool checked;
        std::uint32_t after;
    };
    const Case cases[] = {
        {&all, 0x0300, true, 0x03FF},   {&all, 0x03FF, false, 0x0300},
        {&withoutLast, 0x0100, true, 0x013F}, {&withoutLast, 0x01C0, false, 0x01C0},
        {nullptr, 0x01C0, true, 0x01FF},  {nullptr, 0x013F, false, 0x0100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.before) + (c.checked ? " checked" : " cleared"));
        EXPECT_EQ(StoreAll(c.before, c.adapter, c.checked), c.after);
    }
}

// A check box is enabled exactly when the adapter offers its option; bits 6 and 7 load only then.
TEST(BlockOptions, ChecksFollowTheAdaptersOptions)
{
    const OfferedOptions some({1, 8});
    std::uint32_t statusWord = 0xFF;
    CDiaBlockOptions dialog(statusWord, &some, 12);
    dialog.show();
    const bool enabled[] = {true, false, false, false, false, false, true, false};
    const bool checked[] = {true, true, true, true, true, true, true, false};
    for (int bit = 0; bit < CDiaBlockOptions::kOptionCount; ++bit) {
        SCOPED_TRACE(bit);
        auto* check = Control<QCheckBox>(dialog, CDiaBlockOptions::kCheckIds[bit]);
        EXPECT_EQ(check->isEnabled(), enabled[bit]);
        EXPECT_EQ(check->isChecked(), checked[bit]);
    }
    dialog.reject();
    EXPECT_EQ(statusWord, 0xFFu);
}

}  // namespace
