#pragma once

// The controller driver plug-in interface: the C functions a driver library exports.
//
// Every function but ld_Init, ld_SetAppFlags, ld_ShowHelp and hmi_GetFileVersion takes the driver
// handle that ld_Init returned as its first argument. Statuses are 16-bit, non-zero for success.
// Every text output is a buffer followed by its capacity in characters (terminator included); a
// driver never writes more than the capacity and always terminates what it writes. Texts are ANSI.
// Addresses passed to a driver never carry a station prefix ("2>"): the caller removes it.

#include <stdint.h>

#if defined(_WIN32)
#define LD_EXPORT __declspec(dllexport)
#else
#define LD_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t LdHandle;
typedef uint16_t LdStatus;

// Data types are 32-bit codes with exactly one bit set.
enum LdDataType {
    LD_TYPE_BIT = 0x0002,     // a bit device or one bit of a register
    LD_TYPE_INT16 = 0x0010,
    LD_TYPE_BCD16 = 0x0020,
    LD_TYPE_INT32 = 0x0040,
    LD_TYPE_FLOAT = 0x0080,
    LD_TYPE_UINT16 = 0x0100,
    LD_TYPE_UINT32 = 0x0200,
    LD_TYPE_BCD32 = 0x0400,
    LD_TYPE_STRING = 0x0800   // characters packed two to a register
};

// The first value of ld_GetDatatypeInfo: what kind of number a data type holds.
enum LdDataKind { LD_KIND_BIT = 1, LD_KIND_INTEGER = 2, LD_KIND_STRING = 3, LD_KIND_FLOAT = 4, LD_KIND_BCD = 5 };

// Functions asked with ld_IsFunctionSupported.
enum LdFunction { LD_FUNC_TRANSPARENT = 2, LD_FUNC_CLOCK = 4 };

// Interface codes of ld_GetDefaultSerialCommPar.
enum LdInterface { LD_IF_NONE = 0, LD_IF_RS232 = 1, LD_IF_RS422 = 2, LD_IF_ETHERNET = 11 };

// The resource word of ld_IsResourceUsed: a port id (0 none, 1 RS-232, 2 RS-422). ld_CanRunWithResources
// gets the count and the array of the terminal's 16-bit port resource codes (1 RS-232, 2 RS-422, 3 to
// 11 the expansion ports).

// Initialisation and identity.
typedef LdHandle (*ld_Init_t)(uint16_t interfaceVersion, uint16_t* word1, uint16_t* word2);
typedef void (*ld_Exit_t)(LdHandle handle);
typedef void (*ld_SetAppFlags_t)(uint32_t flags);
typedef uint32_t (*ld_GetAppFlags_t)(LdHandle handle);
typedef LdStatus (*ld_GetLastError_t)(LdHandle handle);
typedef LdStatus (*ld_GetLastErrorText_t)(LdHandle handle, char* text, int capacity);
typedef LdStatus (*ld_GetVendor_t)(LdHandle handle, char* text, int capacity);
typedef LdStatus (*ld_GetBrandName_t)(LdHandle handle, char* text, int capacity);
typedef LdStatus (*ld_GetInterfaceVersions_t)(LdHandle handle, uint16_t* v1, uint16_t* v2, uint16_t* v3,
                                              uint16_t* v4);
// version: bits 16-23 major, 8-15 minor, 0-7 revision; code: the driver's number towards the terminal.
typedef LdStatus (*ld_GetDriverInfo_t)(LdHandle handle, char* text, int capacity, uint32_t* version,
                                       uint32_t* code);
typedef LdStatus (*ld_ShowHelp_t)(uint16_t command, uint16_t context);
typedef LdStatus (*ld_SetLanguage_t)(LdHandle handle, uint16_t language);
typedef uint16_t (*ld_GetLanguage_t)(LdHandle handle);

// Protocols and PLC models.
typedef uint16_t (*ld_GetNoOfProtocols_t)(LdHandle handle);
typedef LdStatus (*ld_GetProtocol_t)(LdHandle handle, uint16_t protocol, char* display, int displayCapacity,
                                     char* name, int nameCapacity);
typedef LdStatus (*ld_FindProtocol_t)(LdHandle handle, const char* name, uint16_t* protocol);
typedef LdStatus (*ld_FindProtocolUI_t)(LdHandle handle, const char* display, uint16_t* protocol);
typedef uint16_t (*ld_GetNoOfPLCModels_t)(LdHandle handle, uint16_t protocol);
typedef LdStatus (*ld_GetPLCModel_t)(LdHandle handle, uint16_t protocol, uint16_t model, char* display,
                                     int displayCapacity, char* name, int nameCapacity);
typedef LdStatus (*ld_FindPLCModel_t)(LdHandle handle, uint16_t protocol, const char* name, uint16_t* model);
typedef LdStatus (*ld_FindPLCModelUI_t)(LdHandle handle, uint16_t protocol, const char* display,
                                        uint16_t* model);
typedef LdStatus (*ld_SelectPLCModel_t)(LdHandle handle, const char* protocol, const char* model);
typedef LdStatus (*ld_GetSelectedPLCModel_t)(LdHandle handle, char* protocol, int protocolCapacity,
                                             char* model, int modelCapacity);
typedef LdStatus (*ld_IsFunctionSupported_t)(LdHandle handle, uint16_t function);
typedef LdStatus (*ld_IsFunctionValidOnPort_t)(LdHandle handle, uint16_t function, uint16_t port);
typedef LdStatus (*ld_CanRunWithResources_t)(LdHandle handle, uint16_t count, const void* codes);
typedef LdStatus (*ld_IsResourceUsed_t)(LdHandle handle, uint16_t resource);
typedef void (*ld_BWC_TerminalSupportsPreset_t)(LdHandle handle, uint16_t preset);
// 1 supported, 0 not.
typedef int16_t (*ld_GetDriverSupportsTerminal_t)(LdHandle handle, const char* terminal);

// The driver's program for the terminal.
typedef uint32_t (*ld_GetDriverBinarySize_t)(LdHandle handle);
typedef LdStatus (*ld_GetDriverBinary_t)(LdHandle handle, uint8_t* buffer, uint32_t offset, uint32_t size);
typedef uint32_t (*ld_GetDriverBinarySizeForTerminal_t)(LdHandle handle, const char* terminal);
typedef LdStatus (*ld_GetDriverBinaryForTerminal_t)(LdHandle handle, const char* terminal, uint8_t* buffer,
                                                    uint32_t offset, uint32_t size);

// I/O addresses.
typedef LdStatus (*ld_ValidateIO_t)(LdHandle handle, const char* address);
typedef LdStatus (*ld_IOToConvNotation_t)(LdHandle handle, const char* address, char* text, int capacity);
typedef LdStatus (*ld_IOFromConvNotation_t)(LdHandle handle, const char* conventional, char* text,
                                            int capacity);
// distance: from address2 up to address1; 0xFFFFFFFF when address1 is not at or after address2.
typedef LdStatus (*ld_SubtractIO_t)(LdHandle handle, const char* address1, const char* address2,
                                    uint32_t* distance);
typedef LdStatus (*ld_AddIO_t)(LdHandle handle, const char* address, int32_t offset, char* text, int capacity);
typedef LdStatus (*ld_CmpIO_t)(LdHandle handle, const char* address1, const char* address2, int16_t* result);
typedef LdStatus (*ld_IsDatatypeSupported_t)(LdHandle handle, const char* address, uint32_t dataType);
typedef LdStatus (*ld_GetDatatypeString_t)(LdHandle handle, uint32_t dataType, char* name, int nameCapacity,
                                           char* display, int displayCapacity, uint16_t* order);
typedef LdStatus (*ld_GetDefaultDatatype_t)(LdHandle handle, const char* address, uint32_t* dataType);
// kind, size in bits, raw minimum, raw maximum, low, high, gain, offset, positions, decimals.
typedef LdStatus (*ld_GetDatatypeInfo_t)(LdHandle handle, uint32_t dataType, uint16_t* kind, uint32_t* bits,
                                         double* rawMin, double* rawMax, double* low, double* high,
                                         double* gain, double* offset, uint16_t* positions,
                                         uint16_t* decimals);
typedef LdStatus (*ld_IsDigital_t)(LdHandle handle, const char* address);
typedef LdStatus (*ld_IsAnalog_t)(LdHandle handle, const char* address);
typedef uint16_t (*ld_AddressBase_t)(LdHandle handle, const char* address);
typedef uint16_t (*ld_MaxLenAddress_t)(LdHandle handle);
// Splits an address into its base text, its data type and its index register (0 = none).
typedef LdStatus (*ld_SplitIO_t)(LdHandle handle, const char* address, char* base, int capacity,
                                 uint32_t* dataType, uint16_t* index);
typedef LdStatus (*ld_BuildIO_t)(LdHandle handle, const char* base, uint32_t dataType, uint16_t index,
                                 char* text, int capacity);
typedef LdStatus (*ld_IOEntry_t)(LdHandle handle, const char* address, char* text, int capacity);
typedef LdStatus (*ld_GetDefaultClockIO_t)(LdHandle handle, char* text, int capacity);

// Symbolic I/O names held by the driver.
typedef LdStatus (*ld_ION_IsIONamingEnabled_t)(LdHandle handle);
typedef LdStatus (*ld_ION_Lookup_t)(LdHandle handle, const char* key, char* text, int capacity);
typedef LdStatus (*ld_ION_NameGetDatatype_t)(LdHandle handle, const char* name, uint32_t* dataType);
typedef LdStatus (*ld_ION_FindFrom_t)(LdHandle handle, const char* key, char* address, int addressCapacity,
                                      char* name, int nameCapacity);
typedef LdStatus (*ld_ION_Walk_t)(LdHandle handle, char* address, int addressCapacity, char* name,
                                  int nameCapacity);
typedef LdStatus (*ld_Supports_t)(LdHandle handle);

// Whole-project address check.
typedef LdStatus (*ld_NeedsCompoundValidate_t)(LdHandle handle);
typedef void (*ld_CompoundClear_t)(LdHandle handle);
typedef void (*ld_CompoundAddIO_t)(LdHandle handle, const char* address, void* entry, void* object);
typedef LdStatus (*ld_CompoundValidate_t)(LdHandle handle);
typedef uint16_t (*ld_GetNCompoundValidateErrors_t)(LdHandle handle);
typedef LdStatus (*ld_GetCompoundValidationError_t)(LdHandle handle, uint16_t error, uint16_t* code,
                                                    char* message, int messageCapacity, char* address,
                                                    int addressCapacity, void** entry, void** object);

// Configuration.
typedef LdStatus (*ld_Configure_t)(LdHandle handle, uint16_t portCount, const uint16_t* portIds,
                                   const char* const* portNames);
typedef void (*ld_SetDefaultConfiguration_t)(LdHandle handle);
typedef uint16_t (*ld_GetNoOfConfigurationStrings_t)(LdHandle handle);
typedef LdStatus (*ld_GetConfigurationString_t)(LdHandle handle, uint16_t index, char* name, int nameCapacity,
                                                char* value, int valueCapacity);
typedef void (*ld_StartConfigurationStrings_t)(LdHandle handle);
typedef void (*ld_SetConfigurationString_t)(LdHandle handle, const char* name, const char* value);
typedef void (*ld_EndConfigurationStrings_t)(LdHandle handle);
typedef int16_t (*ld_GetConfigurationTransactionStringLen_t)(LdHandle handle);
typedef LdStatus (*ld_GetConfigurationTransactionString_t)(LdHandle handle, char* text, int capacity);
typedef LdStatus (*ld_SetConfigurationTransactionString_t)(LdHandle handle, const char* text);

// Serial defaults and values exchanged with the project.
typedef LdStatus (*ld_GetDefaultSerialCommPar_t)(LdHandle handle, uint16_t* interfaceCode, uint32_t* baudrate,
                                                 uint16_t* dataBits, uint16_t* stopBits, char* parity);
typedef LdStatus (*ld_BWC_GetPLCPortParameters_t)(LdHandle handle, uint32_t* station, uint32_t* thisNode);
typedef LdStatus (*ld_BWC_SetPLCPortParameters_t)(LdHandle handle, uint32_t station, uint32_t thisNode);
typedef LdStatus (*ld_BWC_GetOrlanIONaming_t)(LdHandle handle, char* text, int capacity);
typedef LdStatus (*ld_BWC_SetOrlanIONaming_t)(LdHandle handle, const char* text);

// The file version of the library: first = major << 16 | minor, second = build << 16 | revision.
// It needs no initialisation; the scan compares it between libraries of the same name.
typedef void (*hmi_GetFileVersion_t)(uint32_t* first, uint32_t* second);

#ifdef __cplusplus
}
#endif
