#include "terminals/ProductText.h"

#include "core/BrandTexts.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"

namespace {

constexpr TerminalBrand kBuildBrand = TerminalBrand::Tarvik;

} // namespace

std::string GetProductText(int id)
{
    // The brand is asked on every call: a project whose model changes brand changes its texts at once.
    const Terminal* terminal = GetCurrentTerminal();
    return GetProductText(terminal ? terminal->GetBrand() : kBuildBrand, id);
}
