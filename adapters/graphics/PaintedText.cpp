/*
 * Yields a field's text in the form the kits draw, wide or 8-bit.
 */
#include "adapters/graphics/PaintedText.h"

#include "core/DDataField.h"
#include "core/DMultiLangString.h"
#include "platform/TextConversion.h"

KitText PaintedText(const DDataField* field, std::size_t most)
{
    KitText text;
    text.isWide = IsKitTextWide();
    if (const auto* multi = dynamic_cast<const DMultiLangString*>(field)) {
        if (text.isWide)
            text.wide = multi->GetWideText().substr(0, most);
        else
            text.oem = multi->GetTextOem().substr(0, most);
    } else if (field) {
        // Replaces the whole KitText, isWide included; cutting after the conversion makes most
        // count code page characters.
        text = TextFromOem(AnsiToOem(field->GetText()).substr(0, most));
    }
    return text;
}
