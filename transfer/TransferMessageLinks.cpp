// The TCP/IP and transfer-file links of a message.
#include "transfer/TransferMessage.h"

#include "platform/TextConversion.h"
#include "transfer/CFileTransfer.h"
#include "transfer/CTCPTransfer.h"
#include "transfer/LinkModule.h"
#include "transfer/TcpLinkError.h"

#include <new>

int TransferMessage::OpenTcpLink(const std::string& host, std::uint16_t transferPort, std::uint16_t controlPort,
                                 bool switchFlag, const std::string& user, const std::string& password)
{
    m_fileMode = false;
    m_link.reset();
    m_linkError = kLinkOk;
    std::unique_ptr<CTCPTransfer> link(new (std::nothrow) CTCPTransfer());
    if (!link) {
        m_linkError = kLinkNoObject;
        return kLinkNoObject;
    }
    CTCPTransfer& tcp = *link;
    AttachLink(std::move(link));
    if (tcp.Connect(host, transferPort, controlPort, switchFlag, user, password))
        return kLinkOk;
    // A failure always has its cause; a link without one would read as connected.
    return tcp.GetLinkError() != kLinkOk ? tcp.GetLinkError() : kLinkConnectionLost;
}

int TransferMessage::CloseTcpLink()
{
    auto* tcp = dynamic_cast<CTCPTransfer*>(m_link.get());
    return !tcp || tcp->Disconnect() ? 1 : 0;
}

int TransferMessage::OpenFileLink(const std::string& path)
{
    // File mode comes with the file: a file that cannot be opened leaves no link at all.
    m_fileMode = false;
    m_link.reset();
    auto link = std::make_unique<CFileTransfer>();
    if (!link->Open(path))
        return 0;
    link->SeekToEnd();
    AttachLink(std::move(link), true);
    return 1;
}

int TransferMessage::CloseLink()
{
    // The link goes and file mode ends even when writing the file failed.
    std::unique_ptr<BaseIO> link = std::move(m_link);
    m_fileMode = false;
    if (auto* file = dynamic_cast<CFileTransfer*>(link.get()))
        file->Close();
    else if (auto* tcp = dynamic_cast<CTCPTransfer*>(link.get()))
        tcp->Disconnect();
    return 1;
}

int TransferMessage::GetLinkError() const
{
    if (const auto* tcp = dynamic_cast<const CTCPTransfer*>(m_link.get()))
        return tcp->GetLinkError();
    return m_linkError;
}

std::string TransferMessage::GetLinkErrorText() const
{
    const int error = GetLinkError();
    // The loader's reason names the module file; no letter of its path may turn into '?'.
    if (error == kLinkNoModule)
        return Utf16ToAnsiNamingCodePoints(LinkModuleFailure());
    // A connection that never came up names where it was sought, so a wrong address or port shows.
    if (const auto* tcp = dynamic_cast<const CTCPTransfer*>(m_link.get());
        tcp && tcp->GetUnreachedPort() != 0 && (error == kLinkRefused || error == kLinkConnectionLost))
        return GetTcpConnectErrorMessage(error, tcp->GetHost(), tcp->GetUnreachedPort());
    return GetTcpLinkErrorMessage(error);
}
