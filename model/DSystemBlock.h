#pragma once

#include "model/DBlock.h"

#include <string>

// A block whose number the terminal reserves for one of its own screens (alarm list, time
// channels, mail, contrast, LED indicators, function keys). It carries only header settings and
// is checked only for its header.
class DSystemBlock : public DBlock
{
public:
    static const RuntimeClass kRuntimeClass;

    // The system-block adapter gives a new block its header values.
    DSystemBlock();
    // Named by its number; an unreserved number gets an empty name.
    explicit DSystemBlock(std::uint32_t number);

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    bool Verify(std::uint32_t context) override;
    std::uint32_t GetType() const override { return kTypeSystemBlock; }
    bool IsEquivalent(const DBase& other) const override;
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSystemBlock>(); }
    bool IsSystemBlock() const override { return true; }
    // Unless the listing is compact, a system block starts a page and stays on it.
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;

    // The default name of a reserved number in the ANSI code page; empty for other numbers.
    static std::string DefaultName(std::uint32_t number);

private:
    void InitializeSystemBlock();
};
