#include "uikit/LanguageBarImages.h"

#include "uikit/CommandIcon.h"

#include <iterator>

namespace {

// The pictures in image order: the buttons' own pictures, then the other states of the two toggles.
constexpr const char* kImageNames[kLanguageBarImageCount] = {
    "command-30211-edit-language-texts", "command-30196-show-texts", "command-30284-reuse-index",
    "command-30212-export-texts",        "command-30249-import-texts", "command-30251-language-setup",
    "command-30254-language-cross-reference", "index-numbers",      "reuse-index-off",
};

} // namespace

QIcon LanguageBarImage(int image)
{
    return image >= 0 && image < int(std::size(kImageNames)) ? NamedIcon(kImageNames[image]) : QIcon();
}
