// The records of the network setup: services ("NS"), TCP/IP connections ("NC") and accounts ("NA"),
// and what each takes in terminal memory.
#include "adapters/setup/TOSetupNet.h"
#include "core/DIOValue.h"
#include "core/FieldChecks.h"
#include "model/DSetupNetServices.h"
#include "model/ItemRecord.h"
#include "model/TransferValues.h"
#include "platform/TextConversion.h"
#include "terminals/Terminal.h"
#include "transfer/TransferCodes.h"
#include "transfer/TransferMessage.h"

#include <string>
#include <string_view>
#include <vector>

namespace {

// How one field goes into a record.
enum class Encoding : std::uint8_t {
    Number,      // a number or a switch (0 or 1) as a short
    Text,        // the text as it stands
    IO,          // an I/O reference as the record's text of it
    Protocol,    // transparent mode's protocol: 0 for UDP, 1 for anything else
    Connection,  // the mail client's connection number, counted from 0
    Script,      // a connection's ten logon-script lines joined with CR
};

// Ties one field to its place and form in a record. The same slot lists serve writing and reading,
// so their order is the record layout: inserting or moving a slot shifts the fields behind it in
// both directions.
struct Slot
{
    // Points into the object, which must outlive the slot; the lists are built afresh for each
    // record and then dropped.
    DDataField* field;
    Encoding encoding;
    const DBoolean* sentWhen = nullptr;  // the field goes empty while this switch is off
};

// The values the protocol field holds in the project. They differ from the record's 0 and 1, so
// PutSlot and ReadSlot translate between them.
constexpr std::uint32_t kUdp = 1;
constexpr std::uint32_t kTcp = 2;
constexpr char kScriptBreak = '\r';

// The services that have a record, with their codes.
struct ServiceCode
{
    std::uint32_t type;
    std::string_view code;
};
// Searched in both directions, and the first match wins, so a type or a code listed twice would
// hide its second row.
constexpr ServiceCode kServiceCodes[] = {
    {kTypeNetServiceAPLTR, "AT"},         {kTypeNetServiceQLNPSvr, "QS"},   {kTypeNetServiceQLNPClnt, "QC"},
    {kTypeNetServiceTerminalCtl, "TC"},   {kTypeNetServiceTransparentMode, "TW"},
    {kTypeNetServiceFTPSvr, "FT"},        {kTypeNetServiceSMTPClnt, "SC"}, {kTypeNetServiceWWWSvr, "WE"},
};

// An empty result means the type has no record, and WriteObject skips such a service.
std::string_view CodeOfService(std::uint32_t type)
{
    for (const ServiceCode& row : kServiceCodes)
        if (row.type == type)
            return row.code;
    return {};
}

// 0 means the text is no service code; ReadObject then treats it as a possible mail recipient. No
// row may therefore use type 0.
std::uint32_t ServiceOfCode(std::string_view code)
{
    for (const ServiceCode& row : kServiceCodes)
        if (row.code == code)
            return row.type;
    return 0;
}

// A service's fields after its code, in record order.
std::vector<Slot> ServiceSlots(DSetupNetService& service)
{
    // The switch must stay first, because ReadObject handles slot 0 by its own rule and starts its
    // loop at slot 1. A service that matches no branch below has just these two fields.
    std::vector<Slot> slots{{&service.m_enabled, Encoding::Number}, {&service.m_port, Encoding::Number}};
    if (auto* server = dynamic_cast<DSetupNetServiceQLNPServer*>(&service)) {
        slots.insert(slots.end(), {{&server->m_dataReg, Encoding::IO},
                                   {&server->m_clockSync, Encoding::Number},
                                   {&server->m_maxClients, Encoding::Number}});
    } else if (auto* client = dynamic_cast<DSetupNetServiceQLNPClient*>(&service)) {
        // Each entry takes a slot whether used or not, so the registers after them keep fixed
        // places.
        for (int n = 1; n <= 16; ++n)
            slots.push_back({client->GetServer(n), Encoding::Text});
        slots.insert(slots.end(), {{&client->m_dataReg, Encoding::IO},
                                   {&client->m_ctrlReg, Encoding::IO},
                                   {&client->m_clockSync, Encoding::Number},
                                   {&client->m_clockServer, Encoding::Number}});
    } else if (auto* control = dynamic_cast<DSetupNetServiceTermCtrl*>(&service)) {
        slots.push_back({&control->m_requestAuthentication, Encoding::Number});
    } else if (auto* transparent = dynamic_cast<DSetupNetServiceTranspMode*>(&service)) {
        slots.push_back({&transparent->m_protocol, Encoding::Protocol});
    } else if (auto* ftp = dynamic_cast<DSetupNetServiceFTPServer*>(&service)) {
        slots.insert(slots.end(), {{&ftp->m_dataPort, Encoding::Number},
                                   {&ftp->m_preLoginText, Encoding::Text},
                                   {&ftp->m_postLoginText, Encoding::Text},
                                   {&ftp->m_requestLogin, Encoding::Number},
                                   {&ftp->m_connectionTimeOut, Encoding::Number}});
    } else if (auto* mail = dynamic_cast<DSetupNetServiceSMTPClient*>(&service)) {
        slots.insert(slots.end(), {{&mail->m_mailServer, Encoding::Text},
                                   {&mail->m_myDomainName, Encoding::Text},
                                   {&mail->m_myEmailAddress, Encoding::Text},
                                   {&mail->m_connection, Encoding::Connection}});
    } else if (auto* web = dynamic_cast<DSetupNetServiceWWWServer*>(&service)) {
        slots.push_back({&web->m_userName, Encoding::Text});
    }
    return slots;
}

// A connection's fields in record order.
std::vector<Slot> ConnectionSlots(DSetupNetConn& c)
{
    using E = Encoding;
    // The script takes one slot: its first line stands for all ten, since JoinScript and
    // SplitScript work on the whole connection and not on the slot's field. The two requested
    // addresses also name the switch that decides whether they are sent.
    return {{&c.m_connectionName, E::Text},
            {&c.m_terminalAddress, E::Text},
            {&c.m_subnetMask, E::Text},
            {&c.m_dns1, E::Text},
            {&c.m_dns2, E::Text},
            {&c.m_gateway, E::Text},
            {&c.m_configuration, E::Number},
            {&c.m_actAsServer, E::Number},
            {&c.m_userName, E::Text},
            {&c.m_password, E::Text},
            {&c.m_useLogonScript, E::Number},
            {&c.m_logonScript[0], E::Script},
            {&c.m_modemEnabled, E::Number},
            {&c.m_modemSetupString, E::Text},
            {&c.m_modemTelephoneNumber, E::Text},
            {&c.m_serialProtocol, E::Number},
            {&c.m_requestRemoteAddress, E::Number},
            {&c.m_requestLocalAddress, E::Number},
            {&c.m_security, E::Number},
            {&c.m_useVJCompression, E::Number},
            {&c.m_requestedLocalAddress, E::Text, &c.m_requestLocalAddress},
            {&c.m_requestedRemoteAddress, E::Text, &c.m_requestRemoteAddress},
            {&c.m_modemDisconnectIdle, E::Number},
            {&c.m_connectAtBoot, E::Number},
            {&c.m_connectSignal, E::IO},
            {&c.m_connectedSignal, E::IO},
            {&c.m_useRemoteAsGW, E::Number}};
}

std::string JoinScript(const DSetupNetConn& connection)
{
    std::string script;
    for (const DString& line : connection.m_logonScript) {
        // A break goes in only once there is text, so ten blank lines join to an empty string,
        // which GetMemorySize counts as no script. A first line "AT" followed by nine blank ones
        // gives 2 + 9 = 11 characters.
        if (!script.empty())
            script += kScriptBreak;
        script += line.GetText();
    }
    return script;
}

// The script's lines in order; lines after the end of the text become empty.
void SplitScript(DSetupNetConn& connection, std::string_view script)
{
    // For "A", CR, "B" the first line takes A, the second B, and the other eight become empty.
    // Text left over after the tenth line is dropped.
    for (DString& line : connection.m_logonScript) {
        // When no break is left, find returns npos, and min turns that into the end of the text.
        const std::size_t end = std::min(script.find(kScriptBreak), script.size());
        line.SetTextNormalized(script.substr(0, end));
        // Steps over the break as well, but not past the end, which remove_prefix does not allow:
        // for a last piece "B", end + 1 is 2 while the size is 1.
        script.remove_prefix(std::min(end + 1, script.size()));
    }
}

// Writes one field and returns the message's own result, where callers read 0 as "did not fit".
// The connection is needed for the Script encoding alone; services pass null.
int PutSlot(TransferMessage& message, const Terminal& terminal, const Slot& slot, DSetupNetConn* connection)
{
    // A field is still written here, so that those behind it keep their places in the record.
    if (slot.sentWhen && !slot.sentWhen->GetValue())
        return message.PutEmptyField();
    const DDataField& field = *slot.field;
    switch (slot.encoding) {
    case Encoding::Number:
        return message.PutShort(std::int32_t(FieldValue(field)));
    case Encoding::Text:
        return message.PutString(field.GetText());
    case Encoding::IO:
        // The cast is unchecked: a slot may be given the IO encoding only if its field is a
        // DIOValue.
        return message.PutString(IOToTransferText(terminal, static_cast<const DIOValue&>(field)));
    case Encoding::Protocol:
        // UDP, held as 1, goes out as 0. Any other value goes out as 1 and is read back as 2.
        return message.PutShort(FieldValue(field) == kUdp ? 0 : 1);
    case Encoding::Connection:
        // Goes as text, not as a short: connection 1 is sent as "0".
        return message.PutString(std::to_string(FieldValue(field) - 1));
    case Encoding::Script:
        return message.PutString(connection ? JoinScript(*connection) : std::string());
    }
    return 0;
}

// Reads one field; an empty or missing field leaves its value. False when nothing was applied.
bool ReadSlot(TransferMessage& message, const Slot& slot, DSetupNetConn* connection)
{
    DDataField& field = *slot.field;
    // These three are read as numbers, including the mail client's connection, which PutSlot
    // writes as text.
    if (slot.encoding == Encoding::Number || slot.encoding == Encoding::Protocol ||
        slot.encoding == Encoding::Connection) {
        std::int32_t value = 0;
        // The empty test must follow the read directly. It keeps a field that was sent empty from
        // overwriting the value with 0.
        if (!message.GetLong(value) || message.WasFieldEmpty())
            return false;
        // Reverses PutSlot: protocol 0 becomes UDP and anything else TCP, and a mail connection
        // sent as 0 becomes 1. Widening before the addition keeps the largest 32-bit value from
        // overflowing.
        if (slot.encoding == Encoding::Protocol)
            SetFieldValue(field, value != 0 ? kTcp : kUdp);
        else
            SetFieldValue(field, slot.encoding == Encoding::Connection ? std::int64_t(value) + 1 : value);
        return true;
    }
    std::string text;
    if (!message.GetString(text) || message.WasFieldEmpty())
        return false;
    // References are translated from the record's text back to the project's. A script replaces
    // all ten lines of the connection, not just the field the slot points to.
    if (slot.encoding == Encoding::IO)
        field.SetTextNormalized(TransferTextToIO(text));
    else if (slot.encoding == Encoding::Script && connection)
        SplitScript(*connection, text);
    else
        field.SetTextNormalized(text);
    return true;
}

// Sends the record built in the message whole (or fails the step) and begins the record of the
// same code that follows it, numbered one on.
bool SendAndBeginNext(TransferMessage& message, bool fitted, std::int32_t code, const char* name)
{
    // Takes a record that did not fit as well as a refused one, so callers pass their flag on and
    // need only test this result.
    if (SendWholeRecord(message, fitted, name, false) == 0)
        return false;
    // The number is read before the message is begun anew, then set one higher: record 4 is
    // followed by record 5. After the last object a record stands begun but without fields, and
    // the callers do not send it.
    const std::uint32_t sent = message.GetSendFrame().sequenceNumber;
    message.BeginMessage(code);
    message.SetSendSequence(sent + 1);
    return true;
}

// Added once to the size of each service, connection and account.
std::uint32_t Overheads(const Terminal& terminal)
{
    return std::uint32_t(terminal.GetObjectOverhead() + terminal.GetObjectOverhead2());
}

std::uint32_t Length(const DDataField& field)
{
    return std::uint32_t(field.GetText().size());
}

} // namespace

// Network services.

int TOSetupNetService::WriteObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateNetServices);
    // Begins the first record; SendAndBeginNext begins the later ones, so the loop finds an open
    // record on each pass.
    message.BeginMessage(kCodeNetService);
    for (const auto& child : static_cast<DSetupNetServices&>(object).Children()) {
        const std::uint32_t type = child->GetType();
        const std::string_view code = CodeOfService(type);
        // A service needs both a code in the table and the model's support. One that is skipped
        // uses up no record number.
        if (code.empty() || !SupportsService(type))
            continue;
        // The cast relies on the test above: a type listed in kServiceCodes must belong to a
        // DSetupNetService.
        auto& service = static_cast<DSetupNetService&>(*child);
        bool fitted = message.PutString(code) != 0;
        // After the first field that does not fit, the rest are not written, and the false flag
        // makes SendAndBeginNext end the step.
        for (const Slot& slot : ServiceSlots(service))
            fitted = fitted && PutSlot(message, GetTerminal(), slot, nullptr) != 0;
        auto* mail = dynamic_cast<DSetupNetServiceSMTPClient*>(&service);
        // The ENQ closes the settings; ReadObject looks for it before it accepts recipients.
        if (mail)
            fitted = fitted && message.PutEnq() != 0;
        if (!SendAndBeginNext(message, fitted, kCodeNetService, "NS"))
            return 0;
        // The recipients follow, one record each; the last closes the series.
        for (int n = 1; mail && n <= 16; ++n) {
            // Recipients share the running number: if the mail client is record 3, they are
            // records 4 to 19 and the next service is record 20. Blank addresses are sent too,
            // since the reader finds an address's place by counting. The text goes in the OEM
            // character set and is turned back on reading.
            bool addressFitted = message.PutString(AnsiToOem(mail->GetAddress(n)->GetText())) != 0;
            if (n == 16)
                addressFitted = addressFitted && message.PutBel() != 0;
            if (!SendAndBeginNext(message, addressFitted, kCodeNetService, "NS"))
                return 0;
        }
    }
    return 1;
}

int TOSetupNetService::ReadObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateNetServices);
    auto& services = static_cast<DSetupNetServices&>(object);
    // The state of the series is kept in the message because each record arrives in a call of its
    // own; a local variable would forget which recipient comes next.
    TransferMessage::ReadSeries& recipients = message.GetReadSeries();
    std::string first;
    message.GetString(first);
    // The first field decides what the record is: a known code means settings, any other text may
    // be a recipient.
    if (const std::uint32_t type = ServiceOfCode(first)) {
        auto* service = static_cast<DSetupNetService*>(services.FindService(type));
        // Settings for a service the project does not have are passed over without an error.
        if (!service)
            return 1;
        // Closes a series left open, so that text arriving after another service's record is not
        // stored as a recipient.
        recipients = {};
        const std::vector<Slot> slots = ServiceSlots(*service);
        // An empty switch turns the application transfer server and the terminal controller on.
        std::int32_t enabled = 0;
        // Any number but 0 switches the service on. With an empty field, types other than the two
        // named below keep their switch as it was.
        if (message.GetLong(enabled) && !message.WasFieldEmpty())
            service->m_enabled.SetValue(enabled != 0);
        else if (message.WasFieldEmpty() && (type == kTypeNetServiceAPLTR || type == kTypeNetServiceTerminalCtl))
            service->m_enabled.SetValue(true);
        // Starts at 1 because slot 0, the switch, has just been read. The result is ignored: a
        // field that was not sent simply keeps its value.
        for (std::size_t i = 1; i < slots.size(); ++i)
            ReadSlot(message, slots[i], nullptr);
        // Arms the series only if the ENQ is found. The count starts at 0, so the next record
        // becomes recipient 1.
        if (type == kTypeNetServiceSMTPClnt && message.SkipPastEnq())
            recipients = {true, 0};
        return 1;
    }
    // The count rises even for an empty address, so later ones keep their places: if the third
    // record is empty, address 3 keeps its value and the next record goes to address 4. Records
    // beyond the sixteenth are ignored.
    if (recipients.armed && ++recipients.count <= 16 && !first.empty())
        if (auto* mail = dynamic_cast<DSetupNetServiceSMTPClient*>(services.FindService(kTypeNetServiceSMTPClnt)))
            mail->GetAddress(recipients.count)->SetTextNormalized(OemToAnsi(first));
    return 1;
}

// Picks a fixed number of bytes by the kind of service, adds the lengths of its texts and then the
// terminal's overheads. An object that is no network service takes 0.
std::uint32_t TOSetupNetService::GetMemorySize(const DBase& object)
{
    const auto* service = dynamic_cast<const DSetupNetService*>(&object);
    if (!service)
        return 0;
    const auto io = std::uint32_t(GetTerminal().GetIOReferenceSize());
    std::uint32_t part = 4;
    if (dynamic_cast<const DSetupNetServiceQLNPServer*>(service)) {
        part = io + 4;
    } else if (auto* client = dynamic_cast<const DSetupNetServiceQLNPClient*>(service)) {
        // Both registers count, and each server entry costs 2 bytes beyond its text even when
        // blank. With 4-byte references and sixteen blank entries this gives 4 + 8 + 32 = 44
        // before the overheads.
        part = 4 + 2 * io;
        for (int n = 1; n <= 16; ++n)
            part += Length(*client->GetServer(n)) + 2;
    } else if (service->GetType() == kTypeNetServiceTerminalCtl ||
               service->GetType() == kTypeNetServiceTransparentMode) {
        part = 5;
    } else if (auto* ftp = dynamic_cast<const DSetupNetServiceFTPServer*>(service)) {
        // Texts of 2 and 3 characters give 2 + 3 + 11 = 16 before the overheads.
        part = Length(ftp->m_preLoginText) + Length(ftp->m_postLoginText) + 11;
    } else if (auto* mail = dynamic_cast<const DSetupNetServiceSMTPClient*>(service)) {
        part = 2 * Length(mail->m_mailServer) + Length(mail->m_myDomainName) + Length(mail->m_myEmailAddress) + 9;
        // Each recipient costs 1 byte beyond its text, so sixteen blank ones still add 16.
        for (int n = 1; n <= 16; ++n)
            part += Length(*mail->GetAddress(n)) + 1;
    } else if (auto* web = dynamic_cast<const DSetupNetServiceWWWServer*>(service)) {
        part = Length(web->m_userName) + 5;
    }
    return part + Overheads(GetTerminal());
}

// TCP/IP connections.

int TOSetupNetConnection::WriteObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateNetConnections);
    message.BeginMessage(kCodeNetConnection);
    for (const auto& child : static_cast<DSetupNetConnections&>(object).Children()) {
        // A child of another class is skipped and uses up no record number.
        auto* connection = dynamic_cast<DSetupNetConn*>(child.get());
        if (!connection)
            continue;
        bool fitted = true;
        for (const Slot& slot : ConnectionSlots(*connection))
            fitted = fitted && PutSlot(message, GetTerminal(), slot, connection) != 0;
        if (!SendAndBeginNext(message, fitted, kCodeNetConnection, "NC"))
            return 0;
    }
    return 1;
}

int TOSetupNetConnection::ReadObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateNetConnections);
    // Records count from 0 and connections from 1, so record 0 belongs to connection 1.
    const std::uint32_t number = message.GetReceivedFrame().sequenceNumber + 1;
    if (DSetupNetConn* connection = static_cast<DSetupNetConnections&>(object).FindConnection(number))
        for (const Slot& slot : ConnectionSlots(*connection))
            ReadSlot(message, slot, connection);
    return 1;
}

std::uint32_t TOSetupNetConnection::GetMemorySize(const DBase& object)
{
    const auto* connection = dynamic_cast<const DSetupNetConn*>(&object);
    if (!connection)
        return 0;
    // The yardstick for the sum: a new connection with this adapter's defaults. Fields that
    // SetDefaults leaves alone are compared with what the constructor gave them.
    DSetupNetConn fresh;
    SetDefaults(fresh);
    // A field that differs from a new connection's adds its fixed bytes, and its length where counted.
    struct Cost
    {
        const DDataField* field;
        const DDataField* freshField;
        std::uint32_t bytes;
        bool withLength;
    };
    // Applies one member pointer to both connections, so a row cannot compare two different
    // fields. The rows point into fresh, which must live until the sum is done.
    const auto cost = [&](auto member, std::uint32_t bytes, bool withLength = false) {
        return Cost{&(connection->*member), &(fresh.*member), bytes, withLength};
    };
    using C = DSetupNetConn;
    std::vector<Cost> costs{
        cost(&C::m_connectionName, 3, true),    cost(&C::m_terminalAddress, 5),
        cost(&C::m_subnetMask, 5),              cost(&C::m_dns1, 5),
        cost(&C::m_dns2, 5),                    cost(&C::m_gateway, 5),
        cost(&C::m_requestedLocalAddress, 5),   cost(&C::m_requestedRemoteAddress, 5),
        cost(&C::m_configuration, 2),           cost(&C::m_actAsServer, 2),
        cost(&C::m_useLogonScript, 2),          cost(&C::m_modemEnabled, 2),
        cost(&C::m_serialProtocol, 2),          cost(&C::m_requestRemoteAddress, 2),
        cost(&C::m_requestLocalAddress, 2),     cost(&C::m_security, 2),
        cost(&C::m_useVJCompression, 2),        cost(&C::m_connectAtBoot, 2),
        cost(&C::m_useRemoteAsGW, 2),           cost(&C::m_userName, 3, true),
        cost(&C::m_password, 3, true),          cost(&C::m_modemSetupString, 3, true),
        cost(&C::m_modemTelephoneNumber, 3, true), cost(&C::m_modemDisconnectIdle, 3),
    };
    const auto io = std::uint32_t(GetTerminal().GetIOReferenceSize());
    // A signal costs 1 byte plus the terminal's reference size, and is left out where the variant
    // does not use it.
    for (const Cost& signal : {cost(&C::m_connectSignal, 1 + io), cost(&C::m_connectedSignal, 1 + io)})
        if (IsFieldUsed(*signal.field))
            costs.push_back(signal);

    // Starts at 1 and the return adds 1 more, so an unchanged connection takes 2 bytes plus
    // overheads. A changed gateway adds 5 and a changed name "LAN" adds 3 + 3 = 6, which makes 13.
    std::uint32_t n = 1;
    for (const Cost& c : costs)
        if (c.field->GetText() != c.freshField->GetText())
            n += c.bytes + (c.withLength ? Length(*c.field) : 0);
    // The script is counted whenever it is not empty, without a comparison, and its breaks count
    // too: 11 joined characters add 14.
    if (const std::string script = JoinScript(*connection); !script.empty())
        n += 3 + std::uint32_t(script.size());
    return n + 1 + Overheads(GetTerminal());
}

// Accounts.

int TOSetupNetAccount::WriteObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateNetAccounts);
    message.BeginMessage(kCodeNetAccount);
    for (const auto& child : static_cast<DSetupNetAccounts&>(object).Children()) {
        auto* account = dynamic_cast<DSetupNetAccount*>(child.get());
        if (!account)
            continue;
        // Bit i stands for right i, so rights 0 and 1 alone give 3. A right the variant does not
        // offer leaves its bit at 0 whatever the account holds.
        std::uint32_t mask = 0;
        for (int i = 0; i < DSetupNetAccount::kRightCount; ++i)
            if (IsAccessRightUsed(i) && account->m_rights[std::size_t(i)].GetValue())
                mask |= 1u << i;
        const bool fitted = message.PutString(account->m_username.GetText()) &&
                            message.PutString(account->m_password.GetText()) && message.PutUShort(mask);
        if (!SendAndBeginNext(message, fitted, kCodeNetAccount, "NA"))
            return 0;
    }
    return 1;
}

int TOSetupNetAccount::ReadObject(TransferMessage& message, DBase& object)
{
    message.SetState(kStateNetAccounts);
    auto account = std::make_unique<DSetupNetAccount>();
    // The defaults go in before anything is read, so a record without a rights field still leaves
    // rights 0 and 1 granted.
    SetDefaults(*account);
    std::string text;
    if (message.GetString(text) && !message.WasFieldEmpty())
        account->m_username.SetTextNormalized(text);
    if (message.GetString(text) && !message.WasFieldEmpty())
        account->m_password.SetTextNormalized(text);
    std::uint32_t mask = 0;
    // Both grants and withdraws: with four rights offered, a mask of 5 sets rights 0 and 2 and
    // clears 1 and 3. Rights that are not offered keep their default.
    if (message.GetUInt(mask) && !message.WasFieldEmpty())
        for (int i = 0; i < DSetupNetAccount::kRightCount; ++i)
            if (IsAccessRightUsed(i))
                account->m_rights[std::size_t(i)].SetValue((mask >> i) & 1u);
    // Ownership passes to the container. Unlike the other two ReadObject methods, this one can
    // return 0, namely when AddTail reports failure.
    return static_cast<DSetupNetAccounts&>(object).AddTail(std::move(account)) ? 1 : 0;
}

std::uint32_t TOSetupNetAccount::GetMemorySize(const DBase& object)
{
    const auto* account = dynamic_cast<const DSetupNetAccount*>(&object);
    if (!account)
        return 0;
    // A name "admin" and a password "1234" give 7 + 5 + 4 = 16 before the overheads. The rights do
    // not change the size.
    return 7 + Length(account->m_username) + Length(account->m_password) + Overheads(GetTerminal());
}
