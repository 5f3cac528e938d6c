#pragma once

#include "core/DContainer.h"
#include "core/TestList.h"
#include "model/NumberedListText.h"

#include <cstdint>
#include <memory>

// A container of numbered children (Child::GetNumber, Child::SetNumber, Child::IsEmpty, the number
// field Child::m_no), kept in ascending number order with at most one child per number. An empty
// child stands for a number without definition and is never kept by the numbered operations. A file
// that gives the children out of order is read into order; a second child of one number is kept as
// its section stands; the project test tells both.
template <class Child>
class DNumberedContainer : public DContainer
{
public:
    bool AcceptsChildType(std::uint32_t type) const override { return type == Child::kType; }

    bool ReadChildrenText(TextFormFile& file) override
    {
        static constexpr NumberedChildKind kind{
            [](const DBase& child) { return static_cast<const Child&>(child).GetNumber(); },
            [](const DBase& child) { return static_cast<const Child&>(child).m_no.GetKeyName(); }};
        return ReadNumberedChildren(file, *this, kind, m_fileOrder);
    }
    // The children's checks, then what the list's file gave out of order or more than once.
    bool Verify(std::uint32_t context) override
    {
        const bool valid = DContainer::Verify(context);
        if (!valid && !IsProjectTestActive())
            return false;
        return VerifyNumberedListFileOrder(*this, m_fileOrder) && valid;
    }

    // The child of that number; the walk stops at the first child whose number is not smaller.
    Child* FindNumber(std::uint32_t number)
    {
        for (const auto& child : Children()) {
            auto* numbered = static_cast<Child*>(child.get());
            if (numbered->GetNumber() >= number)
                return numbered->GetNumber() == number ? numbered : nullptr;
        }
        return nullptr;
    }

    // The existing child of that number, or a new one inserted at its place; null when the list
    // refuses it.
    Child* AddNumber(std::uint32_t number)
    {
        if (Child* existing = FindNumber(number))
            return existing;
        auto created = std::make_unique<Child>();
        created->SetNumber(number);
        return InsertInOrder(created);
    }

    // Deletes the child of that number; false when there is none.
    bool RemoveNumber(std::uint32_t number)
    {
        Child* child = FindNumber(number);
        if (!child)
            return false;
        Position position = Find(child);
        return DeleteAt(position);
    }

    // A copy of the child of that number in out, or an empty child carrying the number.
    void GetNumbered(std::uint32_t number, Child& out)
    {
        if (Child* child = FindNumber(number)) {
            out.CopyFrom(*child);
            return;
        }
        out.CopyFrom(Child());
        out.SetNumber(number);
    }

    // An empty source removes the definition of that number (none: nothing changes); otherwise
    // the definition is made when missing and takes the source's contents under that number.
    // False only when the definition could not be made.
    bool SetNumbered(std::uint32_t number, const Child& source)
    {
        if (source.IsEmpty()) {
            RemoveNumber(number);
            return true;
        }
        Child* child = AddNumber(number);
        if (!child)
            return false;
        child->CopyFrom(source);
        child->SetNumber(number);
        return true;
    }

protected:
    // Inserts before the first child with a greater number, or at the end; hands back the child,
    // or null (the child deleted) when the list refuses it.
    Child* InsertInOrder(std::unique_ptr<Child>& child)
    {
        Child* raw = child.get();
        std::unique_ptr<DBase> item = std::move(child);
        Position position;
        for (DBase* existing = GetFirst(position); existing; existing = GetNext(position))
            if (static_cast<Child*>(existing)->GetNumber() > raw->GetNumber())
                return InsertBefore(position, item) ? raw : nullptr;
        return AddTail(std::move(item)) ? raw : nullptr;
    }

private:
    NumberedListFileOrder m_fileOrder;  // as the text form's read found it
};
