/*
 * Builds the same default-answer adapter whichever kind is asked for.
 */
#include "adapters/core/TOBaseAnswers.h"

#include "terminals/AdapterCreators.h"

std::unique_ptr<TObject> CreateBaseAnswers(Terminal& owner, AdapterKind)
{
    return std::make_unique<TOBaseAnswers>(owner);
}
