#pragma once

#include <string>
#include <string_view>

class DOstPort;
class DProject;

// A transfer file: what a download to the terminal would send, behind a few tagged header
// sections (the terminal, its baud rates, the program's settings key, the controller drivers), for
// a loader that plays it into a terminal later.

// One header section: STX, the tag, the content, ETX.
std::string TransferFileSection(std::string_view tag, std::string_view content);

enum class TransferFileResult {
    Written,
    NoMessage,       // the model makes no transfer message; nothing was written
    TransferFailed,  // the download stopped (the message's state said why); the old file is kept
};

// Writes project's transfer file to path with the baud rate of transferPort. The file is made
// beside path and renamed over it only when complete, so a failed or cancelled export leaves no
// partial file and an older file untouched. Throws FileError when the file cannot be made or
// written, and UserCancel when the current progress window was cancelled. failedState receives the
// download's end state on TransferFailed.
TransferFileResult WriteTransferFile(DProject& project, const DOstPort& transferPort, const std::string& path,
                                     int* failedState = nullptr);
