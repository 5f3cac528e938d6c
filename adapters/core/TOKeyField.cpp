/*
 * Moves the key labels of a block between the model and the transfer record, sizes them and draws
 * them. Each of these paths takes the number of keys from the terminal's key table, cut to the
 * entries a key field holds. The record is positional, so writer and reader must walk the labels
 * in the same order and over the same key count.
 */
#include "adapters/core/TOKeyField.h"

#include "adapters/core/ItemAdapters.h"
#include "drawing/j300/J300Objects.h"
#include "model/DKeyField.h"
#include "raster/canvas/Canvas.h"
#include "raster/canvas/RasterText.h"
#include "terminals/TDisplay.h"
#include "terminals/THardware.h"
#include "terminals/Terminal.h"
#include "transfer/TransferMessage.h"

#include <algorithm>
#include <cstdlib>
#include <string>

namespace {

// Adapters keep a reference to their variant, not a copy, so these constants need static storage.
constexpr TOKeyField::Variant kKeyField{true, 6};
constexpr TOKeyField::Variant kKeyFieldJ200{false, 6};
constexpr TOKeyField::Variant kKeyFieldJ100{false, 5};

} // namespace

// -1 means the terminal has no key table, which differs from a table with 0 keys: the record
// methods then leave the message untouched and still report success.
int TOKeyField::GetKeyCount() const
{
    const TFKey* keys = GetTerminal().GetKeyFieldKeys();
    return keys ? std::min(keys->GetCount(), DKeyField::kEntryCount) : -1;
}

bool TOKeyField::IsFieldOffered(const DKeyField&, int part) const
{
    return part != DKeyField::kShowEmpty || m_variant.showEmpty;
}

int TOKeyField::WriteRecord(TransferMessage& message, DKeyField& keyField) const
{
    const int count = GetKeyCount();
    if (count < 0)
        return 1;
    if (!message.PutShort(std::int32_t(keyField.GetRowCount())))
        return 0;
    const bool showEmpty = keyField.GetShowEmpty();
    for (int i = 0; i < count; ++i)
        for (const DKeyField::TextField* label : {keyField.GetLower(i), keyField.GetUpper(i)}) {
            // The reader skips an empty field and keeps the old label, so an empty label goes as
            // one space when empties are shown; that space clears the label on reading.
            std::string text = label->GetIndexText();
            if (text.empty() && showEmpty)
                text.push_back(' ');
            if (!message.PutString(text))
                return 0;
        }
    return 1;
}

int TOKeyField::ReadRecord(TransferMessage& message, DKeyField& keyField) const
{
    const int count = GetKeyCount();
    if (count < 0)
        return 1;
    std::string text;
    // A missing or empty size keeps the current row count.
    if (message.GetField(text) && !message.WasFieldEmpty())
        keyField.SetRowCount(std::uint32_t(std::strtoul(text.c_str(), nullptr, 10)));
    for (int i = 0; i < count; ++i)
        for (DKeyField::TextField* label : {keyField.GetLower(i), keyField.GetUpper(i)}) {
            // The empty field is already consumed here, so skipping it keeps the later labels in
            // step.
            if (!message.GetField(text) || message.WasFieldEmpty())
                continue;
            if (text == " ")
                text.clear();
            label->AssignIndexText(text);
        }
    return 1;
}

int TOKeyField::WriteObject(TransferMessage& message, DBase& object)
{
    return WriteRecord(message, static_cast<DKeyField&>(object));
}

int TOKeyField::ReadObject(TransferMessage& message, DBase& object)
{
    return ReadRecord(message, static_cast<DKeyField&>(object));
}

std::uint32_t TOKeyField::GetMemorySize(const DBase& object)
{
    // Unlike the record methods, which require a DKeyField, this accepts any object and gives 0
    // for another type.
    auto* keyField = dynamic_cast<DKeyField*>(const_cast<DBase*>(&object));
    if (!keyField)
        return 0;
    std::uint32_t size = 2;
    // A label costs its maximum length, not its actual one: with 6 characters that is 8 bytes, so
    // three filled labels give 2 + 3 * 8 = 26 before the property bytes.
    const std::uint32_t perLabel = std::uint32_t(GetMaxTextLength()) + 2;
    for (int i = 0; i < GetKeyCount(); ++i)
        for (const DKeyField::TextField* label : {keyField->GetLower(i), keyField->GetUpper(i)})
            if (!label->GetText().empty())
                size += perLabel;
    if (GetTerminal().HasAdapterKind(AdapterKind::DigitalProperty))
        size += 2;
    return size;
}

// The returned labels point into keyField and must not outlive it.
std::vector<TOKeyField::Label> TOKeyField::ChooseLabels(DKeyField& keyField, int keyCount)
{
    std::vector<Label> labels;
    const std::uint32_t rows = keyField.GetRowCount();
    if (rows < 1)
        return labels;
    const bool showEmpty = keyField.GetShowEmpty();
    for (int i = 0; i < std::min(keyCount, DKeyField::kEntryCount); ++i) {
        const DKeyField::TextField* lower = keyField.GetLower(i);
        const DKeyField::TextField* upper = keyField.GetUpper(i);
        const bool lowerEmpty = lower->GetText().empty();
        const bool upperEmpty = upper->GetText().empty();
        if (lowerEmpty && upperEmpty && !showEmpty)
            continue;
        if (showEmpty || !lowerEmpty)
            labels.push_back({i, 0, lower});
        // Upper labels need exactly two rows. With one row, a key that has just an upper text
        // shows nothing unless empties are shown.
        if (rows == 2 && (showEmpty || !upperEmpty))
            labels.push_back({i, 1, upper});
    }
    return labels;
}

void TOKeyField::Paint(DKeyField& keyField) const
{
    const TFKey* keys = GetTerminal().GetKeyFieldKeys();
    // Without a key table the count is 0 rather than -1, so nothing is drawn.
    const int count = keys ? std::min(keys->GetCount(), DKeyField::kEntryCount) : 0;
    const TDisplay* display = GetTerminal().GetDisplay();
    const int displayHeight = display ? display->GetPixelHeight() : 0;
    const ScopedPixelMode ink(1);
    for (const Label& label : ChooseLabels(keyField, count)) {
        KitText text;
        text.isWide = IsKitTextWide();
        if (text.isWide)
            text.wide = label.text->GetWideText();
        else
            text.oem = label.text->GetTextOem();
        DrawKeyLabel(label.key, label.line, text.View(), 1, displayHeight);
    }
}

void AddKeyFieldAdapterCreators(NamedCreators<AdapterCreator>& creators)
{
    const AdapterCreatorRow rows[] = {
        {"TOKeyField", &CreateVariantAdapter<TOKeyField, kKeyField>},
        {"TOKeyField_J200", &CreateVariantAdapter<TOKeyField, kKeyFieldJ200>},
        {"TOKeyField_J100", &CreateVariantAdapter<TOKeyField, kKeyFieldJ100>},
    };
    AddAdapterCreators(creators, rows);
}
