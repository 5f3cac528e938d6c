#include "terminals/TerminalModelRegistry.h"

// The model classes that the factory builds add themselves here, each as
// classes.Add("TARVIK30_400", &CreateModel<TARVIK30_400>). The root line (ZAV50_230 to ZAVJ700_120)
// is never built by the factory; it only serves as the base of the later models.
void InstallTerminalModelClasses(NamedCreators<TerminalCreator>&)
{
}
