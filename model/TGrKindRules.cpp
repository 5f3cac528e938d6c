/*
 * Checks and fills the fields of several kinds of graphic object from one table instead of one
 * class per kind. A rules object carries only its kind type; DataOf turns that into a table entry
 * holding the check order, the fields that may not all be blank, the defaults and a character
 * limit. Fields are addressed by role and looked up on the object through GrKind::FindField, entry
 * by entry until it returns null. ValidateObject passes each field to ValidateField, which judges
 * by role, and then applies the rules that span several fields.
 */
#include "model/TGrKindRules.h"

#include "core/DEnumerated.h"
#include "core/DMultiLangString.h"
#include "core/DString.h"
#include "core/FieldChecks.h"
#include "core/ObjectAdapter.h"
#include "core/Validation.h"
#include "model/DGrKind.h"
#include "model/DSymbolContainer.h"
#include "model/ItemFields.h"
#include "model/ProjectAccessors.h"
#include "model/TGrChoiceRules.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <span>

namespace {

using R = GrRole;

// What the base adapter of a kind checks and sets.
struct KindData
{
    std::uint32_t type;
    // The order matters to the user: checking stops at the first failure, so an earlier role hides
    // the errors of later ones.
    std::span<const R> checkOrder;
    // Fields of which at least one must hold a text (1040 on the first when all are empty).
    std::span<const R> notAllBlank;
    struct Default
    {
        // A default carries both a number and a text; the type of the field found decides which of
        // the two is used.
        R role;
        double value;
        const char* text = "";
    };
    // Roles not listed here keep the value they had before SetDefaults.
    std::span<const Default> defaults;
    // Limits the length of texts and also serves as the upper bound of the position count.
    std::uint32_t maxChars;
};

constexpr R kFillOrder[] = {R::IO, R::Pattern, R::OffColor, R::OnColor, R::SecurityLevel};
constexpr R kDigSymbolOrder[] = {R::IO, R::SymbolOff, R::SymbolOn};
constexpr R kDigTextOrder[] = {R::IO, R::TextOff, R::TextOn, R::Frame, R::Adjust, R::TextColor, R::BgColor,
                               R::SecurityLevel};
constexpr R kMultiSymbolOrder[] = {R::IO, R::Symbol};
constexpr R kJumpOrder[] = {R::Positions, R::Frame, R::BgColor, R::TextColor, R::Adjust};
constexpr R kOPCOrder[] = {R::IO, R::CommandIO, R::SymbolOff, R::SymbolOn, R::SecurityLevel};
constexpr R kStaticSymbolOrder[] = {R::Symbol};
constexpr R kChoiceOrder[] = {R::IO, R::BgColor, R::TextColor, R::SecurityLevel, R::Frame, R::Adjust, R::Text};
constexpr R kLibTextOrder[] = {R::IO,        R::BgColor,       R::TextColor,  R::Frame,    R::LibraryNo,
                               R::Positions, R::SecurityLevel, R::StartIndex, R::EndIndex, R::Adjust};

// One filled symbol of the two is enough.
constexpr R kTwoSymbols[] = {R::SymbolOff, R::SymbolOn};
constexpr R kSymbols[] = {R::Symbol};

using D = KindData::Default;
constexpr D kFillDefaults[] = {{R::IO, 0}, {R::Pattern, 1}, {R::Man, 0}};
constexpr D kDigSymbolDefaults[] = {{R::IO, 0}, {R::SymbolOff, 0}, {R::SymbolOn, 0}, {R::Man, 0},
                                    {R::SecurityLevel, 0}};
constexpr D kDigTextDefaults[] = {{R::IO, 0}, {R::TextOff, 0}, {R::TextOn, 0}, {R::Adjust, 2}, {R::Man, 0},
                                  {R::Frame, 0}};
constexpr D kMultiSymbolDefaults[] = {{R::IO, 0}, {R::IOMove, 0}, {R::Symbol, 0}};
// The 10 positions lie within this kind's limit of 18, and adjustment 3 is one of the two values
// ValidateField accepts, so these defaults pass their own checks.
constexpr D kJumpDefaults[] = {{R::BlockNo, 0}, {R::Positions, 10}, {R::Adjust, 3}, {R::Frame, 1}, {R::Text, 0}};
// The mask needs its text default, since CheckMask accepts nothing but four hexadecimal digits.
constexpr D kOPCDefaults[] = {{R::IO, 0},      {R::CommandIO, 0},  {R::SymbolOff, 0}, {R::SymbolOn, 0},
                              {R::Mask, 0, "0000"}, {R::CodeOff, 0}, {R::CodeOn, 0},   {R::SecurityLevel, 0},
                              {R::Man, 0}};
constexpr D kStaticSymbolDefaults[] = {{R::Symbol, 0}};
constexpr D kChoiceDefaults[] = {{R::IO, 0}, {R::Adjust, 2}, {R::Frame, 0}, {R::Text, 0}, {R::Man, 0}};
constexpr D kLibTextDefaults[] = {{R::IO, 0},        {R::Adjust, 3},     {R::Frame, 0},
                                  {R::LibraryNo, 0}, {R::StartIndex, 0}, {R::EndIndex, 0}};

// The spans point at the constant arrays above, which exist for the whole run. The last number of
// an entry is its character limit.
constexpr KindData kKinds[] = {
    {kTypeGrDigFill, kFillOrder, {}, kFillDefaults, 0},
    {kTypeGrDigSymbol, kDigSymbolOrder, kTwoSymbols, kDigSymbolDefaults, 0},
    {kTypeGrDigText, kDigTextOrder, {}, kDigTextDefaults, 7},
    {kTypeGrMultiSymbol, kMultiSymbolOrder, kSymbols, kMultiSymbolDefaults, 0},
    {kTypeGrJump, kJumpOrder, {}, kJumpDefaults, 18},
    {kTypeGrOPC, kOPCOrder, kTwoSymbols, kOPCDefaults, 0},
    {kTypeGrStaticSymbol, kStaticSymbolOrder, kSymbols, kStaticSymbolDefaults, 0},
    {kTypeGrMultipleChoice, kChoiceOrder, {}, kChoiceDefaults, 7},
    {kTypeGrLibText, kLibTextOrder, {}, kLibTextDefaults, 0},
};

// Null means the type has no entry; callers then treat the object as valid, set no defaults and
// report a limit of 0.
const KindData* DataOf(std::uint32_t type)
{
    for (const KindData& kind : kKinds)
        if (kind.type == type)
            return &kind;
    return nullptr;
}

bool IsFailure(int code)
{
    return code != kValid && code != kValidNoMessage;
}

// Negative values become 0, so a position count of -3 is reported as not positive instead of
// wrapping to a huge number.
std::uint32_t NumberOf(const DDataField& field)
{
    return std::uint32_t(std::max<std::int64_t>(FieldValue(field), 0));
}

// A field of none of the three types is left unchanged without a message. For a flag, any value
// but 0 counts as 1.
void SetNumber(DDataField& field, double value)
{
    if (auto* count = dynamic_cast<DUnsigned*>(&field))
        count->SetValue(std::uint32_t(value));
    else if (auto* flag = dynamic_cast<DBoolean*>(&field))
        flag->SetValue(value != 0 ? 1 : 0);
    else if (auto* choice = dynamic_cast<DEnumerated*>(&field))
        choice->SetValue(std::uint32_t(value));
}

// IO values count as text here, so their defaults are written through SetText and the number
// beside them in the table is not used.
bool IsTextField(const DDataField& field)
{
    return dynamic_cast<const DString*>(&field) || dynamic_cast<const DMultiLangString*>(&field) ||
           dynamic_cast<const DIOValue*>(&field);
}

// An empty name passes, because whether a blank is allowed depends on the other symbol fields and
// is settled in ValidateObject. The terminal's own symbols are consulted only when there is no
// symbol container. The minimum of 5 characters demands something before the extension and keeps
// the step back of 4 inside the name: "a.bmp" can pass, ".bmp" cannot.
int CheckSymbolName(std::string_view name, bool dynamicBitmaps)
{
    if (name.empty())
        return kValid;
    const DSymbolContainer* symbols = GetSymbolContainer();
    const Terminal* terminal = GetCurrentTerminal();
    if ((symbols && symbols->IsKnownSymbolName(name)) || (!symbols && terminal && terminal->FindSymbolByName(name)))
        return kValid;
    // A dynamic bitmap is judged by the terminal's image support: the terminals that scale symbols.
    if (dynamicBitmaps && terminal && terminal->HasScalableSymbols() && name.size() >= 5 &&
        std::equal(name.end() - 4, name.end(), ".BMP", [](char a, char b) { return std::toupper(static_cast<unsigned char>(a)) == b; }))
        return kValid;
    return kErrSymbolNotFound;
}


// "00FF" passes, "0FF" is too short, "000FF" is too long and "00FG" has an invalid character.
// Length is judged first, so a short mask with a wrong letter is reported as too short.
int CheckMask(std::string_view mask)
{
    if (mask.size() > 4)
        return kErrStringTooLong;
    if (mask.size() < 4)
        return kErrStringTooShort;
    return std::all_of(mask.begin(), mask.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; })
               ? kValid
               : kErrInvalidCharacter;
}

} // namespace

// The model's own adapter wins, then TGrChoiceRules, then the base objects; the last two are asked
// only if the model has the kind.
const TGrKindRules* TGrKindRules::Current(std::uint32_t type)
{
    if (const auto* rules = dynamic_cast<const TGrKindRules*>(FindCurrentAdapter(type)))
        return rules;
    // Covers seven of the nine kinds in the table. For kTypeGrMultipleChoice and kTypeGrLibText
    // the result is null unless the adapter or TGrChoiceRules::ForModel supplies the rules.
    static const std::array kBase = {TGrKindRules(kTypeGrDigFill),      TGrKindRules(kTypeGrDigSymbol),
                                     TGrKindRules(kTypeGrDigText),      TGrKindRules(kTypeGrMultiSymbol),
                                     TGrKindRules(kTypeGrJump),         TGrKindRules(kTypeGrOPC),
                                     TGrKindRules(kTypeGrStaticSymbol)};
    if (!CurrentModelHasKind(type))
        return nullptr;
    if (const TGrKindRules* rules = TGrChoiceRules::ForModel(type))
        return rules;
    for (const TGrKindRules& rules : kBase)
        if (rules.GetKindType() == type)
            return &rules;
    return nullptr;
}

// The base rules offer no colours and no IOMoveY. ValidateObject skips a field that is not
// offered, so an old value left in it cannot fail the object.
bool TGrKindRules::IsFieldOffered(const DGrObject&, int role) const
{
    switch (R(role)) {
    case R::SecurityLevel: return HasSecurityLevels();
    case R::OffColor:
    case R::OnColor:
    case R::TextColor:
    case R::BgColor:
    case R::IOMoveY: return false;
    default: return true;
    }
}

int TGrKindRules::ValidateField(const DGrObject& object, int role, const DDataField& candidate) const
{
    // The IO checks receive the caller's own field through this reference, not a copy.
    auto& value = const_cast<DDataField&>(candidate);
    const Terminal* terminal = GetCurrentTerminal();
    switch (R(role)) {
    case R::IO:
        // These two kinds take a word signal; the others that come here take a single bit.
        return m_type == kTypeGrMultiSymbol || m_type == kTypeGrOPC ? CheckWordIO(value) : CheckBitIO(value);
    case R::CommandIO:
    case R::IOMove: return CheckWordIO(value);
    case R::IOMoveY: return kValidNoMessage;
    case R::OffColor:
    case R::OnColor:
    case R::TextColor:
    case R::BgColor:
        if (!IsFieldOffered(object, role))
            return kValidNoMessage;
        // Without a terminal there is nothing to judge a colour or frame by, so both are refused.
        return terminal ? terminal->ValidateColor(int(NumberOf(candidate))) : kErrColor;
    case R::Frame: return terminal ? terminal->ValidateFrameType(int(NumberOf(candidate))) : kErrFrameType;
    case R::Adjust: return NumberOf(candidate) == 2 || NumberOf(candidate) == 3 ? kValid : kErrNotPositiveOrZero;
    case R::SecurityLevel:
        return IsFieldOffered(object, role) ? ValidateSecurityLevel(NumberOf(candidate)) : kValidNoMessage;
    case R::SymbolOff:
    case R::SymbolOn:
    // Only the static symbol may name a bitmap that is not a known symbol.
    case R::Symbol: return CheckSymbolName(candidate.GetText(), m_type == kTypeGrStaticSymbol);
    case R::TextOff:
    case R::TextOn: return CheckText(candidate, GetMaxChars());
    case R::Positions: {
        const std::uint32_t positions = NumberOf(candidate);
        // With a limit of 18, counts 1 to 18 pass, 0 is not positive and 19 is too large.
        return positions == 0 ? kErrNotPositive : positions > GetMaxChars() ? kErrTooLarge : kValid;
    }
    case R::Mask: return CheckMask(candidate.GetText());
    // Roles without a rule of their own, such as LibraryNo or StartIndex, pass.
    default: return kValid;
    }
}

// The length is counted in bytes and the limit itself is allowed: with 7, seven bytes pass and
// eight are too long. The unsigned cast keeps bytes above 127 from turning negative and being
// taken for control characters.
int TGrKindRules::CheckText(const DDataField& text, std::uint32_t maxChars)
{
    const std::string shown = text.GetText();
    if (shown.size() > maxChars)
        return kErrStringTooLong;
    return std::any_of(shown.begin(), shown.end(), [](char c) { return static_cast<unsigned char>(c) < 32; })
               ? kErrInvalidCharacter
               : kValid;
}

// The field tells its own role; one that carries no role has no rule to fail and passes.
int TGrKindRules::CheckOwnField(const DGrObject& object, const DDataField& field) const
{
    const auto* roled = dynamic_cast<const GrRoled*>(&field);
    return roled ? ValidateField(object, int(roled->GetRole()), field) : kValid;
}

// On success badField keeps whatever the caller put there, so it has meaning only with a failing
// code.
int TGrKindRules::ValidateObject(const DGrObject& object, const DDataField*& badField) const
{
    const KindData* data = DataOf(m_type);
    if (!data)
        return kValid;
    for (const R role : data->checkOrder) {
        if (!IsFieldOffered(object, int(role)))
            continue;
        // A role can occur several times on one object, so entries are tried from 0 until none is
        // found.
        for (int entry = 0; const DDataField* field = GrKind::FindField(object, role, entry); ++entry)
            if (const int code = CheckOwnField(object, *field); IsFailure(code)) {
                badField = field;
                return code;
            }
    }
    // Runs after the single checks because those let an empty name pass. One text among all the
    // listed fields satisfies it; otherwise the first field found is blamed. An object with none
    // of these fields is not blamed.
    if (!data->notAllBlank.empty()) {
        const DDataField* first = nullptr;
        bool anyText = false;
        for (const R role : data->notAllBlank)
            for (int entry = 0; const DDataField* field = GrKind::FindField(object, role, entry); ++entry) {
                first = first ? first : field;
                anyText = anyText || !field->GetText().empty();
            }
        if (first && !anyText) {
            badField = first;
            return kErrFieldBlank;
        }
    }
    // The jump's text is not in its check order, so its length is checked here, against the same
    // limit of 18 as its positions.
    if (m_type == kTypeGrJump)
        if (const DDataField* text = GrKind::FindField(object, R::Text); text && text->GetText().size() > GetMaxChars()) {
            badField = text;
            return kErrStringTooLong;
        }
    return kValid;
}

void TGrKindRules::SetDefaults(DGrObject& object) const
{
    const KindData* data = DataOf(m_type);
    if (!data)
        return;
    // Every entry of a role gets the same default, and a role the object does not have is passed
    // over. Fields are filled whether or not they are offered.
    for (const KindData::Default& value : data->defaults)
        for (int entry = 0; DDataField* field = GrKind::FindField(object, value.role, entry); ++entry) {
            if (IsTextField(*field))
                field->SetText(value.text);
            else
                SetNumber(*field, value.value);
        }
}

std::uint32_t TGrKindRules::GetMaxChars() const
{
    const KindData* data = DataOf(m_type);
    return data ? data->maxChars : 0;
}

// Reaches two pixels from the object's place on each side: X 10 gives edges 8 and 12. The sums are
// made in 64 bits so that a place near the 32-bit limit does not overflow before GrClamp.
GrRect TGrKindRules::GetBoundingRect(const DGrObject& object) const
{
    const std::int64_t x = object.GetX();
    const std::int64_t y = object.GetY();
    return {GrClamp(x - 2), GrClamp(y - 2), GrClamp(x + 2), GrClamp(y + 2)};
}
