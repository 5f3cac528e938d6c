#include "transfer/TcpLinkError.h"

#include "core/StringTable.h"

#include <utility>

namespace {

constexpr unsigned kUnknownErrorText = 33008;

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
