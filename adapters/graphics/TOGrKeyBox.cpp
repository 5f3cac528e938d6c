#include "adapters/graphics/TOGrKeyBox.h"

namespace {

// The J900 line's 480-row displays hold six keys in a box.
constexpr std::uint32_t kJ900MaxKeys = 6;

const AdapterCreatorRow kKeyBoxAdapters[] = {
    {"TOGrKeyBox_J900", &CreateVariantAdapter<TOGrKeyBox, kJ900MaxKeys>},
};

} // namespace

void InstallKeyBoxAdapters(NamedCreators<AdapterCreator>& creators)
{
    AddAdapterCreators(creators, kKeyBoxAdapters);
}
