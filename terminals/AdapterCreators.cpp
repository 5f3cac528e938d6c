/*
 * Holds the program's one name-to-creator table, made on first call, and adds family rows to a
 * given table.
 */
#include "terminals/AdapterCreators.h"

NamedCreators<AdapterCreator>& AdapterCreators()
{
    static NamedCreators<AdapterCreator> creators;
    return creators;
}

void AddAdapterCreators(NamedCreators<AdapterCreator>& creators, std::span<const AdapterCreatorRow> rows)
{
    for (const AdapterCreatorRow& row : rows)
        creators.Add(row.variant, row.create);
}
