#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/TGrValueRules.h"
#include "terminals/AdapterCreators.h"

#include <cstdint>

// The command-prompt adapter of a terminal family: the prompt's checks, defaults, record "CP" and
// memory size. The monochrome family starts smaller and takes a fixed size in memory.
class TOGrTCPIPCmdPrompt : public TOGrObject, public TGrValueRules
{
public:
    TOGrTCPIPCmdPrompt(Terminal& owner, const bool& mono) : TOGrObject(owner), m_mono(mono) {}

    int WriteObject(TransferMessage& message, DBase& object) override;
    // The defaults, then each field that came; the object's number as it was written.
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 30 on the monochrome family; else the fields that differ from a new prompt.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "CP"; }
    // The colour (J700) family draws it with its kit.
    void Paint(DGrObject& object) override;

    // The colours where the model has colours.
    bool IsFieldOffered(std::uint32_t kind, const DDataField& field) const override;
    int ValidateField(std::uint32_t kind, const DDataField& candidate) const override;
    // Frame, colours, columns and rows; then the console must fit the display in the 5 x 5 font.
    int ValidateObject(GrValueFields& object, DDataField*& badField) const override;
    void SetDefaults(GrValueFields& object) const override;

private:
    const bool& m_mono;
};

void InstallCmdPromptAdapters(NamedCreators<AdapterCreator>& creators);
