#pragma once

#include "adapters/core/ItemRecord.h"
#include "terminals/AdapterCreators.h"

#include <memory>

class Terminal;
class TransferMessage;

// Model answers that several setup adapters share.

// The TARVIK models of firmware 4.00 to 4.20; exactly those have the transparent-mode setup.
bool HasFirmware4Features(const Terminal& terminal);
// A display of more than two colours.
bool HasColorDisplay(const Terminal& terminal);
// The text columns of the model's display; 0 without a display.
int DisplayTextColumns(const Terminal& terminal);

// Sends the record begun in the message, whose fields are written, in one frame. A record whose
// fields did not all fit is not sent: state 38 and an info text naming the record. The old families
// take the frame twice; the reply to the second send does not count. 1 when the terminal acknowledged
// the frame, else state 38 and 0.
int SendWholeRecord(TransferMessage& message, bool fitted, const char* recordName, bool twice);

// The text-library table adapter answers whether the model's language tables may hold 16-bit
// texts (the country setup then offers the "Unicode" character set).
class TUnicodeTextTables
{
public:
    virtual ~TUnicodeTextTables() = default;
    virtual bool SupportsUnicode() const = 0;
};

// Whether the model's language tables may hold 16-bit texts: the text-library table adapter's answer.
bool SupportsUnicodeTexts(const Terminal& terminal);

// The creator of one variant of a table-driven adapter family: the family's class built with the
// variant's description.
template <class Adapter, const typename Adapter::Variant& variant>
std::unique_ptr<TObject> CreateVariant(Terminal& owner)
{
    return std::make_unique<Adapter>(owner, variant);
}

// Adds the creators of every setup adapter built so far.
void InstallSetupAdapters(NamedCreators<AdapterCreator>& creators);
