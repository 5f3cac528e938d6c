/*
 * Walks a list with a stored index that names the element to hand out next, not the one last
 * returned. First and Last return an end element and set the index beside it; Next and Prev return
 * the indexed element and then step. kNone marks the end in both directions, and after it only
 * First, Last or Reset start a new walk.
 */
#include "editors/graphic/COstObjectIterator.h"

COstObjectIterator::COstObjectIterator(const List* list)
    : m_list(list)
{
    // Called only to set the position; the element it returns is not needed.
    First();
}

bool COstObjectIterator::Reset(const List* list)
{
    m_list = list;
    // First leaves the position alone for an empty list, so the old one has to be cleared here.
    m_position = kNone;
    First();
    return m_position != kNone;
}

DGrObject* COstObjectIterator::First()
{
    if (!m_list || m_list->empty())
        return nullptr;
    m_position = m_list->size() > 1 ? 1 : kNone;
    return m_list->front();
}

DGrObject* COstObjectIterator::Next()
{
    // The size test also stops an index left over from a longer list.
    if (!m_list || m_position == kNone || m_position >= std::ptrdiff_t(m_list->size()))
        return nullptr;
    DGrObject* element = (*m_list)[std::size_t(m_position)];
    // With three elements First sets 1, the first Next returns element 1 and sets 2, the second
    // returns element 2 and sets kNone, and the third gives null.
    m_position = m_position + 1 < std::ptrdiff_t(m_list->size()) ? m_position + 1 : kNone;
    return element;
}

DGrObject* COstObjectIterator::Last()
{
    if (!m_list || m_list->empty())
        return nullptr;
    m_position = std::ptrdiff_t(m_list->size()) - 2;  // kNone for a single element
    return m_list->back();
}

DGrObject* COstObjectIterator::Prev()
{
    if (!m_list || m_position == kNone || m_position >= std::ptrdiff_t(m_list->size()))
        return nullptr;
    DGrObject* element = (*m_list)[std::size_t(m_position)];
    --m_position;  // kNone past the front
    return element;
}

DGrObject* COstObjectIterator::Peek() const
{
    // Right after First this shows the second element, since the position is already one ahead.
    if (!m_list || m_position == kNone || m_position >= std::ptrdiff_t(m_list->size()))
        return nullptr;
    return (*m_list)[std::size_t(m_position)];
}

std::int32_t COstObjectIterator::GetCount() const
{
    return m_list ? std::int32_t(m_list->size()) : -1;
}
