/*
 * Keeps one borrowed pointer in a function-local static, null until views are installed; whoever
 * installs them keeps ownership.
 */
#include "core/CheckListViews.h"

namespace {

CheckListViews*& Installed()
{
    static CheckListViews* views = nullptr;
    return views;
}

} // namespace

CheckListViews* GetCheckListViews()
{
    return Installed();
}

CheckListViews* InstallCheckListViews(CheckListViews* views)
{
    CheckListViews* previous = Installed();
    Installed() = views;
    return previous;
}
