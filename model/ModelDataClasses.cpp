/*
 * Ties the serialisable classes of the model to their type numbers in one constant table and hands
 * that table to the core. Setup and network objects, the elements of text and graphic blocks, the
 * functions of dynamics and the containers with their items all stand in it. ModelDataClasses
 * gives the rows out as a span; RegisterModelDataClasses installs a span of rows and then connects
 * DProp with the diagram class. Registration has to run before any code that relies on the
 * installed rows or on that hook.
 */
#include "model/ModelDataClasses.h"

#include "core/ObjectTypeIds.h"
#include "core/RuntimeClass.h"
#include "model/DAlarm.h"
#include "model/DAlarmContainer.h"
#include "model/DAlarmGroup.h"
#include "model/DAlarmGroupContainer.h"
#include "model/DAlarmImportProject.h"
#include "model/DBlock.h"
#include "model/DBlockContainer.h"
#include "model/DBlockDiagramSettings.h"
#include "model/DCommPort.h"
#include "model/DDDXContainer.h"
#include "model/DDocHeader.h"
#include "model/DDriverConfig.h"
#include "model/DDriverDataExchange.h"
#include "model/DEvent.h"
#include "model/DFunc.h"
#include "model/DGrArc.h"
#include "model/DGrChoiceTexts.h"
#include "model/DGrDiagram.h"
#include "model/DGrDigFill.h"
#include "model/DGrEllipse.h"
#include "model/DGrGroup.h"
#include "model/DGrKeyBox.h"
#include "model/DGrLine.h"
#include "model/DGrRectangle.h"
#include "model/DGrStaticText.h"
#include "model/DGrSymbolKinds.h"
#include "model/DGrTerminalKinds.h"
#include "model/DGrTextKinds.h"
#include "model/DGrTouchKey.h"
#include "model/DGrTrend.h"
#include "model/DGrValueKinds.h"
#include "model/DGraphicBlock.h"
#include "model/DIONaming.h"
#include "model/DIONamingContainer.h"
#include "model/DJkey.h"
#include "model/DKey.h"
#include "model/DKeyContainer.h"
#include "model/DKeyField.h"
#include "model/DLED.h"
#include "model/DLEDContainer.h"
#include "model/DLogger.h"
#include "model/DLoggerContainer.h"
#include "model/DMacroEventContainer.h"
#include "model/DMacroKey.h"
#include "model/DMacrosContainer.h"
#include "model/DOstPort.h"
#include "model/DPassword.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/DSetupAlarm.h"
#include "model/DSetupClock.h"
#include "model/DSetupCountry.h"
#include "model/DSetupExpansionPorts.h"
#include "model/DSetupIndex.h"
#include "model/DSetupModem.h"
#include "model/DSetupMultiLanguage.h"
#include "model/DSetupNetServices.h"
#include "model/DSetupOnline.h"
#include "model/DSetupSystemSignals.h"
#include "model/DSetupUI.h"
#include "model/DSymbol.h"
#include "model/DSymbolContainer.h"
#include "model/DSystemBlock.h"
#include "model/DTextBlock.h"
#include "model/DTextLibrary.h"
#include "model/DTextLibraryTable.h"
#include "model/DTextLibraryText.h"
#include "model/DTextStrip.h"
#include "model/DTextStripContainer.h"
#include "model/DTimeChContainer.h"
#include "model/DTimeChannel.h"
#include "model/DTxDynamicKinds.h"
#include "model/DTxStaticText.h"

namespace {

// Every serialisable data class of the model. A class joins by one row here (not by a static
// registrar, which a static library would drop): its runtime class, the type id it is made for
// and, where the type is made with a constructor argument, its own creation function.
constexpr DataClass kDataClasses[] = {
    // The terminal setup, its setup objects and the project's settings objects.
    {&DSetup::kRuntimeClass, kTypeSetup},
    {&DSetupSystemSignals::kRuntimeClass, kTypeSetupSystemSignals},
    {&DSetupTranspCfg::kRuntimeClass, kTypeSetupTransparentCfg},
    {&DSetupIndex::kRuntimeClass, kTypeSetupIndex},
    {&DSetupCountry::kRuntimeClass, kTypeSetupCountry},
    {&DSetupClock::kRuntimeClass, kTypeSetupClock},
    {&DSetupOnline::kRuntimeClass, kTypeSetupOnline},
    {&DPLCPort::kRuntimeClass, kTypePLCPort},
    {&DPTNPort::kRuntimeClass, kTypePTNPort},
    {&DNetPort::kRuntimeClass, kTypeNetPort},
    {&DSetupAlarm::kRuntimeClass, kTypeSetupAlarm},
    {&DSetupUI::kRuntimeClass, kTypeSetupUI},
    {&DSetupPrinter::kRuntimeClass, kTypeSetupPrinter},
    {&DSetupDataBuffert::kRuntimeClass, kTypeSetupDataBuffert},
    {&DSetupDisk::kRuntimeClass, kTypeSetupDisk},
    {&DSetupExpansionPorts::kRuntimeClass, kTypeSetupExpansionPorts},
    {&DSetupCardPBDP::kRuntimeClass, kTypeSetupCardPBDP},
    {&DSetupCardVR128J::kRuntimeClass, kTypeSetupCardVRC128J},
    {&DSetupCardVR64J::kRuntimeClass, kTypeSetupCardVRC64J},
    {&DSetupCardMemory::kRuntimeClass, kTypeSetupCardMemory},
    {&DSetupModem::kRuntimeClass, kTypeSetupModem},
    {&DPortSel::kRuntimeClass, kTypePortSel},
    {&DPortConfig::kRuntimeClass, kTypeRS232},
    {nullptr, kTypeRS422, &DPortConfig::CreateRS422},
    {&DSetupNoProt::kRuntimeClass, kTypeSetupNoProt},
    {&DSetupNetServices::kRuntimeClass, kTypeNetServices},
    {&DSetupNetService::kRuntimeClass, kTypeNetServiceAPLTR},
    {nullptr, kTypeNetServiceDHCPSvr, [] { return DSetupNetService::Create(kTypeNetServiceDHCPSvr); }},
    {&DSetupNetServiceQLNPServer::kRuntimeClass, kTypeNetServiceQLNPSvr},
    {&DSetupNetServiceQLNPClient::kRuntimeClass, kTypeNetServiceQLNPClnt},
    {&DSetupNetServiceTermCtrl::kRuntimeClass, kTypeNetServiceTerminalCtl},
    {&DSetupNetServiceTranspMode::kRuntimeClass, kTypeNetServiceTransparentMode},
    {&DSetupNetServiceFTPServer::kRuntimeClass, kTypeNetServiceFTPSvr},
    {nullptr, kTypeNetServiceSMTPSvr, [] { return DSetupNetService::Create(kTypeNetServiceSMTPSvr); }},
    {&DSetupNetServiceSMTPClient::kRuntimeClass, kTypeNetServiceSMTPClnt},
    {nullptr, kTypeNetServicePOP3Clnt, [] { return DSetupNetService::Create(kTypeNetServicePOP3Clnt); }},
    {&DSetupNetServiceWWWServer::kRuntimeClass, kTypeNetServiceWWWSvr},
    {&DSetupNetConnections::kRuntimeClass, kTypeNetConnections},
    {&DSetupNetConn::kRuntimeClass, kTypeNetConn},
    {&DSetupNetAccounts::kRuntimeClass, kTypeNetAccounts},
    {&DSetupNetAccount::kRuntimeClass, kTypeNetAccount},
    {&DSetupMultiLanguage::kRuntimeClass, kTypeSetupMultiLanguage},
    {&DJkeyContainer::kRuntimeClass, kTypeJkeyContainer},
    {&DJkey::kRuntimeClass, kTypeJkey},
    {&DSetupRecipeSignals::kRuntimeClass, kTypeSetupRecipeSignals},
    {&DDocHeader::kRuntimeClass, kTypeDocHeader},
    {&DOstPrinterSetup::kRuntimeClass, kTypeOstPrinterSetup},
    {&DBlockDiagramSettings::kRuntimeClass, kTypeBlockDiagramSettings},
    {&DOstPort::kRuntimeClass, kTypeNone},
    {&DBlock::kRuntimeClass, kTypeNone},
    {&DGraphicBlock::kRuntimeClass, kTypeGraphicBlock},
    {&DSystemBlock::kRuntimeClass, kTypeSystemBlock},
    {&DTextBlock::kRuntimeClass, kTypeTextBlock},
    {&DTxStaticChar::kRuntimeClass, kTypeTxStaticChar},
    {&DTxStaticString::kRuntimeClass, kTypeTxStaticString},
    {&DTxEndOfBlock::kRuntimeClass, kTypeTxEndOfBlock},
    {&DTxAnaNumeric::kRuntimeClass, kTypeTxAnaNumeric},
    {&DTxAnaBar::kRuntimeClass, kTypeTxAnaBar},
    {&DTxDigText::kRuntimeClass, kTypeTxDigText},
    {&DTxJump::kRuntimeClass, kTypeTxJump},
    {&DTxDateTime::kRuntimeClass, kTypeTxDateTime},
    {&DTxText::kRuntimeClass, kTypeTxText},
    {&DTxLibText::kRuntimeClass, kTypeTxLibText},
    {&DTxMultipleChoice::kRuntimeClass, kTypeTxMultipleChoice},
    {&DGrGroup::kRuntimeClass, kTypeGrGroup},
    {&DGrGroupObject::kRuntimeClass, kTypeGrGroupObject},
    {&DGrLine::kRuntimeClass, kTypeGrLine},
    {&DGrArc::kRuntimeClass, kTypeGrArc},
    {&DGrEllipse::kRuntimeClass, kTypeGrEllipse},
    {&DGrRectangle::kRuntimeClass, kTypeGrRectangle},
    {&DGrStaticText::kRuntimeClass, kTypeGrStaticText},
    {&DGrTrend::kRuntimeClass, kTypeGrTrend},
    {&DGrAnaBar::kRuntimeClass, kTypeGrAnaBar},
    {&DGrAnaFill::kRuntimeClass, kTypeGrAnaFill},
    {&DGrAnaSlide::kRuntimeClass, kTypeGrAnaSlide},
    {&DGrAnaSMeter::kRuntimeClass, kTypeGrAnaSMeter},
    {&DGrAnaVU::kRuntimeClass, kTypeGrAnaVU},
    {&DGrAnaNumeric::kRuntimeClass, kTypeGrAnaNumeric},
    {&DGrAscii::kRuntimeClass, kTypeGrAscii},
    {&DGrAlarmBanner::kRuntimeClass, kTypeGrAlarmBanner},
    {&DGrSysMonitor::kRuntimeClass, kTypeGrSysMonitor},
    {&DGrTCPIPCmdPrompt::kRuntimeClass, kTypeGrTCPIPCmdPrompt},
    {&DGrClockAnalog::kRuntimeClass, kTypeGrClockAnalog},
    {&DGrClockDigital::kRuntimeClass, kTypeGrClockDigital},
    {&DGrNumericTable::kRuntimeClass, kTypeGrNumericTable},
    {&DGrDiagram::kRuntimeClass, kTypeGrDiagram},
    {&DGrKeyBox::kRuntimeClass, kTypeGrKeyBox},
    {&DGrTouchKey::kRuntimeClass, kTypeGrTouchKey},
    {&DGrDigFill::kRuntimeClass, kTypeGrDigFill},
    {&DGrDigSymbol::kRuntimeClass, kTypeGrDigSymbol},
    {&DGrDigText::kRuntimeClass, kTypeGrDigText},
    {&DGrMultiSymbol::kRuntimeClass, kTypeGrMultiSymbol},
    {&DGrJump::kRuntimeClass, kTypeGrJump},
    {&DGrMultipleChoice::kRuntimeClass, kTypeGrMultipleChoice},
    {&DGrLibText::kRuntimeClass, kTypeGrLibText},
    {&DGrOPC::kRuntimeClass, kTypeGrOPC},
    {&DGrStaticSymbol::kRuntimeClass, kTypeGrStaticSymbol},
    // The functions of an object's dynamics.
    {&DDigProp::kRuntimeClass, kTypeDigitalProperty},
    {&DAnaProp::kRuntimeClass, kTypeAnalogProperty},
    {&DSizeFunc::kRuntimeClass, kTypeSizeFunc},
    {&DMoveFunc::kRuntimeClass, kTypeMoveFunc},
    {&DEvent::kRuntimeClass, kTypeEvent},
    {&DKeyField::kRuntimeClass, kTypeKeyField},
    {&DBlockContainer::kRuntimeClass, kTypeBlockContainer},
    {&DPassword::kRuntimeClass, kTypePassword},
    {&DAlarm::kRuntimeClass, kTypeAlarm},
    {&DAlarmContainer::kRuntimeClass, kTypeAlarmContainer},
    {&DAlarmGroup::kRuntimeClass, kTypeAlarmGroup},
    {&DAlarmGroupContainer::kRuntimeClass, kTypeAlarmGroupContainer},
    {&DAlarmImportProject::kRuntimeClass, kTypeAlarmImportProject},
    {&DAlarmImportProjectContainer::kRuntimeClass, kTypeAlarmImportProjectContainer},
    {&DKey::kRuntimeClass, kTypeKey},
    {&DKeyContainer::kRuntimeClass, kTypeKeyContainer},
    {&DLED::kRuntimeClass, kTypeLED},
    {&DLEDContainer::kRuntimeClass, kTypeLEDContainer},
    {&DMacroKey::kRuntimeClass, kTypeMacroKey},
    {&DMacroEventContainer::kRuntimeClass, kTypeMacroEventContainer},
    {&DMacrosContainer::kRuntimeClass, kTypeMacrosContainer},
    {&DTimeChannel::kRuntimeClass, kTypeTimeChannel},
    {&DTimeChContainer::kRuntimeClass, kTypeTimeChContainer},
    {&DDriverDataExchange::kRuntimeClass, kTypeDriverDataExchange},
    {&DDDXContainer::kRuntimeClass, kTypeDriverDataExchangeContainer},
    {&DLogger::kRuntimeClass, kTypeLogger},
    {&DLoggerContainer::kRuntimeClass, kTypeLoggerContainer},
    {&DSymbol::kRuntimeClass, kTypeSymbol},
    {&DSymbolContainer::kRuntimeClass, kTypeSymbolContainer},
    {&DTextStrip::kRuntimeClass, kTypeTextStrip},
    {&DTextStripContainer::kRuntimeClass, kTypeTextStripContainer},
    {&DTextLibrary::kRuntimeClass, kTypeTextLibrary},
    {&DTextLibraryTable::kRuntimeClass, kTypeTextLibraryTable},
    {&DTextLibraryText::kRuntimeClass, kTypeTextLibraryText},
    {&DTextLibraryTextLang::kRuntimeClass, kTypeTextLanguageLibraryText},
    {&DIONaming::kRuntimeClass, kTypeIONaming},
    {&DIONamingContainer::kRuntimeClass, kTypeIONamingContainer},
    {&DDriverConfig::kRuntimeClass, kTypeDriver},
};

} // namespace

// A row takes one of two forms. With a runtime class in first place, as for DKey and kTypeKey, no
// creation function is given. With null there, the third member makes the object: kTypeRS422 and
// the DHCP server, SMTP server and POP3 client services are such rows. DSetupNetService already
// stands with its runtime class in the row of kTypeNetServiceAPLTR, so its further types come from
// Create, called with their own type number. Code that walks the rows must therefore test the
// class pointer for null before it uses it.
std::span<const DataClass> ModelDataClasses()
{
    // The span takes its length from the array, so a new row needs no count changed elsewhere. It
    // is a view and copies nothing: the rows are constants that live for the whole run, so a
    // caller may keep the span and has nothing to free. Because the table is constexpr, it is
    // complete before any constructor of a static object runs, and the order in which source files
    // are initialised does not matter to it.
    return kDataClasses;
}

// Works on the range it is given and does not reach for kDataClasses itself, so a class missing
// from that range is not installed by this call. To add a class to the full table, include its
// header and give it one row; to add a further type of a class already listed, add a row with null
// and a function that creates it for that type number. The lambdas in the table capture nothing,
// so each has to name its type number in its own body.
void RegisterModelDataClasses(std::span<const DataClass> classes)
{
    // The rows go on unchecked, so duplicates are not looked for here. A type number alone does
    // not identify a row: kTypeNone stands twice, with DOstPort and with DBlock, and only the
    // runtime class tells those two apart. Nor does a class name always lead to its constant,
    // since DPortConfig is listed under kTypeRS232 and DDDXContainer under
    // kTypeDriverDataExchangeContainer; look a row up by both columns before changing it.
    InstallDataClasses(classes);
    // Passes the address of the function and does not call it here; the answer is worked out when
    // the hook is used. The hook is set whatever the range holds, even an empty one, so a caller
    // that registers only some rows still connects DProp with DGrDiagram. Dropping this line would
    // leave the table intact but DProp without the diagram's answer from this place.
    DProp::SetDiagramManHook(&DGrDiagram::IsCurveManOffered);
}
