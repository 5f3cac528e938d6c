#include "uikit/UnicodeFont.h"

#include "platform/Profile.h"
#include "uikit/FrameworkHost.h"
#include "uikit/QtText.h"

#include <QFont>

namespace {

constexpr int kUnicodeFontHeight = 16;

} // namespace

QFont MakeUnicodeFont()
{
    std::string face = Profile::GetString("General", "UnicodeFontFaceName");
    if (face.empty())
        face = Host().AskUnicodeFontFaceName();
    QFont font;
    if (!face.empty())
        font.setFamily(ToQt(face));
    font.setPixelSize(kUnicodeFontHeight);
    font.setWeight(QFont::Normal);
    return font;
}
