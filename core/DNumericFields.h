#pragma once

#include "core/DDataField.h"

#include <cstdint>
#include <optional>
#include <string_view>

// The value, range and equality shared by the numeric kinds.
template <typename T>
class DRangedField : public DDataField
{
public:
    T GetValue() const { return m_value; }
    void SetValue(T value) { m_value = value; }

    virtual bool IsInRange(T n) const { return n >= GetMin() && n <= GetMax(); }
    virtual T GetMin() const { return m_min; }
    virtual T GetMax() const { return m_max; }

    bool IsEqual(const DDataField& other) const override
    {
        return m_value == static_cast<const DRangedField&>(other).m_value;
    }
    void CopyFrom(const DDataField& other) override { m_value = static_cast<const DRangedField&>(other).m_value; }
    bool IsValid() const override { return IsInRange(m_value); }
    // The number as the text form has it; WriteText puts it into the file without a temporary text.
    std::optional<std::string> GetTextFormValue() const final;
    bool WriteText(TextFormFile& file, int repeatIndex) const override;
    // Takes the line as the kind's rules have it; a value the field now holds otherwise than the
    // line says (not a number, or out of what the field keeps) is noted in the file's report.
    bool ReadText(const TextFormFile& file, int repeatIndex) override;

protected:
    DRangedField(const char* keyName, T min, T max, T value)
        : DDataField(keyName), m_value(value), m_min(min), m_max(max)
    {
    }

private:
    T m_value;
    T m_min;
    T m_max;
};

extern template class DRangedField<std::uint32_t>;
extern template class DRangedField<std::int32_t>;
extern template class DRangedField<double>;

// An unsigned number archived as a 16-bit word (the low 16 bits of the value).
class DUnsigned : public DRangedField<std::uint32_t>
{
public:
    explicit DUnsigned(const char* keyName, std::uint32_t min = 0, std::uint32_t max = 65535, std::uint32_t value = 0)
        : DRangedField(keyName, min, max, value)
    {
    }

    std::string GetText() const final;
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    bool IsValidText(std::string_view text) const override;
    bool SetFromTextFormValue(std::string_view value) override;
    bool IsKindOf(int kind) const override { return kind == kKindUnsigned || DRangedField::IsKindOf(kind); }

    // The largest number the text form keeps in such a field: a larger one, a negative one or a value
    // that holds no number reads as 0.
    static constexpr std::uint32_t kTextFormMax = 65535;
    // Whether a text-form value holds what the field keeps as it stands: a number from 0 to
    // kTextFormMax, or "TRUE".
    static bool KeepsTextFormValue(std::string_view value);

private:
    // The number a text-form value gives the field; none when it reads as 0 for being out of range
    // or no number.
    static std::optional<std::uint32_t> TextFormNumber(std::string_view value);
};

// An unsigned number archived as a 32-bit word.
class DUnsignedLong : public DRangedField<std::uint32_t>
{
public:
    explicit DUnsignedLong(const char* keyName, std::uint32_t min = 0, std::uint32_t max = 0xFFFFFFFF, std::uint32_t value = 0)
        : DRangedField(keyName, min, max, value)
    {
    }

    std::string GetText() const final;
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    bool IsValidText(std::string_view text) const override;
    bool SetFromTextFormValue(std::string_view value) override;
    bool IsKindOf(int kind) const override { return kind == kKindUnsignedLong || DRangedField::IsKindOf(kind); }
};

// A signed number archived as a 32-bit word.
class DInteger : public DRangedField<std::int32_t>
{
public:
    explicit DInteger(const char* keyName, std::int32_t min = -32768, std::int32_t max = 32767, std::int32_t value = 0)
        : DRangedField(keyName, min, max, value)
    {
    }

    std::string GetText() const final;
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    bool IsValidText(std::string_view text) const override;
    bool IsKindOf(int kind) const override { return kind == kKindInteger || DRangedField::IsKindOf(kind); }
};

// A double archived as its 8 bytes; shown as "%G", written to the text form with every digit it
// needs to read back unchanged.
class DDouble : public DRangedField<double>
{
public:
    explicit DDouble(const char* keyName, double min = -1.7e+300, double max = 1.7e+300, double value = 0.0)
        : DRangedField(keyName, min, max, value)
    {
    }

    std::string GetText() const final;
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    bool IsValidText(std::string_view text) const override;
    bool IsKindOf(int kind) const override { return kind == kKindDouble || DRangedField::IsKindOf(kind); }
};

// A switch archived as a 16-bit word 0 or 1; shown as "TRUE" or "FALSE".
class DBoolean : public DDataField
{
public:
    explicit DBoolean(const char* keyName, bool value = false) : DDataField(keyName), m_value(value ? 1 : 0) {}

    bool GetValue() const { return m_value != 0; }
    // Stores 1 for any non-zero n; returns the stored value.
    int SetValue(int n);

    static const char* GetTrueText() { return "TRUE"; }
    static const char* GetFalseText() { return "FALSE"; }
    // Whether the terminal accepts the value; fields that depend on the model override it.
    virtual bool IsValidValue(int) const { return true; }

    bool IsEqual(const DDataField& other) const override;
    void CopyFrom(const DDataField& other) override;
    std::string GetText() const final;
    void SetText(std::string_view text) override;
    void Serialize(Archive& archive) override;
    std::optional<std::string> GetTextFormValue() const final { return GetText(); }
    bool WriteText(TextFormFile& file, int repeatIndex) const override;
    bool IsKindOf(int kind) const override { return kind == kKindBoolean || DDataField::IsKindOf(kind); }

private:
    std::uint8_t m_value;
};
