#pragma once

#include <algorithm>
#include <cstdint>
#include <vector>

// A keyed list of borrowed pointers without duplicates, walked with a cursor.
template <typename T>
class RefPtrList
{
public:
    explicit RefPtrList(std::uint32_t key) : m_key(key) {}

    // Appends pointer unless the list holds it already; true in both cases.
    bool AddUnique(T* pointer)
    {
        if (std::find(m_items.begin(), m_items.end(), pointer) == m_items.end())
            m_items.push_back(pointer);
        return true;
    }

    std::size_t GetCount() const { return m_items.size(); }
    std::uint32_t GetKey() const { return m_key; }

    T* GetFirst()
    {
        m_cursor = 0;
        return m_items.empty() ? nullptr : m_items.front();
    }

    // The pointer after the one handed out last; null at the end.
    T* GetNext()
    {
        if (m_cursor + 1 >= m_items.size()) {
            m_cursor = m_items.size();
            return nullptr;
        }
        return m_items[++m_cursor];
    }

private:
    std::uint32_t m_key;
    std::vector<T*> m_items;
    std::size_t m_cursor = 0;
};
