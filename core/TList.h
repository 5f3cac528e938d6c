#pragma once

// An element of an intrusive doubly linked ring. Unlinks itself when destroyed.
class TLink
{
public:
    TLink() = default;
    TLink(const TLink&) = delete;
    TLink& operator=(const TLink&) = delete;
    virtual ~TLink() { Unlink(); }

    virtual bool IsList() const { return false; }

    // Removes the element from its ring: its neighbours are joined and its own links cleared.
    void Unlink();
    // Puts the element into a ring just before position (at the end, when position is the head).
    void InsertBefore(TLink& position);

    TLink* Next() const { return m_next; }
    TLink* Previous() const { return m_previous; }

protected:
    TLink* m_next = nullptr;
    TLink* m_previous = nullptr;

    friend class TList;
};

// The head of a ring; the ring is empty when the head links to itself. The elements are not owned:
// removing them from the list leaves them alive.
class TList : public TLink
{
public:
    TList() { m_next = m_previous = this; }
    ~TList() override { RemoveAll(); }

    bool IsList() const override { return true; }
    bool IsEmpty() const { return m_next == this; }
    TLink* First() const { return IsEmpty() ? nullptr : m_next; }
    void Append(TLink& element) { element.InsertBefore(*this); }
    void RemoveAll();
};
