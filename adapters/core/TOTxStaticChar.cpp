/*
 * Moves one character of a text block between its object and the transfer records, and counts the
 * bytes it takes. Writing goes through the base class, which asks RecordFields what to put in the
 * record. The J family is also read by the base class, while the older families are read here.
 * Sizes come from MemorySize, where a null object means the kind's defaults.
 */
#include "adapters/core/TOTxStaticChar.h"

#include "adapters/core/ItemAdapters.h"
#include "adapters/core/TSetupSeries.h"
#include "model/DTxStaticText.h"
#include "transfer/TransferMessage.h"

namespace {

constexpr TxFamily kBase = TxFamily::Base;
constexpr TxFamily k90 = TxFamily::F90;
constexpr TxFamily kJ = TxFamily::J;

} // namespace

void TOTxStaticChar::SetDefaults(DTxObject& object) const
{
    static_cast<DTxStaticChar&>(object).SetChar(' ');
}

std::vector<TxRecordField> TOTxStaticChar::RecordFields(DTxObject& object) const
{
    auto& character = static_cast<DTxStaticChar&>(object);
    const char c = character.GetChar();
    if (c == '\0' || c == '\n')
        return {};
    return {{&character.GetTextField(), TxItem::Text}};
}

int TOTxStaticChar::ReadRecord(TransferMessage& message, DTxObject& object, std::uint32_t& row, std::uint32_t& column)
{
    if (IsJFamily())
        return TOTxObject::ReadRecord(message, object, row, column);
    auto& character = static_cast<DTxStaticChar&>(object);
    if (WritesPosition()) {
        // A record without text leaves a space; the position is taken as far as it was sent.
        character.SetChar(' ');
        row = column = 0;
        if (message.GetUInt(row))
            message.GetUInt(column);
    }
    std::string text;
    // On _90 a failed read keeps the space set above, while a text that is present but empty gives
    // NUL. The families without a position take the character whatever GetString returns, so an
    // empty text gives NUL there too.
    if (message.GetString(text) || !WritesPosition())
        character.SetChar(text.empty() ? '\0' : text[0]);
    return 1;
}

std::uint32_t TOTxStaticChar::GetCharRecordSize(char character) const
{
    // Only a carriage return can cost nothing; a line feed is charged like any other character.
    return character == '\r' && TSetupSeries::LeavesLineEndsOut(GetTerminal()) ? 0 : GetEmptyRecordSize();
}

std::uint32_t TOTxStaticChar::MemorySize(const DBase* object) const
{
    const auto* character = dynamic_cast<const DTxStaticChar*>(object);
    switch (GetFamily()) {
    case TxFamily::Base:
    case TxFamily::Base50_3: return 1;
    case TxFamily::F90: {
        // Without an object, 'A' serves as an ordinary character, so the default size on _90 is 4
        // and not 0.
        const char c = character ? character->GetChar() : 'A';
        return c == '\0' || c == ' ' ? 0 : 4;
    }
    case TxFamily::J: break;
    }
    // An object whose transfer text is "@12" adds 3 + 1 = 4 to the overheads.
    return Overheads() + (character ? std::uint32_t(character->GetTextField().GetIndexText().size()) + 1 : 0);
}

void AddStaticCharAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOTxStaticChar", &CreateVariantAdapter<TOTxStaticChar, kBase>},
        {"TOTxStaticChar_90", &CreateVariantAdapter<TOTxStaticChar, k90>},
        {"TOTxStaticChar_J700", &CreateVariantAdapter<TOTxStaticChar, kJ>},
    };
    AddAdapterCreators(creators, rows);
}
