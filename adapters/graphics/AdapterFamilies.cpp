/*
 * Fills the terminals' one creator table by handing it to each family's install function in turn,
 * then adds the row of the base answers directly. A local flag lets the work happen once. A new
 * family needs its install call in this list, because nothing here finds families by itself.
 */
#include "adapters/graphics/AdapterFamilies.h"

#include "adapters/core/ItemAdapters.h"
#include "adapters/core/TOBaseAnswers.h"
#include "adapters/core/TOTextLibrary.h"
#include "adapters/graphics/TOFunction.h"
#include "adapters/graphics/TOGrAlarmBanner.h"
#include "adapters/graphics/TOGrAnalog.h"
#include "adapters/graphics/TOGrClockAnalog.h"
#include "adapters/graphics/TOGrClockDigital.h"
#include "adapters/graphics/TOGrDiagram.h"
#include "adapters/graphics/TOGrDigFill.h"
#include "adapters/graphics/TOGrDynText.h"
#include "adapters/graphics/TOGrKeyBox.h"
#include "adapters/graphics/TOGrNumericTable.h"
#include "adapters/graphics/TOGrOPC.h"
#include "adapters/graphics/TOGrShapes.h"
#include "adapters/graphics/TOGrSymbols.h"
#include "adapters/graphics/TOGrSysMonitor.h"
#include "adapters/graphics/TOGrTCPIPCmdPrompt.h"
#include "adapters/graphics/TOGrTextKinds.h"
#include "adapters/graphics/TOGrTouchKey.h"
#include "adapters/graphics/TOGrTrend.h"
#include "adapters/graphics/TOSymbol.h"
#include "adapters/setup/SetupAdapterSupport.h"

// Each adapter family (items, blocks and texts; setup, ports and network; graphic objects) declares
// a function that adds its creator table and is called from here, so that the linker keeps every
// family whose variants the models name.
void InstallAdapterFamilies()
{
    static bool installed = false;
    if (installed)
        return;
    // Set before the table is touched, so a call made from within one of the install functions
    // would return at once instead of starting to fill the table a second time.
    installed = true;
    // This has to stay a reference: the rows added below must land in the table that
    // AdapterCreators hands out, not in a copy of it.
    NamedCreators<AdapterCreator>& creators = AdapterCreators();
    InstallSetupAdapters(creators);
    InstallTextLibraryAdapters(creators);
    InstallSymbolAdapters(creators);
    InstallDynTextAdapters(creators);
    InstallTrendAdapters(creators);
    InstallDiagramAdapters(creators);
    InstallKeyBoxAdapters(creators);
    InstallShapeAdapters(creators);
    InstallDigFillAdapters(creators);
    InstallSysMonitorAdapters(creators);
    InstallAnalogAdapters(creators);
    InstallNumericTableAdapters(creators);
    InstallOPCAdapters(creators);
    InstallTouchKeyAdapters(creators);
    InstallTextKindAdapters(creators);
    InstallSymbolObjectAdapters(creators);
    InstallAlarmBannerAdapters(creators);
    InstallCmdPromptAdapters(creators);
    InstallClockAnalogAdapters(creators);
    InstallClockDigitalAdapters(creators);
    InstallItemAdapters(creators);
    InstallFunctionAdapters(creators);
    // The base answers have no install function in the list above, so their single row is built
    // here, under the name held in kBaseAnswersAdapter.
    const AdapterCreatorRow baseAnswers[] = {{kBaseAnswersAdapter, &CreateAdapter<TOBaseAnswers>}};
    AddAdapterCreators(creators, baseAnswers);
}
