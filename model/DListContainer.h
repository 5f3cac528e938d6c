#pragma once

#include "core/DContainer.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A container of one kind of child (Child::kType) kept in the user's order and addressed by list
// position. Children are stored as copies; a copy the list refuses is deleted.
template <class Child>
class DListContainer : public DContainer
{
public:
    bool AcceptsChildType(std::uint32_t type) const override { return type == Child::kType; }

    using DContainer::GetAt;
    // The child at a 0-based position; null past the end.
    Child* GetAt(std::size_t index)
    {
        Position position;
        return static_cast<Child*>(FindIndex(index, position));
    }
    // Copies item into the child at that position; null when there is none.
    Child* SetAt(std::size_t index, const Child& item)
    {
        Child* child = GetAt(index);
        if (child)
            child->CopyFrom(item);
        return child;
    }
    // A copy of item before the child at that position, or at the end past the end.
    Child* InsertAt(std::size_t index, const Child& item)
    {
        Position position;
        if (!FindIndex(index, position))
            return AppendCopy(item);
        std::unique_ptr<DBase> copy = MakeCopy(item);
        Child* added = static_cast<Child*>(copy.get());
        return InsertBefore(position, copy) ? added : nullptr;
    }
    Child* AppendCopy(const Child& item)
    {
        std::unique_ptr<DBase> copy = MakeCopy(item);
        Child* added = static_cast<Child*>(copy.get());
        return AddTail(std::move(copy)) ? added : nullptr;
    }
    // Deletes the child at that position; false when there is none.
    bool RemoveAt(std::size_t index)
    {
        Position position;
        return FindIndex(index, position) && DeleteAt(position);
    }
    // The position of a child in the list; 0 when it is not there.
    std::size_t FindPosition(const Child* child) const
    {
        const int index = IndexOf(child);
        return index < 0 ? 0 : std::size_t(index);
    }

private:
    static std::unique_ptr<DBase> MakeCopy(const Child& item)
    {
        auto copy = std::make_unique<Child>();
        copy->CopyFrom(item);
        return copy;
    }
};
