/*
 * Runs three walks over small object trees: linking macro events to blocks, applying a colour
 * scheme and checking I/O addresses. The walked classes offer their fields through enumerators,
 * and the project and model fakes answer the questions the walks put to them. Those fakes are
 * installed by scope objects, so they must be declared before the scope and outlive it. Results
 * are read from a recording sink, from call counters and from the fields themselves.
 */
#include "core/BlockReferenceSink.h"
#include "core/DFColor.h"
#include "core/DFuncContainer.h"
#include "core/DIOValue.h"
#include "tests/core/FakeProject.h"
#include "tests/core/KernelFixtures.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace {

// An event that runs a macro, as the dynamics hold it.
class RunMacroEvent final : public DBase
{
public:
    explicit RunMacroEvent(std::uint32_t macro) : m_macro(macro) {}
    std::uint32_t GetType() const override { return kTypeEvent; }
    // The comma expression stores the macro number in the caller's variable and then yields true.
    bool GetRunMacroNumber(std::uint32_t& number) const override { return number = m_macro, true; }

private:
    std::uint32_t m_macro;
};

// A numbered block of a type a test gives (3 graphic, 5 text).
class NumberedBlock final : public DContainer
{
public:
    NumberedBlock(std::uint32_t type, std::uint32_t number) : m_type(type), m_number(number) {}
    // The type decides whether jumps are recorded: the same macro event gives references inside a
    // graphic block and none inside a text block.
    std::uint32_t GetType() const override { return m_type; }
    std::uint32_t GetBlockNumber() const override { return m_number; }

private:
    std::uint32_t m_type;
    std::uint32_t m_number;
};

// An object with one I/O address and one colour field; it records its own checks.
class WalkedItem final : public DBase
{
public:
    // WalkProject::FindSchemeColor has a colour for the alarm type alone, so another type here
    // would leave the colour test without a match.
    std::uint32_t GetType() const override { return kTypeAlarm; }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        // Level 0 is this class's own field list; a higher level is handed to the base less one,
        // so level 1 here is the base's level 0.
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }
    bool CheckIOAddresses() override
    {
        // Counted before the base check runs, so a failing check is counted as well.
        ++checks;
        return DBase::CheckIOAddresses();
    }

    DIOValue m_io{"IO"};
    DFColor m_bgColor{"BgColor"};
    int checks = 0;

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        auto& item = static_cast<WalkedItem&>(object);
        // The array ends with the call, but the pointers in it lead to members of the item and
        // stay good as long as the item lives.
        DDataField* const fields[] = {&item.m_io, &item.m_bgColor};
        return ref.Select(fields, index);
    }
};

// A container with an I/O address of its own.
class WalkedList final : public DContainer
{
public:
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &EnumFields : DBase::GetFieldEnumerator(level - 1);
    }
    DIOValue m_io{"IO"};

private:
    static bool EnumFields(DBase& object, int index, FieldRef& ref)
    {
        DDataField* const fields[] = {&static_cast<WalkedList&>(object).m_io};
        return ref.Select(fields, index);
    }
};

class WalkProject final : public FakeProject
{
public:
    bool GetMacroJumpTargets(std::uint32_t macro, std::vector<std::uint32_t>& blocks) override
    {
        auto found = macros.find(macro);
        // An unknown macro leaves the caller's list untouched and reports false; the event for
        // macro 99 takes this way.
        if (found == macros.end())
            return false;
        blocks = found->second;
        return true;
    }
    bool FindSchemeColor(std::uint32_t type, std::string_view key, std::uint32_t& colour) override
    {
        // The scheme has a single entry, BgColor of an alarm with colour 9. In the other cases the
        // caller's colour is not written.
        if (!scheme || type != kTypeAlarm || key != "BgColor")
            return false;
        colour = 9;
        return true;
    }

    std::map<std::uint32_t, std::vector<std::uint32_t>> macros;
    bool scheme = true;
};

class ColourModel final : public FakeModel
{
public:
    bool HasColors() const override { return colours; }
    bool colours = true;
};

struct RecordingSink final : BlockReferenceSink
{
    void AddReference(std::uint32_t source, std::uint32_t target, int kind, DBase& object) override
    {
        // Keeps the object's address, so a test can tell which object caused the jump. The sink
        // does not own it, and the tree has to outlive the comparison.
        references.emplace_back(source, target, kind, &object);
    }
    std::vector<std::tuple<std::uint32_t, std::uint32_t, int, DBase*>> references;
};

TEST(ProjectWalksKernel, MacroEventsJumpFromTheGraphicBlockThatHoldsTheObject)
{
    WalkProject project;
    // Three targets with the "no block" value in the middle, so the walk has to go on after
    // leaving one out: 12 and 30 remain.
    project.macros[4] = {12, BlockReferenceSink::kNoBlock, 30};
    ScopedProjectServices services(&project);

    NumberedBlock graphic(kTypeGraphicBlock, 7);
    auto item = std::make_unique<WalkedItem>();
    auto dynamics = std::make_unique<DFuncContainer>();
    dynamics->AddTail(std::make_unique<RunMacroEvent>(4));
    dynamics->AddTail(std::make_unique<RunMacroEvent>(99));  // no such macro
    item->SetFuncContainer(std::move(dynamics));
    // Taken before the move, since the pointer is empty afterwards while the object itself keeps
    // its address.
    WalkedItem& jumping = *item;
    graphic.AddTail(std::move(item));

    RecordingSink sink;
    // The result is false although two references are recorded, so it does not tell whether jumps
    // were found.
    EXPECT_FALSE(graphic.LinkMacroEvents(sink));
    ASSERT_EQ(sink.references.size(), 2u);  // the "no block" target is left out
    // The source is 7, the number of the block around the item. The cast gives the pointer the
    // type the sink stores.
    EXPECT_EQ(sink.references[0], std::make_tuple(7u, 12u, BlockReferenceSink::kMacroEventJump, (DBase*)&jumping));
    EXPECT_EQ(std::get<1>(sink.references[1]), 30u);

    // Outside a graphic block there is no block to jump from.
    NumberedBlock text(kTypeTextBlock, 8);
    // Uses macro 4 again, which the project knows, so the block type is what keeps the sink empty.
    auto loose = std::make_unique<WalkedItem>();
    auto events = std::make_unique<DFuncContainer>();
    events->AddTail(std::make_unique<RunMacroEvent>(4));
    loose->SetFuncContainer(std::move(events));
    text.AddTail(std::move(loose));
    RecordingSink none;
    text.LinkMacroEvents(none);
    EXPECT_TRUE(none.references.empty());
}

TEST(ProjectWalksKernel, ColourSchemeSetsTheColourFieldsItHasEntriesFor)
{
    WalkProject project;
    ScopedProjectServices services(&project);
    ColourModel model;
    ScopedCurrentModel current(&model);
    WalkedItem item;
    item.m_bgColor.SetValue(3);

    struct Case
    {
        const char* name;
        bool colours;
        bool scheme;
        bool applied;
        std::uint32_t colour;
    };
    const Case cases[] = {
        {"a colour model with a scheme", true, true, true, 9},
        {"a model without colours", false, true, false, 3},
        {"no scheme", true, false, false, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set back for each case; otherwise the 9 applied in the first case would still stand in
        // the next two, which expect 3.
        item.m_bgColor.SetValue(3);
        model.colours = c.colours;
        project.scheme = c.scheme;
        EXPECT_EQ(item.ApplyColorScheme(), c.applied);
        EXPECT_EQ(item.m_bgColor.GetValue(), c.colour);
    }
}

TEST(ProjectWalksKernel, IOCheckOfAContainerStopsAtItsOwnAddressesButAsksEveryChild)
{
    WalkedList list;
    auto first = std::make_unique<WalkedItem>();
    auto second = std::make_unique<WalkedItem>();
    first->m_io.SetText("D100");  // no previous driver converts it: the check fails
    // References to the children, to read their counters after the list has taken them over.
    WalkedItem& a = *first;
    WalkedItem& b = *second;
    list.AddTail(std::move(first));
    list.AddTail(std::move(second));

    // The list's own address is still empty and does not fail, so the walk goes on to the
    // children; the first one's D100 makes the result false.
    EXPECT_FALSE(list.CheckIOAddresses());
    EXPECT_EQ(a.checks, 1);
    EXPECT_EQ(b.checks, 1);  // a failed child does not end the walk

    // With an address that fails in the list itself the children are not reached: their counters
    // stay at 1 from the first walk instead of rising to 2.
    list.m_io.SetText("D200");
    EXPECT_FALSE(list.CheckIOAddresses());
    EXPECT_EQ(a.checks, 1);  // the container's own address failed first
    EXPECT_EQ(b.checks, 1);
}

} // namespace
