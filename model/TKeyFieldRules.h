#pragma once

#include <cstddef>

class DDataField;
class DKeyField;

// What the key-field adapter of a terminal family decides. An adapter variant derives from TObject
// and from this class; an adapter that does not answers as written here (the base key-field
// adapter: every field offered and valid, texts of at most 6 characters).
class TKeyFieldRules
{
public:
    virtual ~TKeyFieldRules() = default;

    // part is a DKeyField::Part: all Upper texts share one answer, all Lower texts another.
    virtual bool IsFieldOffered(const DKeyField&, int) const { return true; }
    virtual int ValidateField(const DKeyField&, int, const DDataField&) const { return 0; }
    virtual std::size_t GetMaxTextLength() const { return 6; }
    // Size 1, ShowEmpty off.
    virtual void SetDefaults(DKeyField& keyField) const;
    // Size (when offered), then Upper 0..9, then Lower 0..9: the first failing code and its field.
    virtual int ValidateObject(const DKeyField& keyField, const DDataField*& badField) const;
    // Draws the key labels into the current terminal screen; the base draws none.
    virtual void Paint(DKeyField&) const {}

    static const TKeyFieldRules& Base();
};
