#pragma once

#include "core/DBase.h"
#include "core/DEnumerated.h"
#include "core/DIOValue.h"
#include "core/DString.h"
#include "core/ObjectTypeIds.h"
#include "model/DItemClass.h"

#include <string>
#include <string_view>

// A function of an object's dynamics: an event, a property, a size or a move function. It lives in
// the object's DFuncContainer; the terminal applies it, the program stores, checks and lists it.
class DFunc : public DBase
{
public:
    static const RuntimeClass kRuntimeClass;
    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }

    bool IsSupportedByTerminal() const override { return false; }
    // Records the kind's check (Check) as the last validation code.
    bool Verify(std::uint32_t context) override;
    bool IsValid() override { return false; }
    bool EditProperties(int) override { return true; }
    // "Dynamics; <kind>" and, in a container with an owner, "; <owner's name>".
    std::string GetTypeDisplayName() const override;

    // The kind's check: a validation code and, on failure, the field it concerns.
    virtual int Check(const DDataField*& badField) const;

    // The title line of a full listing: an empty line, then the text in capitals.
    virtual bool PrintTitleById(PrintContext& context, unsigned id);
    virtual bool PrintTitle(PrintContext& context, std::string_view text);
    // One line of a compact listing: the label in capitals, then the three texts after tabs.
    virtual bool PrintLineById(PrintContext& context, unsigned id, std::string_view text2, std::string_view text3,
                               std::string_view text4);
    virtual bool PrintLine(PrintContext& context, std::string_view label, std::string_view text2,
                           std::string_view text3, std::string_view text4);

protected:
    DFunc() = default;
    // The compact line (label: the kind's display text) or the full listing (a title and one
    // label/value line per field), as the selection asks; false when printing is to stop.
    bool PrintFunction(PrintContext& context, const PrintSelection& selection, std::string_view compactText,
                       std::span<const DDataField* const> fields, std::span<const unsigned> labelIds);
    // The texts of the fields, joined by " ,".
    static std::string JoinFieldTexts(std::span<const DDataField* const> fields);
};

// A property function: it drives one display property, named by the dynamic property table, of
// the object that carries it. Every property has all five fields; each kind lists only its own.
class DProp : public DFunc
{
public:
    // What the property table asks of the terminal beyond the current model: the diagram's curve-0
    // operator input field's availability. The diagram installs it; without it those entries are
    // not offered.
    using DiagramManHook = bool (*)();
    static void SetDiagramManHook(DiagramManHook hook);

    // The table's display text id of entry index (0 past the end); text is the entry's display
    // text when it belongs to type and is offered now, else empty.
    virtual std::uint32_t GetPropertyEntry(std::string& text, std::uint32_t type, int index) const;
    // The display text of the first offered entry of type with that name; the name itself and
    // false when there is none.
    virtual bool GetPropertyDisplayText(std::string& text, std::string_view name, std::uint32_t type) const;
    // The name of the first offered entry of type whose display text is text (cut at its first
    // line feed); name is left alone and false answered when there is none.
    virtual bool FindPropertyName(std::string_view text, std::string& name, std::uint32_t type) const;

    // Whether the terminal offers table entry index now.
    static bool IsPropertyAvailable(int index);
    // The first line of a string-table text.
    static std::string LoadDisplayText(std::uint32_t id);
    static int GetPropertyCount();

    DString& GetPropertyName() { return m_propertyName; }
    const DString& GetPropertyName() const { return m_propertyName; }
    DIOValueAnaProp& GetIO() { return m_io; }
    const DIOValueAnaProp& GetIO() const { return m_io; }
    DUnsigned& GetLength() { return m_length; }
    const DUnsigned& GetLength() const { return m_length; }
    DString& GetOffValue() { return m_offValue; }
    const DString& GetOffValue() const { return m_offValue; }
    DString& GetOnValue() { return m_onValue; }
    const DString& GetOnValue() const { return m_onValue; }

protected:
    DProp() = default;
    // "<name> <ObjectId> - <I/O>" of the compact line.
    std::string CompactHead();

    DString m_propertyName{"PropertyName"};
    DIOValueAnaProp m_io{"IO"};
    DUnsigned m_length{"Length"};
    DString m_offValue{"OffValue"};
    DString m_onValue{"OnValue"};
};

// Switches a property between two values with a bit.
class DDigProp : public DFieldItem<DDigProp, DProp, kTypeDigitalProperty>
{
public:
    static const RuntimeClass kRuntimeClass;
    bool IsSupportedByTerminal() const override;
    // 1010 on "IO" unless it is set and a bit address.
    int Check(const DDataField*& badField) const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};

// Takes a property's value from a word.
class DAnaProp : public DFieldItem<DAnaProp, DProp, kTypeAnalogProperty>
{
public:
    static const RuntimeClass kRuntimeClass;
    bool IsSupportedByTerminal() const override;
    // 1012 on "IO" unless it is set and a word address.
    int Check(const DDataField*& badField) const override;
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);
};

// Sets an object's width and height from two words.
class DSizeFunc : public DFieldItem<DSizeFunc, DFunc, kTypeSizeFunc>
{
public:
    static const RuntimeClass kRuntimeClass;
    static constexpr std::uint32_t kOriginUpperLeft = 2;

    DSizeFunc();

    bool IsSupportedByTerminal() const override;
    // 1012 on a set "IO_X", then "IO_Y", that is not a word address; 1013 on "IO_Y" without either.
    int Check(const DDataField*& badField) const override;
    // Compact: "Size" and every field's text; full: a title and one line per field.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    // While the object also moves, the size is measured from the upper-left corner.
    void SetMovePresent(bool present);
    bool IsMovePresent() const { return m_movePresent; }

    DIOValue& GetIOX() { return m_ioX; }
    DIOValue& GetIOY() { return m_ioY; }
    DEnumerated& GetOrigin() { return m_origin; }

private:
    DIOValue m_ioX{"IO_X"};
    DIOValue m_ioY{"IO_Y"};
    DUnsigned m_minX{"MinX"};
    DUnsigned m_minY{"MinY"};
    DUnsigned m_maxX{"MaxX"};
    DUnsigned m_maxY{"MaxY"};
    DUnsigned m_valLowX{"ValLow_X"};
    DUnsigned m_valHighX{"ValHigh_X"};
    DUnsigned m_valLowY{"ValLow_Y"};
    DUnsigned m_valHighY{"ValHigh_Y"};
    DEnumerated m_origin;
    bool m_movePresent = false;  // not stored
};

// Moves an object between two positions from two words.
class DMoveFunc : public DFieldItem<DMoveFunc, DFunc, kTypeMoveFunc>
{
public:
    static const RuntimeClass kRuntimeClass;
    bool IsSupportedByTerminal() const override;
    // The addresses as for a size function, then each start below its end (1007), then 1013.
    int Check(const DDataField*& badField) const override;
    // As a size function's listing, under "Move".
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    static bool EnumFields(DBase& object, int index, FieldRef& ref);

    DIOValue& GetIOX() { return m_ioX; }
    DIOValue& GetIOY() { return m_ioY; }
    DUnsigned& GetX1() { return m_x1; }
    DUnsigned& GetY1() { return m_y1; }
    DUnsigned& GetX2() { return m_x2; }
    DUnsigned& GetY2() { return m_y2; }
    DUnsigned& GetValLowX() { return m_valLowX; }
    DUnsigned& GetValHighX() { return m_valHighX; }
    DUnsigned& GetValLowY() { return m_valLowY; }
    DUnsigned& GetValHighY() { return m_valHighY; }

private:
    DIOValue m_ioX{"IO_X"};
    DIOValue m_ioY{"IO_Y"};
    DUnsigned m_x1{"X1"};
    DUnsigned m_y1{"Y1"};
    DUnsigned m_x2{"X2"};
    DUnsigned m_y2{"Y2"};
    DUnsigned m_valLowX{"ValLow_X"};
    DUnsigned m_valHighX{"ValHigh_X"};
    DUnsigned m_valLowY{"ValLow_Y"};
    DUnsigned m_valHighY{"ValHigh_Y"};
};
