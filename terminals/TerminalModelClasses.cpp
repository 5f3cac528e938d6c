/*
 * Fills the table that leads from a class name to the function creating that model. One call runs
 * straight through and hands over pairs of a name and the address of a CreateModel instance, so no
 * terminal is constructed here. The name is plain text that the compiler does not compare with the
 * template argument: a line where the two differ still builds, and would create the wrong model
 * for that name.
 */
#include "terminals/TerminalModelRegistry.h"

#include "terminals/TARVIK10_400.h"
#include "terminals/TARVIK12_420.h"
#include "terminals/TARVIK20_420.h"
#include "terminals/TARVIK30_420.h"
#include "terminals/TARVIK41PORTRAIT_420.h"
#include "terminals/TARVIK5_100.h"
#include "terminals/TARVIK60_420.h"
#include "terminals/TARVIK67PORTRAIT_420.h"
#include "terminals/TARVIK69PORTRAIT_420.h"
#include "terminals/TARVIK69_420.h"
#include "terminals/TARVIK70_420.h"
#include "terminals/TARVIK71_420.h"
#include "terminals/TARVIK90_420.h"
#include "terminals/TARVIK91_420.h"

// The model classes that the factory builds add themselves here, each as
// classes.Add("TARVIK30_400", &CreateModel<TARVIK30_400>). The root line (ZAV50_230 to ZAVJ700_120)
// is never built by the factory; it only serves as the base of the later models.
void InstallTerminalModelClasses(NamedCreators<TerminalCreator>& classes)
{
    // This class has no include of its own above; its declaration arrives through one of the
    // included headers, as do those of the earlier versions further down. Dropping an include can
    // therefore break several lines at once.
    classes.Add("TARVIK41_420", &CreateModel<TARVIK41_420>);
    classes.Add("TARVIK41PORTRAIT_420", &CreateModel<TARVIK41PORTRAIT_420>);
    classes.Add("TARVIK5_100", &CreateModel<TARVIK5_100>);
    // The version suffixes are not the same for each model: 10 has 200 and 400, while 12 has 400
    // and 420. A name pieced together from a model and a version may thus have no creator.
    classes.Add("TARVIK10_200", &CreateModel<TARVIK10_200>);
    classes.Add("TARVIK10_400", &CreateModel<TARVIK10_400>);
    classes.Add("TARVIK12_400", &CreateModel<TARVIK12_400>);
    classes.Add("TARVIK12_420", &CreateModel<TARVIK12_420>);
    classes.Add("TARVIK20_200", &CreateModel<TARVIK20_200>);
    classes.Add("TARVIK20_400", &CreateModel<TARVIK20_400>);
    classes.Add("TARVIK20_420", &CreateModel<TARVIK20_420>);
    classes.Add("TARVIK30_200", &CreateModel<TARVIK30_200>);
    classes.Add("TARVIK30_300", &CreateModel<TARVIK30_300>);
    classes.Add("TARVIK30_400", &CreateModel<TARVIK30_400>);
    classes.Add("TARVIK30_410", &CreateModel<TARVIK30_410>);
    // Added without testing a registry switch. The switches tested in the catalogue decide what is
    // offered for choice, not what is registered here.
    classes.Add("TARVIK30_420", &CreateModel<TARVIK30_420>);
    classes.Add("TARVIK60_200", &CreateModel<TARVIK60_200>);
    classes.Add("TARVIK60_300", &CreateModel<TARVIK60_300>);
    classes.Add("TARVIK60_400", &CreateModel<TARVIK60_400>);
    classes.Add("TARVIK60_410", &CreateModel<TARVIK60_410>);
    classes.Add("TARVIK60_420", &CreateModel<TARVIK60_420>);
    classes.Add("TARVIK67_400", &CreateModel<TARVIK67_400>);
    classes.Add("TARVIK67_410", &CreateModel<TARVIK67_410>);
    classes.Add("TARVIK67_420", &CreateModel<TARVIK67_420>);
    // Portrait models are classes of their own with their own names, so a new version of such a
    // model needs a line for each orientation.
    classes.Add("TARVIK67PORTRAIT_400", &CreateModel<TARVIK67PORTRAIT_400>);
    classes.Add("TARVIK67PORTRAIT_410", &CreateModel<TARVIK67PORTRAIT_410>);
    classes.Add("TARVIK67PORTRAIT_420", &CreateModel<TARVIK67PORTRAIT_420>);
    classes.Add("TARVIK69_400", &CreateModel<TARVIK69_400>);
    classes.Add("TARVIK69_410", &CreateModel<TARVIK69_410>);
    classes.Add("TARVIK69_420", &CreateModel<TARVIK69_420>);
    classes.Add("TARVIK69PORTRAIT_400", &CreateModel<TARVIK69PORTRAIT_400>);
    classes.Add("TARVIK69PORTRAIT_410", &CreateModel<TARVIK69PORTRAIT_410>);
    classes.Add("TARVIK69PORTRAIT_420", &CreateModel<TARVIK69PORTRAIT_420>);
    classes.Add("TARVIK70_200", &CreateModel<TARVIK70_200>);
    classes.Add("TARVIK70_300", &CreateModel<TARVIK70_300>);
    classes.Add("TARVIK70_400", &CreateModel<TARVIK70_400>);
    classes.Add("TARVIK70_410", &CreateModel<TARVIK70_410>);
    classes.Add("TARVIK70_420", &CreateModel<TARVIK70_420>);
    classes.Add("TARVIK71_200", &CreateModel<TARVIK71_200>);
    classes.Add("TARVIK71_300", &CreateModel<TARVIK71_300>);
    classes.Add("TARVIK71_400", &CreateModel<TARVIK71_400>);
    classes.Add("TARVIK71_410", &CreateModel<TARVIK71_410>);
    classes.Add("TARVIK71_420", &CreateModel<TARVIK71_420>);
    classes.Add("TARVIK90_200", &CreateModel<TARVIK90_200>);
    classes.Add("TARVIK90_300", &CreateModel<TARVIK90_300>);
    classes.Add("TARVIK90_400", &CreateModel<TARVIK90_400>);
    classes.Add("TARVIK90_410", &CreateModel<TARVIK90_410>);
    classes.Add("TARVIK90_420", &CreateModel<TARVIK90_420>);
    classes.Add("TARVIK91_200", &CreateModel<TARVIK91_200>);
    classes.Add("TARVIK91_300", &CreateModel<TARVIK91_300>);
    classes.Add("TARVIK91_400", &CreateModel<TARVIK91_400>);
    classes.Add("TARVIK91_410", &CreateModel<TARVIK91_410>);
    // A further class needs its header reachable from the includes above as well as its line here.
    classes.Add("TARVIK91_420", &CreateModel<TARVIK91_420>);
}
