#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// The bytes, record codes, results and states of the terminal transfer protocol.

// Control bytes of a frame. The group end depends on the message variant (TransferMessage::GetGroupEnd).
inline constexpr std::uint8_t kStx = 0x02;
inline constexpr std::uint8_t kEtx = 0x03;
inline constexpr std::uint8_t kEot = 0x04;
inline constexpr std::uint8_t kEnq = 0x05;
inline constexpr std::uint8_t kAck = 0x06;
inline constexpr std::uint8_t kBel = 0x07;
inline constexpr std::uint8_t kFieldEnd = 0x0A;
inline constexpr std::uint8_t kNak = 0x15;

// The code of a frame: 0 empty, 1 to 3 replies, 4 to 50 records (letters in TransferCodes.cpp).
enum RecordCode : std::int32_t {
    kCodeEmpty = 0,
    kCodeAck = 1,
    kCodeNak = 2,
    kCodeEot = 3,
    kCodeVersionQuery = 4,      // "VQ"; a received "VS" reads as this code too
    kCodeVersion = 5,           // "VS"
    kCodeEraseProject = 6,      // "PM"
    kCodeEraseProjectAlt = 7,   // "MP"
    kCodeLM = 8,
    kCodeML = 9,
    kCodePR = 10,
    kCodeSetup = 11,            // "SU"
    kCodeSetupLater = 12,       // "SN"
    kCodeCM = 13,
    kCodeBlock = 14,            // "TX"
    kCodeAlarm = 15,            // "AO"
    kCodeTimeChannel = 16,      // "TO"
    kCodeFunctionKey = 17,      // "FK"
    kCodeExtendedKey = 18,      // "EK"
    kCodeLed = 19,              // "LD"
    kCodeModem = 20,            // "MO"
    kCodeDataBuffer = 21,       // "DL"
    kCodeSymbol = 22,           // "SY"
    kCodeET = 23,
    kCodeER = 24,
    kCodeTransferMode = 25,     // "TF", sent after a line break
    kCodeRunMode = 26,          // "RU", sent after a line break
    kCodeAlarmGroup = 27,       // "AG"
    kCodePassword = 28,         // "PW"
    kCodeTransferSpeed = 29,    // "QS", sent after a line break
    kCodeAD = 30,
    kCodeSD = 31,
    kCodeTextLibrary = 32,      // "TL"
    kCodeDriverLoad = 33,       // "DL", the letters of code 21
    kCodeDriverQuery = 34,      // "DD"
    kCodeDriverReply = 35,      // "DR"
    kCodeDZ = 36,
    kCodeDE = 37,
    kCodeDriverRecord = 38,     // "DS"
    kCodeDriverConfig = 39,     // "DC"
    kCodeExpansionPort = 40,    // "EX"
    kCodeClock = 41,            // "SC"
    kCodeMacro = 42,            // "MC"
    kCodeRecipeSignals = 43,    // "RS"
    kCodeDataExchange = 44,     // "DX"
    kCodeNetConnection = 45,    // "NC"
    kCodeNetService = 46,       // "NS"
    kCodeNetAccount = 47,       // "NA"
    kCodeUnicodeTable = 48,     // "UC"
    kCodeKeyboard = 49,         // "KE"
    kCodeLogger = 50,           // "LG"
};

// The text of a code: one control byte for 1 to 3, two letters for 4 to 50, else "??".
std::string GetMessageCodeText(std::int32_t code);
// The code of two received letters; 0 for letters the terminal never sends this system.
std::int32_t ParseMessageCode(std::string_view letters);

// The outcome of one exchange with the terminal.
enum TransferResult : std::int32_t {
    kResultOk = 0,           // a sound reply; the caller tests its code
    kResultNoReply = 1,      // nothing within the time-out, or an empty reply
    kResultNak = 2,
    kResultBadFrame = 3,     // ETX or checksum wrong, a foreign first byte or a bad length
    kResultWriteRefused = 4,
    kResultOther = 5,        // an unknown record code, a read error or Stop
};

// The transfer state the dialog shows; 36 to 39 end a transfer.
enum TransferState : std::int32_t {
    kStateIdle = 0,
    kStateSettingSpeed = 1,
    kStateSwitchingToRun = 2,
    kStateSwitchingToTransfer = 3,
    kStateInitSend = 4,
    kStateProjectInformation = 5,
    kStateSetup = 6,
    kStateBlock = 7,
    kStateAlarms = 8,
    kStateTimeChannels = 9,
    kStateFunctionKeys = 10,
    kStateExtendedFunctionKeys = 11,
    kStateLeds = 12,
    kStateModem = 13,
    kStateDataBuffer = 14,
    kStateSymbols = 15,
    kStateAlarmGroup = 16,
    kStatePasswords = 17,
    kStateMessageLibrary = 18,
    kStateCheckingDriverVersion = 19,
    kStateDriverLoad = 20,
    kStateDriverConfiguration = 21,
    kStateExpansionPorts = 22,
    kStateSettingClock = 23,
    kStateNetConnections = 24,
    kStateNetServices = 25,
    kStateNetAccounts = 26,
    kStateMacro = 27,
    kStateRecipeSignals = 28,
    kStateDataExchange = 29,
    kStateUnicodeCharacters = 30,
    kStateKeyboardNetwork = 31,
    kStateDataLogging = 32,
    kStateTransmissionReady = 33,
    kStateSortingBlock = 34,
    kStateVerifying = 35,
    kStateReady = 36,
    kStateAborted = 37,
    kStateError = 38,
    kStateTimeOut = 39,
    kStateFailedToOpenPort = 40,
    kStateMemoryAllocFailed = 41,
    kStateConnecting = 42,
    kStateLoggingIn = 43,
    kStateWaitingForTerminal = 44,
};

// The text the transfer dialog shows for a state; "???" for numbers without one.
std::string GetTransferStateText(std::uint32_t state);

// String-table id of the info text set when a group of fields is larger than a whole frame.
inline constexpr unsigned kStringGroupTooLarge = 13041;
