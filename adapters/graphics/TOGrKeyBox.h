#pragma once

#include "adapters/core/TOGrObject.h"
#include "model/graphics/TGrKeyBoxRules.h"
#include "terminals/AdapterCreators.h"

// The key-box adapter of a terminal family: the key-box rules with the family's most keys. The key
// box's terminal record belongs to the transfer of graphic blocks; this adapter writes none itself.
class TOGrKeyBox : public TOGrObject, public TGrKeyBoxRules
{
public:
    TOGrKeyBox(Terminal& owner, const std::uint32_t& maxKeys) : TOGrObject(owner), m_maxKeys(maxKeys) {}

    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    std::uint32_t GetMaxKeys() const override { return m_maxKeys; }

private:
    std::uint32_t m_maxKeys;
};

void InstallKeyBoxAdapters(NamedCreators<AdapterCreator>& creators);
