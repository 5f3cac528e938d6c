#include "model/items/CLangTool.h"

void CLangTool::Reset()
{
    *this = CLangTool(m_project);
}
