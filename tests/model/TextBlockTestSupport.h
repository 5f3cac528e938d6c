#pragma once

#include "model/DTextBlock.h"
#include "model/DTxObject.h"
#include "model/DTxStaticText.h"

#include <cstdint>
#include <memory>
#include <string>

// A dynamic text object of a given length (the dynamic kinds themselves are not needed here).
class TestDynamic : public DTxDynamic
{
public:
    explicit TestDynamic(std::uint32_t length = 5, std::uint32_t row = 0, std::uint32_t col = 0)
        : DTxDynamic(row, col), m_length(length)
    {
    }
    std::uint32_t GetType() const override { return kTypeTxAnaNumeric; }
    std::uint32_t GetLength() const override { return m_length; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<TestDynamic>(m_length); }
    void CopyFrom(const DBase& source) override
    {
        DTxDynamic::CopyFrom(source);
        m_length = static_cast<const TestDynamic&>(source).m_length;
    }
    bool IsEquivalent(const DBase& other) const override
    {
        return DTxDynamic::IsEquivalent(other) && m_length == static_cast<const TestDynamic&>(other).m_length;
    }

private:
    std::uint32_t m_length;
};

// The objects of a block as "S0,3:xy C1,0:| D2,4" (kind, cell, fixed text with line ends as "|").
inline std::string Describe(const DTextBlock& block)
{
    std::string out;
    for (const auto& child : block.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        out += out.empty() ? "" : " ";
        out += object.IsStaticString() ? 'S' : object.IsStaticChar() ? 'C' : object.IsEndOfBlock() ? 'E' : 'D';
        out += std::to_string(object.GetRow()) + "," + std::to_string(object.GetCol());
        if (object.IsStaticText()) {
            std::string text = object.IsStaticString() ? static_cast<const DTxStaticString&>(object).GetTextString()
                                                       : std::string(1, static_cast<const DTxStaticChar&>(object).GetChar());
            for (char& c : text)
                c = c == '\r' ? '|' : c;
            out += ":" + text;
        }
    }
    return out;
}

// The layout's promise: objects in row and column order, none starting before the end of the one
// before it. Answers the first broken pair, empty when the block keeps it.
inline std::string FindLayoutFault(const DTextBlock& block)
{
    const DTxObject* previous = nullptr;
    for (const auto& child : block.Children()) {
        const auto& object = static_cast<const DTxObject&>(*child);
        if (previous && object.GetCell() < previous->GetEnd())
            return "overlap or disorder at " + std::to_string(object.GetRow()) + "," + std::to_string(object.GetCol()) +
                   " in " + Describe(block);
        previous = &object;
    }
    return {};
}
