#pragma once

#include "core/ObjectTypeIds.h"
#include "model/DSetupObject.h"

#include <array>
#include <cstdint>
#include <memory>

class DCommPort;
class DJkeyContainer;
class DNetPort;
class DPLCPort;
class DPTNPort;
class DPortConfig;
class DPortSel;
class DSetupAlarm;
class DSetupClock;
class DSetupCountry;
class DSetupDataBuffert;
class DSetupDisk;
class DSetupExpansionPorts;
class DSetupIndex;
class DSetupModem;
class DSetupMultiLanguage;
class DSetupNetAccounts;
class DSetupNetConnections;
class DSetupNetServices;
class DSetupNoProt;
class DSetupOnline;
class DSetupPrinter;
class DSetupSystemSignals;
class DSetupTranspCfg;
class DSetupUI;

// The root of the terminal's setup: the project's first sub-object. It owns the 25 setup objects
// of a project, made by its constructor in a fixed order, and passes every whole-object operation
// on to them, each operation in an order of its own (the project file, the text form and the
// comparisons of older versions depend on these orders).
class DSetup final : public DSetupObject
{
public:
    static constexpr std::uint32_t kType = kTypeSetup;
    static constexpr std::size_t kSubObjectCount = 25;
    static const RuntimeClass kRuntimeClass;

    // The sub-objects by ordinal (1 to 25).
    enum Ordinal : int {
        kSystemSignals = 1, kTranspCfg, kIndex, kCountry, kClock, kOnline, kPLCPort, kPTNPort, kNetPort,
        kAlarm, kUI, kPrinter, kDataBuffert, kDisk, kExpansionPorts, kModem, kPortSel, kRS232, kRS422,
        kNoProt, kNetServices, kNetConnections, kNetAccounts, kMultiLanguage, kJkeys,
    };

    DSetup();
    ~DSetup() override;

    const RuntimeClass& GetRuntimeClass() const override { return kRuntimeClass; }
    std::uint32_t GetType() const override { return kType; }
    std::unique_ptr<DBase> CreateNew() const override { return std::make_unique<DSetup>(); }

    void Serialize(Archive& archive) override;
    void Initialize() override;
    void CopyFrom(const DBase& source) override;
    bool IsEquivalent(const DBase& other) const override;
    bool Verify(std::uint32_t context) override;
    bool PurgeUnsupported(bool apply) override;
    // Every sub-object's references but the controller and network ports'; stops at the first
    // that fails.
    bool CollectIOReferences(IOReferenceCollector& collector) override;
    // The same sub-objects' addresses, re-expressed after a driver change.
    bool CheckIOAddresses() override;
    bool WriteText(TextFormFile& file) override;
    bool ReadText(TextFormFile& file) override;
    // Under the "TERMINAL SETUP" heading, each sub-object's listing and, after the port selection,
    // the project's driver configurations, each with its own child record; the controller port and
    // the printer/transparent/no-protocol port are not listed.
    bool PrintBody(PrintContext& context, CPageData& pageData, const PrintSelection& selection) override;
    bool StartsOnNewPage(PrintContext&, const PrintSelection& selection) override;
    bool IsSelectedForPrint(PrintContext&, const PrintSelection& selection) override;

    // Controller 1 or 2 takes the port its driver proposes; a serial port then gets its
    // configuration for that controller. Nothing more when the port selection cannot take it.
    void ApplyControllerPortDefaults(int controller);

    // Reads the "Setup" section of the legacy project text form, the file standing on its section
    // line. Non-zero when reading stopped at the next section, 0 at the end of the input or when
    // the section is not "Setup".
    int ReadLegacyText(TextFormFile& file);

    DBase& GetSubObject(Ordinal ordinal) const { return *m_subObjects[std::size_t(ordinal) - 1]; }

    DSetupSystemSignals& GetSystemSignals() const;
    DSetupTranspCfg& GetTranspCfg() const;
    DSetupIndex& GetIndex() const;
    DSetupCountry& GetCountry() const;
    DSetupClock& GetClock() const;
    DSetupOnline& GetOnline() const;
    DPLCPort& GetPLCPort() const;
    DPTNPort& GetPTNPort() const;
    DNetPort& GetNetPort() const;
    DSetupAlarm& GetAlarm() const;
    DSetupUI& GetUI() const;
    DSetupPrinter& GetPrinter() const;
    DSetupDataBuffert& GetDataBuffert() const;
    DSetupDisk& GetDisk() const;
    DSetupExpansionPorts& GetExpansionPorts() const;
    DSetupModem& GetModem() const;
    DPortSel& GetPortSel() const;
    DPortConfig& GetRS232Config() const;
    DPortConfig& GetRS422Config() const;
    DSetupNoProt& GetNoProt() const;
    DSetupNetServices& GetNetServices() const;
    DSetupNetConnections& GetNetConnections() const;
    DSetupNetAccounts& GetNetAccounts() const;
    DSetupMultiLanguage& GetMultiLanguage() const;
    DJkeyContainer& GetJkeys() const;

private:
    std::array<std::unique_ptr<DBase>, kSubObjectCount> m_subObjects;
};
