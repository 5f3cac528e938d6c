/*
 * Fills the table of adapter creators by name: each family of adapters first adds its own
 * variants, then three single adapters are added from a local table.
 */
#include "adapters/core/ItemAdapters.h"

#include "adapters/core/TFSecurityLevel.h"
#include "adapters/core/TOJkey.h"
#include "adapters/core/TOLED.h"

void InstallItemAdapters(NamedCreators<AdapterCreator>& creators)
{
    // A new family needs its own call in this list to be installed along with the others.
    AddKeyAdapterCreators(creators);
    AddBlockAdapterCreators(creators);
    AddGraphicBlockAdapterCreators(creators);
    AddSystemBlockAdapterCreators(creators);
    AddTextBlockAdapterCreators(creators);
    AddKeyFieldAdapterCreators(creators);
    AddStaticCharAdapterCreators(creators);
    AddStaticStringAdapterCreators(creators);
    AddJumpAdapterCreators(creators);
    AddTextValueAdapterCreators(creators);
    AddAlarmAdapterCreators(creators);
    AddAlarmGroupAdapterCreators(creators);
    AddTimeChannelAdapterCreators(creators);
    AddPasswordAdapterCreators(creators);
    AddMacroAdapterCreators(creators);
    AddLoggerAdapterCreators(creators);
    AddDataExchangeAdapterCreators(creators);
    // These classes take no variant, so the plain creator template serves them.
    const AdapterCreatorRow rows[] = {
        {"TOLED", &CreateAdapter<TOLED>},
        {"TOJkey", &CreateAdapter<TOJkey>},
        {"TFSecurityLevel", &CreateAdapter<TFSecurityLevel>},
    };
    AddAdapterCreators(creators, rows);
}
