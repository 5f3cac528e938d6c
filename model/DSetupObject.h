#pragma once

#include "core/DBase.h"

#include <cstdint>
#include <memory>

class DEnumerated;
class TSetupObjectRules;

// The base of the terminal's setup objects. It adds no field; it fixes how every setup class
// behaves: its fields are asked of the current model's adapter of its kind, a new or initialised
// object takes that adapter's defaults, Verify is the adapter's whole-object check, and after a
// model change the fields the new model does not offer get a new object's values. The archive,
// copy and comparison walk every field level of the class, base level first.
class DSetupObject : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    void Serialize(Archive& archive) override;
    void Initialize() override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    bool Verify(std::uint32_t context) override;
    bool PurgeUnsupported(bool apply) override;

    // The adapter's whole-object check; failing names the field at fault (null when it passed or
    // when there is no adapter). False without an adapter.
    virtual bool Verify(std::uint32_t context, DDataField*& failing);
    // A setup object's listing stays on one page.
    bool KeepTogether(PrintContext&, const PrintSelection&) override { return true; }

    // The current model's adapter of the object's kind; null when the model lacks the kind.
    virtual TSetupObjectRules* GetSetupAdapter() const;
    // The defaults step: the adapter's defaults, when there is an adapter.
    virtual void ApplyModelDefaults();

protected:
    DSetupObject() = default;
    // The start of a setup listing: a line's space, then the heading line with an empty value.
    static bool PrintListingHeading(PrintContext& context, unsigned headingId);
    // "\t<label>\t: <display text>" of a choice, whether or not the model offers the field.
    static bool PrintChoiceText(PrintContext& context, unsigned labelId, const DEnumerated& field);
    // The number of field levels of the class above DBase's.
    int OwnLevelCount() const;
};

// The boilerplate of a concrete setup class: its runtime class, type id, creation and field table.
// Derived supplies kRuntimeClass, kType and the static EnumFields of its own level.
template <class Derived, class Base = DSetupObject>
class DSetupLeaf : public Base
{
public:
    using Base::Base;

    const RuntimeClass& GetRuntimeClass() const override { return Derived::kRuntimeClass; }
    std::uint32_t GetType() const override { return Derived::kType; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<Derived>(); }
    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        return level == 0 ? &Derived::EnumFields : Base::GetFieldEnumerator(level - 1);
    }

    static std::unique_ptr<DBase> Create() { return std::make_unique<Derived>(); }
};
