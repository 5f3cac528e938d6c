#pragma once

#include "adapters/core/TObject.h"
#include "model/TKeyFieldRules.h"

#include <cstddef>
#include <cstdint>
#include <vector>

class DKeyField;
class DMultiLangString;
class Terminal;
class TransferMessage;

// The key-field adapter of a terminal family: the key labels of a block in the block's header
// record, their memory and which of them are drawn.
class TOKeyField : public TObject, public TKeyFieldRules
{
public:
    struct Variant
    {
        bool showEmpty;             // "ShowEmpty" is offered
        std::size_t maxTextLength;  // characters of a label
    };

    TOKeyField(Terminal& owner, const Variant& variant) : TObject(owner), m_variant(variant) {}

    using TObject::ValidateField;
    int WriteObject(TransferMessage& message, DBase& object) override;
    int ReadObject(TransferMessage& message, DBase& object) override;
    // 2, the label bytes of every key's non-empty texts, 2 more with digital properties.
    std::uint32_t GetMemorySize(const DBase& object) override;
    std::string GetKindTag() const override { return "KF"; }

    bool IsFieldOffered(const DKeyField&, int part) const override;
    std::size_t GetMaxTextLength() const override { return m_variant.maxTextLength; }
    // The labels on the display's bottom rows: every family draws them in ink with the J300 kit's
    // label routine.
    void Paint(DKeyField& keyField) const override;

    // "Size", then lower and upper label of each key of the range; with "ShowEmpty" an empty label
    // goes as one space. 1 when everything fitted.
    int WriteRecord(TransferMessage& message, DKeyField& keyField) const;
    // A label of one space reads as empty.
    int ReadRecord(TransferMessage& message, DKeyField& keyField) const;

    // The labels a key field shows: key index, line (0 lower, 1 upper) and the label.
    struct Label
    {
        int key;
        int line;
        const DMultiLangString* text;
    };
    static std::vector<Label> ChooseLabels(DKeyField& keyField, int keyCount);

private:
    int GetKeyCount() const;

    const Variant& m_variant;
};
