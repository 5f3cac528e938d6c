/*
 * Turns link error numbers into string-table messages, and builds the connect message by filling
 * the error text, host and port into a pattern in a single pass.
 */
#include "transfer/TcpLinkError.h"

#include "core/StringTable.h"

#include <utility>

namespace {

constexpr unsigned kUnknownErrorText = 33008;
constexpr unsigned kConnectErrorText = 33009;

// kLinkOk and kLinkNoModule have no entry, so they get the unknown-error text.
constexpr std::pair<int, unsigned> kErrorTexts[] = {
    {kLinkConnectionLost, 33000}, {kLinkUserRejected, 33001}, {kLinkPasswordRejected, 33002},
    {kLinkRunMode, 33003},        {kLinkCancelled, 33004},    {kLinkProtocolError, 33005},
    {kLinkRefused, 33006},        {kLinkNoObject, 33007},
};

} // namespace

std::string GetTcpLinkErrorMessage(int error)
{
    for (const auto& [code, id] : kErrorTexts)
        if (code == error)
            return LoadResString(id);
    return LoadResString(kUnknownErrorText);
}

std::string GetTcpConnectErrorMessage(int error, const std::string& host, std::uint16_t port)
{
    const std::string fills[] = {GetTcpLinkErrorMessage(error), host, std::to_string(port)};
    const std::string pattern = LoadResString(kConnectErrorText);
    // One pass over the pattern, so a marker inside a filled-in host is left as it stands.
    std::string text;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        const char next = at + 1 < pattern.size() ? pattern[at + 1] : '\0';
        // %1 is the error text, %2 the host and %3 the port; a percent sign before anything else,
        // or at the very end, is copied unchanged.
        if (pattern[at] == '%' && next >= '1' && next <= '3') {
            text += fills[next - '1'];
            ++at;
        } else {
            text += pattern[at];
        }
    }
    return text;
}
