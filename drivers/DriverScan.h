#pragma once

#include "drivers/DriverQuestions.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class DriverDll;

// Finding the installed driver plug-ins. They are registered in the machine-wide "Shared Files"
// settings under "HMI Drivers": "Dir" names the driver folder (every "*.so" in it is a candidate)
// and every other value names one further library by its full path. Paths are the file system's
// bytes; messages name them whole.

// The family label ("J-series", "J50 v1.0") of the terminal model with this id, or, for an id that
// names no model, of the current project's terminal; nothing when there is neither. The project
// level installs it (null: none); without one no scan filters by family.
using FamilyLabelResolver = std::function<std::optional<std::string>(int terminalModelId)>;
void SetFamilyLabelResolver(FamilyLabelResolver resolver);

// Rebuilds the process-wide driver path list and copies it into list; answers its size. Only the
// first scan of the process reports missing and broken libraries to the user. The folder and the
// registered values are read on every scan; what a library answers comes from the driver probe,
// which asks it in a process of its own under the present application flags (DriverProbe.h). A
// library is loaded here only to ask it of a family the probe did not ask about.
int ScanDriverDlls(std::vector<std::string>& list, int terminalModelId);
// Empties the driver path list, forgets what earlier scans learnt from loading each library and
// marks the process as scanned before (no first-scan messages).
void InvalidateDriverList();
// Whether a file of that name is a driver library by its extension (".so", in any case).
bool IsDriverLibraryName(std::string_view fileName);

// Back to the scan state of a fresh process: no scan yet, every application flag set, no driver
// probe verdict but those of the cache file. The family label resolver stays as installed. Test
// fixtures use it.
void ResetDriverScanState();

// The registered driver folder; empty when none is registered.
std::string GetDriverFolder();

// The internal controller's driver "Intern.so", looked for beside the program, then in the driver
// folder; null when it cannot be loaded.
std::unique_ptr<DriverDll> OpenInternalDriver();
// Scans, then opens the first driver found; null when there is none or it does not load.
std::unique_ptr<DriverDll> OpenFirstDriver(int terminalModelId);
// The first driver whose code, with its first protocol and model of some protocol selected,
// equals code; it stays selected so. Null when none matches.
std::unique_ptr<DriverDll> FindDriverByCode(std::uint32_t code);
