#include "terminals/AdapterCreators.h"

NamedCreators<AdapterCreator>& AdapterCreators()
{
    static NamedCreators<AdapterCreator> creators = [] {
        NamedCreators<AdapterCreator> table;
        InstallAdapterFamilies(table);
        return table;
    }();
    return creators;
}

void AddAdapterCreators(NamedCreators<AdapterCreator>& creators, std::span<const AdapterCreatorRow> rows)
{
    for (const AdapterCreatorRow& row : rows)
        creators.Add(row.variant, row.create);
}
