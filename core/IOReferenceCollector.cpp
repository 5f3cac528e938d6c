/*
 * Keeps one borrowed pointer to a source, null at first; collecting hands the caller's collector
 * to it, so the source must stay alive while installed.
 */
#include "core/IOReferenceCollector.h"

namespace {

SelectedIOReferences*& Installed()
{
    static SelectedIOReferences* source = nullptr;
    return source;
}

} // namespace

SelectedIOReferences* InstallSelectedIOReferences(SelectedIOReferences* source)
{
    SelectedIOReferences* previous = Installed();
    Installed() = source;
    return previous;
}

bool CollectSelectedIOReferences(IOReferenceCollector& collector)
{
    SelectedIOReferences* source = Installed();
    return source && source->CollectSelectedIOReferences(collector);
}
