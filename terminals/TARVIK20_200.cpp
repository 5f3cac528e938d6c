/*
 * Picks the alarm block contents, the same variant as TARVIK20_100.
 */
#include "terminals/TARVIK20_200.h"


ReservedBlockContents TARVIK20_200::GetSystemBlock990Contents() const
{
    return AlarmBlockVariant::Tarvik20;
}
