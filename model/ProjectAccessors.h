#pragma once

// The global accessors of the current project's parts: every part of the program reaches the
// current project's setup pages, containers and controller objects through them. They ask the
// current project's contents (GetProjectContents); each answers null without a current project (or,
// for the setup pages, without its setup).

class DAlarmContainer;
class DAlarmGroupContainer;
class DBlockContainer;
class DDriverConfig;
class DKeyContainer;
class DLEDContainer;
class DMacrosContainer;
class DPassword;
class DSetup;
class DSetupAlarm;
class DSetupClock;
class DSetupCountry;
class DSetupDataBuffert;
class DSetupDisk;
class DSetupExpansionPorts;
class DSetupIndex;
class DSetupNetAccounts;
class DSetupNetConnections;
class DSetupNetServices;
class DSetupOnline;
class DSetupPrinter;
class DSetupRecipeSignals;
class DSetupSystemSignals;
class DSetupUI;
class DSymbolContainer;
class DTextLibrary;
class DTextStripContainer;
class DTimeChContainer;

DSetup* GetProjectSetup();
DSetupSystemSignals* GetSetupSystemSignals();
DSetupIndex* GetSetupIndex();
DSetupClock* GetSetupClock();
DSetupCountry* GetSetupCountry();
DSetupOnline* GetSetupOnline();
DSetupAlarm* GetSetupAlarm();
DSetupUI* GetSetupUI();
DSetupNetServices* GetSetupNetServices();
DSetupNetConnections* GetSetupNetConnections();
DSetupNetAccounts* GetSetupNetAccounts();
DSetupExpansionPorts* GetSetupExpansionPorts();
DSetupPrinter* GetSetupPrinter();
DSetupDataBuffert* GetSetupDataBuffert();
DSetupDisk* GetSetupDisk();

// The driver configuration of controller slot 1, 2 or 8; null for any other slot.
DDriverConfig* GetDriverConfig(unsigned slot);
DBlockContainer* GetBlockContainer();
DAlarmContainer* GetAlarmContainer();
DAlarmGroupContainer* GetAlarmGroupContainer();
DPassword* GetPasswordObject();
DTimeChContainer* GetTimeChContainer();
DKeyContainer* GetKeyContainer();
DLEDContainer* GetLEDContainer();
DSymbolContainer* GetSymbolContainer();
DTextStripContainer* GetTextStripContainer();
DMacrosContainer* GetMacrosContainer();
DTextLibrary* GetTextLibrary();
DSetupRecipeSignals* GetSetupRecipeSignals();

// Whether any language table of the current project holds 16-bit texts; false without a project.
bool ProjectHasUnicodeTexts();
