#pragma once

#include "model/DItemClass.h"
#include "model/ItemFields.h"

class TLEDRules;
class TextFormFile;

// One LED of the terminal's front (or of an expansion keyboard) and the signal that drives it.
class DLED final : public DFieldItem<DLED, DBase, kTypeLED>
{
public:
    static const RuntimeClass kRuntimeClass;

    template <class Kind>
    using Field = DAdapterField<Kind, kTypeLED>;

    // The LED adapter's defaults, then the number.
    DLED();
    explicit DLED(std::uint32_t number) : DLED() { SetNumber(number); }

    // Number 0 and a blank address: the defaults of a new LED where the model has an LED adapter.
    void SetDefaults();

    DAdapterNumberField<DUnsigned, kTypeLED> m_no{"No"};
    DAdapterIOField<IOValueKind, kTypeLED> m_io{"IO"};

    std::uint32_t GetNumber() const { return m_no.GetValue(); }
    void SetNumber(std::uint32_t number) { m_no.SetValue(number); }
    // An LED without address stands for an LED without definition.
    bool IsEmpty() const { return m_io.GetText().empty(); }

    // The model's LED adapter or, on a model without one, its expansion keyboard's; null when
    // neither exists.
    static TLEDRules* GetLEDAdapter();

    void Initialize() override;
    bool IsSupportedByTerminal() const override { return DBase::IsSupportedByTerminal() || GetLEDAdapter(); }
    // The LED adapter's check (the I/O, then the number); fails without one.
    bool Verify(std::uint32_t context) override;
    bool Verify(DDataField*& failing);
    // The adapter writes the LED (object id 0) or reads one; success without an adapter.
    bool WriteToTerminal(TransferMessage& message) override;
    bool ReadFromTerminal(TransferMessage& message) override;
    bool EditProperties(int) override { return true; }
    // "LED L3".
    std::string GetTypeDisplayName() const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    // One LED of the older import text: 0 unless the file stands before an "LED" section.
    int ReadLegacyLEDSection(TextFormFile& file);

    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};
