#include "core/DFColor.h"

std::unique_ptr<DDataField> DFColor::Clone() const
{
    return std::make_unique<DFColor>(GetKeyName(), GetValue());
}
