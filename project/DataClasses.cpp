#include "project/DataClasses.h"

#include "core/ObjectTypeIds.h"
#include "core/RuntimeClass.h"
#include "model/blocks/DBlock.h"
#include "model/blocks/DBlockContainer.h"
#include "model/blocks/DGraphicBlock.h"
#include "model/blocks/DKeyField.h"
#include "model/blocks/DSystemBlock.h"
#include "model/blocks/DTextBlock.h"
#include "model/blocks/DTxDynamicKinds.h"
#include "model/blocks/DTxStaticText.h"
#include "model/graphics/DEvent.h"
#include "model/graphics/DGrChoiceTexts.h"
#include "model/graphics/DFunc.h"
#include "model/graphics/DGrArc.h"
#include "model/graphics/DGrDiagram.h"
#include "model/graphics/DGrDigFill.h"
#include "model/graphics/DGrEllipse.h"
#include "model/graphics/DGrGroup.h"
#include "model/graphics/DGrKeyBox.h"
#include "model/graphics/DGrLine.h"
#include "model/graphics/DGrRectangle.h"
#include "model/graphics/DGrStaticText.h"
#include "model/graphics/DGrSymbolKinds.h"
#include "model/graphics/DGrTextKinds.h"
#include "model/graphics/DGrTouchKey.h"
#include "model/graphics/DGrTrend.h"
#include "model/graphics/DGrTerminalKinds.h"
#include "model/graphics/DGrValueKinds.h"
#include "model/items/DAlarm.h"
#include "model/items/DAlarmContainer.h"
#include "model/items/DAlarmGroup.h"
#include "model/items/DAlarmGroupContainer.h"
#include "model/items/DAlarmImportProject.h"
#include "model/items/DDDXContainer.h"
#include "model/items/DDriverConfig.h"
#include "model/items/DDriverDataExchange.h"
#include "model/items/DIONaming.h"
#include "model/items/DIONamingContainer.h"
#include "model/items/DKey.h"
#include "model/items/DKeyContainer.h"
#include "model/items/DLED.h"
#include "model/items/DLEDContainer.h"
#include "model/items/DLogger.h"
#include "model/items/DLoggerContainer.h"
#include "model/items/DMacroEventContainer.h"
#include "model/items/DMacroKey.h"
#include "model/items/DMacrosContainer.h"
#include "model/items/DPassword.h"
#include "model/items/DSymbol.h"
#include "model/items/DSymbolContainer.h"
#include "model/items/DTextLibrary.h"
#include "model/items/DTextLibraryTable.h"
#include "model/items/DTextLibraryText.h"
#include "model/items/DTextStrip.h"
#include "model/items/DTextStripContainer.h"
#include "model/items/DTimeChContainer.h"
#include "model/items/DTimeChannel.h"
#include "model/setup/DBlockDiagramSettings.h"
#include "model/setup/DJkey.h"
#include "model/setup/DCommPort.h"
#include "model/setup/DDocHeader.h"
#include "model/setup/DOstPort.h"
#include "model/setup/DPortSel.h"
#include "model/setup/DSetup.h"
#include "model/setup/DSetupAlarm.h"
#include "model/setup/DSetupClock.h"
#include "model/setup/DSetupCountry.h"
#include "model/setup/DSetupExpansionPorts.h"
#include "model/setup/DSetupIndex.h"
#include "model/setup/DSetupModem.h"
#include "model/setup/DSetupMultiLanguage.h"
#include "model/setup/DSetupNetServices.h"
#include "model/setup/DSetupOnline.h"
#include "model/setup/DSetupSystemSignals.h"
#include "model/setup/DSetupUI.h"
#include "project/DMain.h"
#include "project/DProject.h"

namespace {

// Every serialisable data class above the kernel. A class joins by one row here (not by a static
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
    {&DMain::kRuntimeClass, kTypeMain},
    {&DProject::kRuntimeClass, kTypeProject},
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

std::span<const DataClass> DataClasses()
{
    return kDataClasses;
}

void RegisterDataClasses()
{
    InstallDataClasses(kDataClasses);
    DProp::SetDiagramManHook(&DGrDiagram::IsCurveManOffered);
}
