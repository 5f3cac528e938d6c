#pragma once

#include <cstdint>

// The physical front of a terminal model: display, key ranges and LEDs. A Terminal creates each
// object on first request and keeps it; nobody changes them afterwards.
class THardware
{
public:
    // Kind codes answered by GetKind.
    enum Kind : int { kKindKey = 0, kKindFKey = 1, kKindDisplay = 2, kKindLed = 7 };

    THardware() = default;
    virtual ~THardware() = default;
    THardware(const THardware&) = delete;
    THardware& operator=(const THardware&) = delete;

    virtual int GetKind() const = 0;
    // 1 only for LEDs; kept as the terminal description gives it.
    std::int32_t GetFlag() const { return m_flag; }

protected:
    std::int32_t m_flag = 0;
};

// A range of consecutive key numbers.
class TKey : public THardware
{
public:
    TKey(int first, int count, int extra = 0) : m_first(first), m_count(count), m_extra(extra) {}

    int GetKind() const override { return kKindKey; }
    int GetFirst() const { return m_first; }
    int GetCount() const { return m_count; }
    // first - 1 for an empty range.
    int GetLast() const { return m_first + m_count - 1; }
    bool IsPresent() const { return m_count != 0; }
    int GetExtra() const { return m_extra; }

private:
    std::int32_t m_first;
    std::int32_t m_count;
    std::int32_t m_extra;  // 0 in every model
};

// A range of function keys.
class TFKey : public TKey
{
public:
    TFKey(int first, int count, int extra = 0, int fkeyExtra = 0) : TKey(first, count, extra), m_fkeyExtra(fkeyExtra) {}

    int GetKind() const override { return kKindFKey; }
    // Always 0; kept as the terminal description gives it.
    virtual int GetFKeyValue() const { return 0; }
    int GetFKeyExtra() const { return m_fkeyExtra; }

private:
    std::int32_t m_fkeyExtra;  // 0 in every model
};

class TLed : public THardware
{
public:
    explicit TLed(int count) : m_count(count) { m_flag = 1; }

    int GetKind() const override { return kKindLed; }
    int GetCount() const { return m_count; }

private:
    std::int32_t m_count;
};
