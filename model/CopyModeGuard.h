#pragma once

#include "model/CLangTool.h"

// Holds the language tool in a copy mode (by default the one in which a copied object keeps
// referring to the same library texts), and puts back the mode that holds between copies on every
// exit, also when the copy throws.
class CopyModeGuard
{
public:
    explicit CopyModeGuard(CLangTool* tool, std::uint32_t mode = CLangTool::kShareEntry) : m_tool(tool)
    {
        if (m_tool)
            m_tool->SetCopyMode(mode);
    }
    ~CopyModeGuard()
    {
        if (m_tool)
            m_tool->SetCopyMode(CLangTool::kShareWhenReusing);
    }
    CopyModeGuard(const CopyModeGuard&) = delete;
    CopyModeGuard& operator=(const CopyModeGuard&) = delete;

private:
    CLangTool* m_tool;
};
