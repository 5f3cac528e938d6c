/*
 * Copies the block diagram's display and edit options between the settings object and a
 * BlockDiagramOptions, in both directions. Three tables of member pointers pair each settings
 * field with its counterpart, and Load and Store walk the same tables, so one row serves both
 * ways. Flags, colours and fonts have a table each because their fields are read and written
 * through different calls. A member without a row is left untouched by both methods.
 */
#include "blockmanager/BlockDiagram.h"

#include "model/DBlockDiagramSettings.h"

namespace {

// The settings object's fields and the copy's members, one row each.
template <typename Field, typename Value>
struct Row
{
    // Member pointers name a member, not an object, so one constant table works for whatever
    // settings and options Load or Store are given.
    Field DBlockDiagramSettings::*field;
    Value BlockDiagramOptions::*member;
};

constexpr Row<DBoolean, bool> kFlags[] = {
    {&DBlockDiagramSettings::m_block3DLook, &BlockDiagramOptions::block3DLook},
    {&DBlockDiagramSettings::m_blockDrawName, &BlockDiagramOptions::blockDrawName},
    {&DBlockDiagramSettings::m_blockDrawNo, &BlockDiagramOptions::blockDrawNo},
    {&DBlockDiagramSettings::m_blockDrawIO, &BlockDiagramOptions::blockDrawIO},
    {&DBlockDiagramSettings::m_refDrawToHigher, &BlockDiagramOptions::refDrawToHigher},
    {&DBlockDiagramSettings::m_refDrawToSame, &BlockDiagramOptions::refDrawToSame},
    {&DBlockDiagramSettings::m_refDrawToLower, &BlockDiagramOptions::refDrawToLower},
    {&DBlockDiagramSettings::m_ref3DLook, &BlockDiagramOptions::ref3DLook},
    {&DBlockDiagramSettings::m_refDrawStraight, &BlockDiagramOptions::refDrawStraight},
    {&DBlockDiagramSettings::m_editInsertKeyField, &BlockDiagramOptions::editInsertKeyField},
    {&DBlockDiagramSettings::m_editDelKeyField, &BlockDiagramOptions::editDelKeyField},
    {&DBlockDiagramSettings::m_editDelRef, &BlockDiagramOptions::editDelRef},
    {&DBlockDiagramSettings::m_openNewBlock, &BlockDiagramOptions::openNewBlock},
};

constexpr Row<DFRgb, std::uint32_t> kColours[] = {
    {&DBlockDiagramSettings::m_colorBlockGraph, &BlockDiagramOptions::colorBlockGraph},
    {&DBlockDiagramSettings::m_colorBlockText, &BlockDiagramOptions::colorBlockText},
    {&DBlockDiagramSettings::m_colorBlockSystem, &BlockDiagramOptions::colorBlockSystem},
    {&DBlockDiagramSettings::m_colorBlockPseudo, &BlockDiagramOptions::colorBlockPseudo},
    {&DBlockDiagramSettings::m_colorBlockTextName, &BlockDiagramOptions::colorBlockTextName},
    {&DBlockDiagramSettings::m_colorBlockTextNo, &BlockDiagramOptions::colorBlockTextNo},
    {&DBlockDiagramSettings::m_colorRefText, &BlockDiagramOptions::colorRefText},
};

// Fonts need their own row type because one settings field fills two members, the font and its
// size.
struct FontRow
{
    DFLOGFONT DBlockDiagramSettings::*field;
    LogFont BlockDiagramOptions::*font;
    int BlockDiagramOptions::*size;
};

constexpr FontRow kFonts[] = {
    {&DBlockDiagramSettings::m_blockNameFont, &BlockDiagramOptions::nameLogFont, &BlockDiagramOptions::nameFontSize},
    {&DBlockDiagramSettings::m_blockNoFont, &BlockDiagramOptions::numberLogFont, &BlockDiagramOptions::numberFontSize},
};

} // namespace

void BlockDiagramOptions::Load(const DBlockDiagramSettings& settings)
{
    // The parentheses around settings.*row.field are required: a call binds tighter than .*, so
    // without them GetValue would be looked up on the member pointer.
    for (const auto& row : kFlags)
        this->*row.member = (settings.*row.field).GetValue();
    for (const auto& row : kColours)
        this->*row.member = (settings.*row.field).GetRgb();
    // One call delivers both values, the size through the pointer.
    for (const auto& row : kFonts)
        (settings.*row.field).GetLogFont(this->*row.font, &(this->*row.size));
}

// The mirror of Load; a new option needs a row of matching types, not a change here.
void BlockDiagramOptions::Store(DBlockDiagramSettings& settings) const
{
    for (const auto& row : kFlags)
        (settings.*row.field).SetValue(this->*row.member);
    for (const auto& row : kColours)
        (settings.*row.field).SetRgb(this->*row.member);
    for (const auto& row : kFonts)
        (settings.*row.field).SetLogFont(this->*row.font, this->*row.size);
}
