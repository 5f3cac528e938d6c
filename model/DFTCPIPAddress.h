#pragma once

#include "core/DString.h"

#include <string>
#include <string_view>

// A TCP/IP address as dotted decimal text ("192.168.1.10"); the address fields of the network
// setups derive from it and keep their own keys. It has no length limit of its own.
class DFTCPIPAddress : public DString
{
public:
    explicit DFTCPIPAddress(const char* keyName) : DString(keyName) {}

    // Four groups of 1 to 3 decimal digits, each at most 255, separated by exactly three dots.
    static bool IsValidAddressText(std::string_view text);
    // The field's text in text; whether it is a dotted address.
    static bool GetDottedAddressText(const DDataField& field, std::string& text);
    // Sets the field from the text as its own text operation takes it.
    static void SetDottedAddressText(DDataField& field, std::string_view text);

    bool IsValidText(std::string_view text) const override { return IsValidAddressText(text); }
};
