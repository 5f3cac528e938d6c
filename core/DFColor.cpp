/*
 * Copies a colour field by key and index, and takes the colour limit from the current model.
 */
#include "core/DFColor.h"

#include "core/ModelQueries.h"

std::unique_ptr<DDataField> DFColor::Clone() const
{
    return std::make_unique<DFColor>(GetKeyName(), GetValue());
}

int DFColor::GetMaxColor() const
{
    const ModelQueries* model = GetCurrentModel();
    return model ? model->GetMaxColorIndex() : -1;
}
