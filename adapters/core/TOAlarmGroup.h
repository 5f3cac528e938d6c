#pragma once

#include "adapters/core/TObject.h"
#include "model/TAlarmRules.h"

#include <array>
#include <cstdint>
#include <string_view>

class DAlarmGroup;

// The alarm group adapter's rules: the colours exist on colour displays, a group's signals are
// bits, its name has at most 8 characters of the terminal's set, and each family holds its own
// number of groups. A model with this adapter has alarm groups.
class TOAlarmGroup : public TObject, public TAlarmGroupRules
{
public:
    struct Variant
    {
        int groups;          // groups the model holds; 0: 3 on a portrait model, else 5
        // The colours of a new group on a colour display, in the group's field order (active,
        // acknowledged, inactive, normal; background before foreground).
        std::array<std::uint32_t, 8> colors;
        std::uint32_t fixedSize;  // bytes of every group in terminal memory; 0: counted
    };

    static constexpr std::size_t kMaxNameLength = 8;

    TOAlarmGroup(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    // The "AG" record, then every alarm of the group. 0 when a send or an alarm failed.
    int WriteObject(TransferMessage& message, DBase& object) override;
    // 0 with state 41 when the record cannot be read.
    int ReadObject(TransferMessage& message, DBase& object) override;
    std::uint32_t GetMemorySize(const DBase& object) override;
    // Null: the bytes every group takes.
    std::uint32_t MemorySize(const DAlarmGroup* group) const;
    std::string GetKindTag() const override { return "AG"; }

    // The three signals, the eight colours on a colour display, the name.
    bool WriteFields(TransferMessage& message, const DAlarmGroup& group) const;
    bool ReadFields(TransferMessage& message, DAlarmGroup& group) const;

    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

    // The signals, the colours on a colour display, then the name; the first code that fails, with
    // its field in failing.
    int ValidateGroup(DAlarmGroup& group, DDataField*& failing) override;
    // Longer than 8 (1015), empty (1039), a control character, "." or "\" (1043).
    static int ValidateGroupName(std::string_view name);
    // 1001 without colours, 1034 past the display's colours.
    int ValidateColor(std::int64_t color) const;
    void SetDefaults(DAlarmGroup& group) const override;
    int GetMaxGroups() const override;
    static std::size_t GetMaxNameLength() { return kMaxNameLength; }

private:
    bool HasColors() const;

    const Variant& m_variant;
};
