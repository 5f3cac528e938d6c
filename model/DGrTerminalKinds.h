#pragma once

#include "model/DGrDynTextFixedFont.h"
#include "model/DGrValueKinds.h"

class DFGroupName;

// The graphic kinds whose content the terminal itself produces: the alarm banner, the system
// monitor and the TCP/IP command prompt.

// One line of the terminal's alarm list, "Positions" characters wide, optionally limited to one
// alarm group.
class DGrAlarmBanner final : public DGrValueKind<DGrAlarmBanner, DGrDynText>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;

    std::uint32_t GetCharCount() const override;
    std::uint32_t GetFrame() const override;
    // Applying a model change clears the group name "ALL" (every group) and counts as a change;
    // the check-only call leaves it.
    bool PurgeUnsupported(bool apply) override;

    DFGroupName& GetGroupName() const;
    // The alarm group's number as the terminal sent it; the graphic block's reader turns it back
    // into the group's name.
    std::uint32_t GetUploadedGroupNumber() const { return m_uploadedGroup; }
    void SetUploadedGroupNumber(std::uint32_t number) { m_uploadedGroup = number; }

private:
    std::uint32_t m_uploadedGroup = 0;
};

// An area the terminal draws itself; only its colours are configured.
class DGrSysMonitor final : public DGrValueKind<DGrSysMonitor, DGrDynFixSize>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;

    // The model's defaults, and the size they take in terminal memory.
    DGrSysMonitor();
};

// A text window of Columns x Rows characters for the terminal's TCP/IP command prompt, with texts
// for the accelerator keys F1 to F4.
class DGrTCPIPCmdPrompt final : public DGrValueKind<DGrTCPIPCmdPrompt, DGrDynTextFixedFont>
{
public:
    static const GrValueKind kKind;
    static const RuntimeClass kRuntimeClass;
    static constexpr int kAccKeyCount = 4;

    std::uint32_t GetCharCount() const override;
    std::uint32_t GetRowCount() const override;
    std::uint32_t GetFrame() const override;
    // The prompt adds nothing to a printout.
    bool PrintBody(PrintContext&, CPageData&, const PrintSelection&) override { return true; }
    // The text of accelerator key F1 (0) to F4 (3).
    DDataField& GetAccText(int key) const;
};
