/*
 * Registers the views of the item lists, leaving each view's own function to supply its kind and
 * factory.
 */
#include "views/ItemListViews.h"

#include "views/CViewAlarm.h"
#include "views/CViewAlarmGroup.h"
#include "views/CViewFKey.h"
#include "views/CViewLed.h"
#include "views/CViewTimeCh.h"

void RegisterItemListViews()
{
    RegisterTimeChannelView();
    RegisterAlarmView();
    RegisterAlarmGroupView();
    RegisterFunctionKeyView();
    RegisterLedView();
}
