/*
 * Lists the string's text as its one record field and counts its size; the position, the reading
 * and the writing come from the base class.
 */
#include "adapters/core/TOTxStaticString.h"

#include "adapters/core/ItemAdapters.h"
#include "model/DTxStaticText.h"
#include "terminals/Terminal.h"

std::vector<TxRecordField> TOTxStaticString::RecordFields(DTxObject& object) const
{
    return {{&static_cast<DTxStaticString&>(object).GetTextField(), TxItem::Text}};
}

std::uint32_t TOTxStaticString::MemorySize(const DBase* object) const
{
    const Terminal& terminal = GetTerminal();
    if (!terminal.CountsMemorySize())
        return 0;
    std::uint32_t size = Overheads() + 1;
    // With a position size of 2 and a transfer text of 5 characters, an object counts the
    // overheads + 1 + 4 + 5.
    if (const auto* text = dynamic_cast<const DTxStaticString*>(object))
        size += 2 * std::uint32_t(terminal.GetPositionSize()) + std::uint32_t(text->GetTextField().GetIndexText().size());
    return size;
}

void AddStaticStringAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {{"TOTxStaticString", &CreateAdapter<TOTxStaticString>}};
    AddAdapterCreators(creators, rows);
}
