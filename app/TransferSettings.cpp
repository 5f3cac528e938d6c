/*
 * Moves the transfer settings between the object and the profile. One table pairs the keys with
 * the text fields, and Load and Save both walk it; the link kind is stored apart, as a name.
 */
#include "app/TransferSettings.h"

#include "platform/Profile.h"

namespace {

constexpr const char* kSection = "Transfer communication";

constexpr std::pair<const char*, std::string TransferSettings::*> kKeys[] = {
    {"Port", &TransferSettings::port},         {"Baudrate", &TransferSettings::baudrate},
    {"Parity", &TransferSettings::parity},     {"Databits", &TransferSettings::databits},
    {"Stopbits", &TransferSettings::stopbits}, {"Retries", &TransferSettings::retries},
    {"Timeout", &TransferSettings::timeout},
};

} // namespace

void TransferSettings::Load()
{
    // The field's present value is the default, so a missing key leaves it unchanged.
    for (auto [key, member] : kKeys)
        this->*member = Profile::GetString(kSection, key, this->*member);
    // A missing key reads as serial, whatever the link kind was before.
    protocol = ProtocolFromName(Profile::GetString(kSection, "TransferProtocol", "Protocol_Serial"));
}

void TransferSettings::Save() const
{
    for (auto [key, member] : kKeys)
        Profile::WriteString(kSection, key, this->*member);
    Profile::WriteString(kSection, "TransferProtocol", ProtocolName(protocol));
}

TransferSettings::Protocol TransferSettings::ProtocolFromName(std::string_view name)
{
    if (name == "Protocol_TCPIP")
        return kTcpIp;
    if (name == "Protocol_Modem")
        return kModem;
    return kSerial;
}

const char* TransferSettings::ProtocolName(int protocol)
{
    switch (protocol) {
    case kTcpIp: return "Protocol_TCPIP";
    case kModem: return "Protocol_Modem";
    // Any other number is written as serial, a name that ProtocolFromName reads back as kSerial.
    default: return "Protocol_Serial";
    }
}
