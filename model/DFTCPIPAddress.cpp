/*
 * Checks dotted IPv4 addresses and moves them between a field and plain text; the getter fills
 * text even when it answers false.
 */
#include "model/DFTCPIPAddress.h"

bool DFTCPIPAddress::IsValidAddressText(std::string_view text)
{
    int group = 0;
    int digits = 0;
    int dots = 0;
    for (const char c : text) {
        if (c == '.' && digits >= 1 && digits <= 3 && dots < 3) {
            if (group > 255)
                return false;
            group = 0;
            digits = 0;
            ++dots;
        } else if (c >= '0' && c <= '9' && digits < 3) {
            group = group * 10 + (c - '0');
            ++digits;
        } else {
            return false;
        }
    }
    return dots == 3 && digits >= 1 && group <= 255;
}

bool DFTCPIPAddress::GetDottedAddressText(const DDataField& field, std::string& text)
{
    text = field.GetText();
    return IsValidAddressText(text);
}

void DFTCPIPAddress::SetDottedAddressText(DDataField& field, std::string_view text)
{
    field.SetTextNormalized(text);
}
