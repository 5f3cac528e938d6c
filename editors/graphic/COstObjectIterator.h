#pragma once

#include <cstdint>
#include <vector>

class DGrObject;

// A cursor over an ordered list of object pointers, forwards or backwards. It owns nothing; a
// list changed while walking must be bound again (Reset).
class COstObjectIterator
{
public:
    using List = std::vector<DGrObject*>;

    COstObjectIterator() = default;
    // Bound and placed as First places it.
    explicit COstObjectIterator(const List* list);

    // Binds the list and places as First does; true when the list has at least two elements.
    bool Reset(const List* list);
    // The first element, the position on the second; null for no list or an empty one.
    DGrObject* First();
    // The element at the position, moving on; null at the end.
    DGrObject* Next();
    // The last element, the position on the one before it.
    DGrObject* Last();
    // The element at the position, moving back; null at the front.
    DGrObject* Prev();
    // The element at the position without moving.
    DGrObject* Peek() const;
    // The list's element count; -1 without a list.
    std::int32_t GetCount() const;

private:
    static constexpr std::ptrdiff_t kNone = -1;
    const List* m_list = nullptr;
    std::ptrdiff_t m_position = kNone;
};
