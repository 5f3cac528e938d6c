#pragma once

#include "core/GlobalSwitches.h"
#include "core/TestList.h"
#include "core/Validation.h"
#include "core/VerifyList.h"
#include "model/TBlockRules.h"
#include "model/TKeyFieldRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/AdapterCreators.h"
#include "terminals/Terminal.h"
#include "terminals/TerminalModelRegistry.h"
#include "tests/support/BareTerminal.h"
#include "tests/support/StandInAdapter.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

// A block or key-field adapter with the base rules, except that its blocks offer the cursor and
// background-block fields; it counts the objects it writes.
class TestBlockAdapter : public StandInAdapter, public TBlockRules, public TKeyFieldRules
{
public:
    using StandInAdapter::StandInAdapter;
    int WriteObject(TransferMessage&, DBase&) override { return ++s_written, 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    // As the later families' text-block and graphic-block adapters: cursor and background block.
    bool IsKindFieldOffered(const DBlock&, int) const override { return true; }

    static inline int s_written = 0;
};

// The kinds of adapter the block classes ask for.
inline constexpr AdapterKind kBlockAdapterKinds[] = {AdapterKind::Block, AdapterKind::TextBlock,
                                                     AdapterKind::GraphicBlock, AdapterKind::SystemBlock,
                                                     AdapterKind::KeyField};

// The adapter variant a model names for a kind (read through the model's own table).
struct AdapterVariantOf : Terminal
{
    static const char* Of(const Terminal& terminal, AdapterKind kind)
    {
        return (terminal.*(&AdapterVariantOf::GetAdapterVariant))(kind);
    }
};

// A test model with the root block numbers, a 320 x 240 16-colour display, 8 key-field keys and
// the block adapters; the test sets its block limit.
class BlockTestTerminal : public BareTerminal
{
public:
    int GetMaxBlockCount() const override { return maxBlocks; }

    int maxBlocks = -1;

protected:
    HardwareSpec GetHardwareSpec() const override
    {
        HardwareSpec spec;
        spec.display = DisplaySpec{.kind = 2, .columns = 40, .rows = 16, .scale = 100, .pixelWidth = 320,
                                   .pixelHeight = 240, .colorCount = 16};
        spec.functionKeys = KeyRange{1, 8};
        spec.keyFieldKeys = KeyRange{1, 8};
        return spec;
    }
    const char* GetAdapterVariant(AdapterKind kind) const override
    {
        for (AdapterKind blockKind : kBlockAdapterKinds)
            if (kind == blockKind)
                return "TestBlockAdapter";
        return nullptr;
    }
};

// Resets the process-wide state that blocks touch.
class BlockTest : public testing::Test
{
protected:
    void SetUp() override { Reset(); }
    void TearDown() override { Reset(); }

    static void Reset()
    {
        SetSizeAccounting(true);
        SetVerifyMode(false);
        DeleteVerifyList();
        SetProjectTestActive(false, true);
        DeleteTestList();
        ClearPendingMessage();
        TestBlockAdapter::s_written = 0;
    }

    // Makes a terminal current, with the test block adapters for the variants it names.
    void Use(std::unique_ptr<Terminal> terminal)
    {
        m_current.reset();
        std::set<std::string> variants;
        for (AdapterKind kind : kBlockAdapterKinds)
            if (const char* variant = AdapterVariantOf::Of(*terminal, kind))
                variants.insert(variant);
        for (const std::string& variant : variants)
            m_adapters.push_back(std::make_unique<ScopedCreator<AdapterCreator>>(AdapterCreators(), variant,
                                                                                 &CreateAdapter<TestBlockAdapter>));
        m_terminal = std::move(terminal);
        m_current = std::make_unique<ScopedCurrentTerminal>(m_terminal.get());
    }

    Terminal& UseTestTerminal()
    {
        Use(std::make_unique<BlockTestTerminal>());
        return *m_terminal;
    }

    std::vector<std::unique_ptr<ScopedCreator<AdapterCreator>>> m_adapters;
    std::unique_ptr<Terminal> m_terminal;
    std::unique_ptr<ScopedCurrentTerminal> m_current;
};
