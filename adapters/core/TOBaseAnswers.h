#pragma once

#include "adapters/core/TObject.h"
#include "terminals/AdapterKind.h"

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

// The field answers of a kind's base adapter: which fields it uses and how it checks their values.
// A model that names a kind whose variant is not built into this program answers the field
// questions of that kind with them, so that the fields a model offers are those of the kind's root
// adapter until the family's own adapter exists. Fields without a row are used and accept every
// value (TObject's answers).
class TOBaseAnswers final : public TObject
{
public:
    enum class Offered : std::uint8_t {
        Always,
        Never,
    };
    enum class Check : std::uint8_t {
        Accept,      // 0
        NotChecked,  // 1001
        OneOf,       // one of values, else code
        AtMost,      // at most values[0], else code
        Between,     // values[0] to values[1], else code
        WordIO,      // a blank or word address
        BitIO,       // a blank or bit address
        TextAtMost,  // at most values[0] characters, else 1015
    };
    struct Row
    {
        AdapterKind kind;
        std::string_view key;
        Offered offered;
        Check check;
        std::span<const std::uint32_t> values;
        int code;
    };

    TOBaseAnswers(Terminal& owner, AdapterKind kind);

    // Nothing is written or read: the kind's records belong to its real adapter.
    int WriteObject(TransferMessage&, DBase&) override { return 1; }
    int ReadObject(TransferMessage&, DBase&) override { return 1; }
    bool IsFieldUsed(const DDataField& field) override;
    int ValidateField(DDataField& field) override;

private:
    const Row* Find(const DDataField& field) const;

    AdapterKind m_kind;
    std::vector<const Row*> m_rows;  // the rows of m_kind
};
