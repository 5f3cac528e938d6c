/*
 * Splices intrusive links into and out of a ring whose head is itself a link, so neither end is a
 * special case.
 */
#include "core/TList.h"

void TLink::Unlink()
{
    if (m_next) {
        m_next->m_previous = m_previous;
        m_previous->m_next = m_next;
    }
    m_next = m_previous = nullptr;
}

void TLink::InsertBefore(TLink& position)
{
    Unlink();
    m_next = &position;
    m_previous = position.m_previous;
    m_previous->m_next = this;
    position.m_previous = this;
}

void TList::RemoveAll()
{
    // Each Unlink moves the head's m_next on, until the head links to itself.
    while (!IsEmpty())
        m_next->Unlink();
}
