#pragma once

#include "core/DDataField.h"
#include "core/DString.h"

#include <cstddef>
#include <string_view>
#include <utility>

// The owner of fields whose availability and checks the terminal's adapter decides: a block or a
// key field. It answers for one of its fields by the field's id.
class FieldJudge
{
public:
    virtual ~FieldJudge() = default;
    virtual bool IsFieldOffered(int fieldId) const = 0;
    // Whether a (temporary) field holding a value would be accepted; records the validation message.
    virtual bool CheckFieldValue(int fieldId, const DDataField& candidate) const = 0;
    // The longest text a text field takes; 0 = no limit.
    virtual std::size_t GetFieldMaxLength(int) const { return 0; }
};

// A field of any kind that asks its owner whether it is offered and whether a value is valid. A
// text is checked by passing it through a copy of the field (set, then read back). ExtraKind is the
// field-kind code the field answers besides its kind's (0: none).
template <class Kind, int ExtraKind = 0>
class RuledField : public Kind
{
public:
    template <class... Args>
    RuledField(const FieldJudge& judge, int fieldId, Args&&... args)
        : Kind(std::forward<Args>(args)...), m_judge(&judge), m_fieldId(fieldId)
    {
    }

    bool IsAvailable() const override { return m_judge->IsFieldOffered(m_fieldId); }
    bool IsValid() const override { return m_judge->CheckFieldValue(m_fieldId, *this); }
    bool IsValidText(std::string_view text) const override
    {
        RuledField candidate(*this);
        candidate.SetText(text);
        return m_judge->CheckFieldValue(m_fieldId, candidate);
    }
    bool IsKindOf(int kind) const override { return (ExtraKind != 0 && kind == ExtraKind) || Kind::IsKindOf(kind); }

protected:
    RuledField(const RuledField&) = default;

    const FieldJudge* m_judge;  // the owner; fields never outlive it
    int m_fieldId;
};

// A text field (DString or DMultiLangString) whose length limit its owner gives.
template <class TextKind = DString, int ExtraKind = 0>
class RuledText : public RuledField<TextKind, ExtraKind>
{
public:
    RuledText(const FieldJudge& judge, int fieldId, const char* keyName)
        : RuledField<TextKind, ExtraKind>(judge, fieldId, keyName)
    {
    }
    std::size_t GetMaxLength() const override { return this->m_judge->GetFieldMaxLength(this->m_fieldId); }
};
