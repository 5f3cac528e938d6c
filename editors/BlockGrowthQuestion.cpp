/*
 * Builds one question text from string-table pieces and three byte counts, then shows it as a
 * Yes/No message. ShownCount formats each count and reports through its bool whether the unit is
 * kilobytes, so the caller must read that flag before the next call overwrites it.
 */
#include "editors/BlockGrowthQuestion.h"

#include "core/StringTable.h"
#include "platform/UserInteraction.h"

#include <cstdio>

namespace {

enum : unsigned {
    kStringKbytes = 478,
    kStringYouAreAboutToAdd = 17300,
    kStringAddTheBytes = 17304,
    kStringBlockSizeReached = 17306,
    kStringBytesToBlock = 17307,
    kStringBlockSizeWouldBe = 17308,
};

constexpr std::uint64_t kLargestByteCountShown = 10240;

// " %ld " of a count and whether it is shown in kilobytes (above 10240, rounded up).
std::string ShownCount(std::uint64_t bytes, bool& kilobytes)
{
    kilobytes = bytes > kLargestByteCountShown;
    // Adding 1023 before dividing rounds up: 10241 becomes 11264 / 1024 = 11, while 10240 is still
    // shown in full.
    const std::uint64_t value = kilobytes ? (bytes + 1023) / 1024 : bytes;
    char text[32];
    std::snprintf(text, sizeof text, " %ld ", long(value));
    return text;
}

} // namespace

bool AskBlockGrowth(std::uint64_t bytes, std::uint64_t newSize, std::uint64_t limit, const std::string& maximumText)
{
    const std::string kbytes = LoadResString(kStringKbytes);
    bool inKilobytes = false;
    std::string text = LoadResString(kStringYouAreAboutToAdd);
    text += ShownCount(bytes, inKilobytes);
    text += inKilobytes ? "k" : "";
    text += LoadResString(kStringBytesToBlock) + " " + LoadResString(kStringBlockSizeWouldBe);
    text += ShownCount(newSize, inKilobytes);
    // A count of 10240 or less gets no unit here, just the full stop.
    text += (inKilobytes ? kbytes : std::string()) + ". " + maximumText;
    text += ShownCount(limit, inKilobytes);
    text += (inKilobytes ? kbytes : std::string()) + ". " + LoadResString(kStringAddTheBytes);
    return ShowMessage(text, LoadResString(kStringBlockSizeReached), MessageIcon::Question, MessageButtons::YesNo,
                       MessageResult::No) == MessageResult::Yes;
}
