#pragma once

#include <memory>
#include <string>

class QDialog;

// Registers the launchers of the terminal settings dialogs: online, terminal options, alarm
// settings, printer, data buffer, passwords, no-protocol mode, modem and transparent mode. The
// program calls it once at start-up, after RegisterSetupDialogs.
void RegisterSettingsDialogs();

// The settings dialogs the document's commands open directly; each is made for the current
// project (null without one).
enum class SettingsDialog { DateTimeFormat, Country, SystemSignals, IndexRegisters, Disk };
std::unique_ptr<QDialog> CreateSettingsDialog(SettingsDialog kind);
// The document header dialog for the open document's file.
std::unique_ptr<QDialog> CreateDocumentHeaderDialog(const std::string& documentPath);
// Runs the kind's dialog modally: 1 when it ended with OK, else 0.
int RunSettingsDialog(SettingsDialog kind);
