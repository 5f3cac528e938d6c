#pragma once

#include "core/DContainer.h"

// The dynamics of an object: its events, property, size and move functions, in order. It hangs off
// the object's DBase (not a field); the object is its parent.
class DFuncContainer : public DContainer
{
public:
    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kTypeFuncContainer; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DFuncContainer>(); }
    // True when every function passes its check; stops at the first that fails.
    bool IsValid() override;
    // The container adapter writes and reads the functions through the owner.
    bool WriteToTerminal(TransferMessage&) override { return true; }
    bool ReadFromTerminal(TransferMessage&) override { return true; }
    bool AcceptsChildType(std::uint32_t type) const override;
    // Nothing for an empty container; else a double rule, the heading "Dynamics" and the functions.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    // A full listing starts the dynamics on a new page and keeps them together; a compact one not.
    bool StartsOnNewPage(PrintContext& context, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext& context, const PrintSelection& selection) override;
};
