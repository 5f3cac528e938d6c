#pragma once

// Descriptor of a terminal function that a model offers with a number of units (index registers,
// time channels): whether it is available and how many there are.
class TFunction
{
public:
    TFunction(bool available, int value) : m_available(available), m_value(value) {}
    virtual ~TFunction() = default;

    bool IsAvailable() const { return m_available; }
    int GetValue() const { return m_value; }

private:
    bool m_available;
    int m_value;
};

// The index registers of a model.
class TIndexFunction : public TFunction
{
public:
    explicit TIndexFunction(int count) : TFunction(true, count) {}
};

// The time channels of a model; without a count the model lists 4 but cannot use them.
class TTimeChFunction : public TFunction
{
public:
    TTimeChFunction() : TFunction(false, 4) {}
    explicit TTimeChFunction(int count) : TFunction(true, count) {}
};
