#pragma once

#include "core/DBase.h"
#include "core/DIOValue.h"
#include "core/ObjectTypeIds.h"
#include "core/VerifyList.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <utility>

// The identity every concrete item class shares: its runtime class (Derived::kRuntimeClass), its
// object type id and how a new object of it is made.
template <class Derived, class Base, std::uint32_t TypeId>
class DItemClass : public Base
{
public:
    static constexpr std::uint32_t kType = TypeId;

    using Base::Base;

    const RuntimeClass& GetRuntimeClass() const override { return Derived::kRuntimeClass; }
    std::uint32_t GetType() const override { return TypeId; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<Derived>(); }

    // The creation function of the runtime class and the type table.
    static std::unique_ptr<DBase> Create() { return std::make_unique<Derived>(); }
};

// An item class that adds one level of fields, listed by Derived::EnumFields. Archive, copy,
// comparison, the reset after a model change and the text form all walk that one table.
template <class Derived, class Base, std::uint32_t TypeId>
class DFieldItem : public DItemClass<Derived, Base, TypeId>
{
    using Item = DItemClass<Derived, Base, TypeId>;

public:
    using Item::Item;

    void Serialize(Archive& archive) override
    {
        Base::Serialize(archive);
        this->SerializeFields(archive, &Derived::EnumFields);
    }

    // Copies the lower levels, then this level's fields, and counts the object's size again (the
    // parent's total follows).
    void CopyFrom(const DBase& source) override
    {
        Base::CopyFrom(source);
        this->CopyFields(source, &Derived::EnumFields);
        const std::uint32_t before = this->GetSize();
        this->RecalcSize();
        if (DBase* parent = this->GetParent())
            parent->AdjustChildrenSize(int(this->GetSize() - before));
    }

    // Same type, equal lower levels and equal fields; in verify mode every difference is reported.
    bool IsEquivalent(const DBase& other) const override
    {
        const bool lowerEqual = Base::IsEquivalent(other);
        if (!lowerEqual && (!GetVerifyMode() || !this->IsSameType(other)))
            return false;
        return this->CompareFields(other, &Derived::EnumFields) && lowerEqual;
    }

    FieldEnumerator GetFieldEnumerator(int level) const override
    {
        if (level < 0)
            return nullptr;
        return level == 0 ? &Derived::EnumFields : Base::GetFieldEnumerator(level - 1);
    }

    // The lower levels' purge, then the fields the new model lacks take a new object's values.
    bool PurgeUnsupported(bool apply) override
    {
        const bool changed = Base::PurgeUnsupported(apply);
        if (changed && !apply)
            return true;
        return this->ApplyTerminalDefaults(apply, &Derived::EnumFields) || changed;
    }
};

// A field that exists on a model when the model's adapter of the owner's kind uses it.
template <class Kind, std::uint32_t OwnerType>
class DAdapterField : public Kind
{
public:
    using Kind::Kind;
    bool IsAvailable() const override { return DDataField::IsUsedByAdapter(OwnerType, *this); }
};

// Fields whose values the adapter judges as well: a check hands it a copy holding the candidate.
template <class Kind, std::uint32_t OwnerType>
class DAdapterNumberField : public DAdapterField<Kind, OwnerType>
{
public:
    using DAdapterField<Kind, OwnerType>::DAdapterField;
    using Value = decltype(std::declval<Kind>().GetValue());
    bool IsInRange(Value n) const override
    {
        DAdapterNumberField candidate(*this);
        candidate.SetValue(n);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

template <class Kind, std::uint32_t OwnerType>
class DAdapterChoiceField : public DAdapterField<Kind, OwnerType>
{
public:
    using DAdapterField<Kind, OwnerType>::DAdapterField;
    bool IsChoiceAvailable(std::uint32_t n) const override
    {
        DAdapterChoiceField candidate(*this);
        candidate.SetValue(n);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

template <class Kind, std::uint32_t OwnerType>
class DAdapterIOField : public DAdapterField<Kind, OwnerType>
{
public:
    using DAdapterField<Kind, OwnerType>::DAdapterField;
    bool IsAddressAccepted(const DIOValue& other) const override
    {
        DAdapterIOField candidate(*this);
        candidate.Assign(other);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

// A text whose check is the adapter's: a check hands it a copy holding the candidate text.
template <class Kind, std::uint32_t OwnerType>
class DAdapterTextField : public DAdapterField<Kind, OwnerType>
{
public:
    using DAdapterField<Kind, OwnerType>::DAdapterField;
    bool IsValidText(std::string_view text) const override
    {
        DAdapterTextField candidate(*this);
        candidate.SetText(text);
        return DDataField::ValidateWithAdapter(OwnerType, candidate);
    }
};

// Whether the current model has an adapter for the type; items take their adapter defaults then.
bool HasCurrentAdapter(std::uint32_t typeId);

// N fields made with the same constructor arguments: a group of fields that share one key and are
// told apart by their index in the text form ("key_N").
template <class Field, std::size_t N, class... Args>
std::array<Field, N> MakeFieldGroup(const Args&... args)
{
    return [&]<std::size_t... I>(std::index_sequence<I...>) {
        return std::array<Field, N>{((void)I, Field(args...))...};
    }(std::make_index_sequence<N>{});
}

// A class level's fields in order, gathered by its field enumerator on each call: single fields and
// groups whose elements share one key. Select hands out one entry the way FieldRef expects, and
// the whole table to a walk that asks for it (FieldRef::batch).
class FieldTable
{
public:
    FieldTable& Add(DDataField& field, bool compared = true)
    {
        Push({&field, -1, compared, true});
        return *this;
    }
    // A field of the text form that the archive does not hold.
    FieldTable& AddTextOnly(DDataField& field)
    {
        Push({&field, -1, true, false});
        return *this;
    }
    // Marks a table whose entries do not depend on the object's values (a process-wide mode at
    // most): a reader then takes it once for each object it reads instead of once for each line.
    FieldTable& Fixed()
    {
        m_fixed = true;
        return *this;
    }
    template <class Group>
    FieldTable& AddGroup(Group& group, bool compared = true)
    {
        for (std::size_t i = 0; i < group.size(); ++i)
            Push({&group[i], int(i), compared, true});
        return *this;
    }
    bool Select(int index, FieldRef& ref) const
    {
        if (ref.batch && m_count <= ref.batch->capacity) {
            // A walk over every field takes the table as it stands.
            for (int i = 0; i < m_count; ++i)
                Fill(m_entries[std::size_t(i)], ref.batch->refs[i]);
            ref.batch->count = m_count;
            ref.batch->fixed = m_fixed;
        }
        if (index < 0 || index >= m_count)
            return false;
        Fill(m_entries[std::size_t(index)], ref);
        return true;
    }

private:
    struct Entry
    {
        DDataField* field;
        int repeatIndex;
        bool compared;
        bool archived;
    };
    static void Fill(const Entry& entry, FieldRef& ref)
    {
        ref.field = entry.field;
        ref.repeatIndex = entry.repeatIndex;
        ref.inComparison = entry.compared;
        ref.inArchive = entry.archived;
    }
    void Push(const Entry& entry)
    {
        assert(m_count < int(m_entries.size()));
        m_entries[std::size_t(m_count++)] = entry;
    }

    // Not cleared: the table is made on every call, and only its first m_count entries are read.
    std::array<Entry, 40> m_entries;  // the largest item level has 31 fields
    int m_count = 0;
    bool m_fixed = false;
};
