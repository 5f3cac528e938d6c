/*
 * Works out what an addition would bring the project to, compares that with the terminal's limit
 * and asks the user only when the limit would be passed. Memory and block count are separate
 * questions with the same course: no terminal or enough room means yes, otherwise a text is put
 * together from string resources and shown with Yes and No. The question for a new block chains
 * the two. Nothing is added here; the caller acts on the answer.
 */
#include "project/GrowthConfirmations.h"

#include "core/StringTable.h"
#include "core/ObjectAdapter.h"
#include "core/ObjectTypeIds.h"
#include "model/DBlockContainer.h"
#include "model/DTextBlock.h"
#include "platform/UserInteraction.h"
#include "project/DMain.h"
#include "project/DProject.h"
#include "terminals/Terminal.h"

#include <cstdio>
#include <string>

namespace {

enum : unsigned {
    kStringKbytes = 478,
    kStringYouAreAboutToAdd = 17300,
    kStringBytesToProject = 17301,
    kStringProjectSizeWouldBe = 17302,
    kStringMaximumProjectSize = 17303,
    kStringAddTheBytes = 17304,
    kStringProjectMemoryFull = 17305,
    kStringBlocksToProject = 17312,
    kStringBlockCountWouldBe = 17313,
    kStringMaximumBlockCount = 17314,
    kStringAddTheBlocks = 17315,
    kStringBlockLimitExceeded = 17316,
};

constexpr std::uint32_t kLargestByteCountShown = 10240;

bool SizeWarningsDisabled()
{
    const DMain* main = GetMain();
    return main && main->disableSizeWarnings;
}

// " %ld " of a number, blanks on both sides.
std::string Number(long value)
{
    char text[32];
    std::snprintf(text, sizeof text, " %ld ", value);
    return text;
}

// A byte count as it is shown: bytes up to 10240, else kilobytes rounded up. An addition of at most
// 10240 bytes shows every number in bytes, so that the small excess stays visible.
struct ShownSize
{
    // With kilobytes allowed, 10240 is shown as it is and 10241 becomes 11, since the remainder of
    // 1 rounds 10 up.
    ShownSize(std::uint32_t bytes, bool kilobytesAllowed)
        : inKilobytes(kilobytesAllowed && bytes > kLargestByteCountShown),
          value(inKilobytes ? bytes / 1024 + (bytes % 1024 != 0 ? 1 : 0) : bytes)
    {
    }
    // Must stay declared before value, whose initializer reads it: members are initialized in the
    // order of declaration.
    bool inKilobytes;
    std::uint32_t value;
};

bool AskYesNo(const std::string& text, unsigned captionId)
{
    // Any result other than Yes counts as a refusal.
    return ShowMessage(text, LoadResString(captionId), MessageIcon::Question, MessageButtons::YesNo,
                       MessageResult::No) == MessageResult::Yes;
}

int BlockCount(const DProject& project)
{
    const auto* blocks = project.Get<DBlockContainer>(DProject::kBlockList);
    return blocks ? int(blocks->GetCount()) : 0;
}

} // namespace

bool ConfirmProjectGrowth(const DProject& project, std::uint32_t bytes)
{
    if (SizeWarningsDisabled())
        return true;
    const Terminal* terminal = project.GetTerminal();
    const std::uint32_t total = project.GetSize() + bytes;
    const std::uint32_t memory = terminal ? terminal->GetProjectMemorySize() : 0;
    if (!terminal || total <= memory)
        return true;

    const ShownSize added(bytes, true);
    // The unit of the addition decides for the other two: adding 500 bytes shows a total of 900000
    // in bytes, while adding 20000, shown as 20, shows it as 879.
    const ShownSize shownTotal(total, added.inKilobytes), shownMemory(memory, added.inKilobytes);
    const std::string kbytes = LoadResString(kStringKbytes);
    std::string text = LoadResString(kStringYouAreAboutToAdd);
    text.append(Number(long(added.value))).append(added.inKilobytes ? "k" : "");
    text.append(LoadResString(kStringBytesToProject)).append(" ");
    text.append(LoadResString(kStringProjectSizeWouldBe)).append(Number(long(shownTotal.value)));
    text.append(shownTotal.inKilobytes ? kbytes : std::string()).append(". ");
    text.append(LoadResString(kStringMaximumProjectSize)).append(" ").append(Number(long(shownMemory.value)));
    text.append(shownMemory.inKilobytes ? kbytes : std::string()).append(". ");
    text.append(LoadResString(kStringAddTheBytes));
    return AskYesNo(text, kStringProjectMemoryFull);
}

bool ConfirmAddObject(const DProject& project, const DBase& object)
{
    return ConfirmProjectGrowth(project, object.GetSize());
}

bool ConfirmBlockGrowth(const DProject& project, int blocks)
{
    const Terminal* terminal = project.GetTerminal();
    const int maximum = terminal ? terminal->GetMaxBlockCount() : -1;
    if (maximum < 0)
        return true;
    const int count = BlockCount(project);
    // Answered before the switch for size warnings is looked at, so disabling the warnings does
    // not change this result.
    if (blocks == 0)
        return count <= maximum;
    if (SizeWarningsDisabled() || count + blocks <= maximum)
        return true;

    std::string text = LoadResString(kStringYouAreAboutToAdd);
    text.append(Number(blocks)).append(LoadResString(kStringBlocksToProject)).append(" ");
    text.append(LoadResString(kStringBlockCountWouldBe)).append(Number(count + blocks)).append(". ");
    text.append(LoadResString(kStringMaximumBlockCount)).append(" ").append(Number(maximum)).append(". ");
    text.append(LoadResString(kStringAddTheBlocks));
    return AskYesNo(text, kStringBlockLimitExceeded);
}

bool ConfirmNewBlockGrowth(const DProject& project)
{
    std::uint32_t emptyBlockSize = 0;
    Terminal* terminal = project.GetTerminal();
    // Without a handler for text blocks the size stays 0, and the memory question then comes up
    // only if the project is already over the limit.
    if (ObjectAdapter* adapter = terminal ? terminal->GetObjectHandler(kTypeTextBlock) : nullptr) {
        const DTextBlock emptyBlock;
        emptyBlockSize = adapter->GetMemorySize(emptyBlock);
    }
    // A No to the memory question ends it; the block question is not asked any more.
    return ConfirmProjectGrowth(project, emptyBlockSize) && ConfirmBlockGrowth(project, 1);
}
