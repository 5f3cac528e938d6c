#include "model/items/CLangTool.h"

#include "project/DProject.h"

void CLangTool::Reset()
{
    *this = CLangTool(m_project);
}

bool CLangTool::IsMultiLanguageActive() const
{
    return m_project && m_project->ShowsTextIndex();
}
