/*
 * Starts from a copy of the control's font, so only family and weight are replaced.
 */
#include "uikit/UnicodeFont.h"

#include "platform/Profile.h"
#include "uikit/QtText.h"

#include <QFont>

QFont MakeUnicodeFont(const QFont& own)
{
    QFont font(own);
    if (const std::string face = Profile::GetString("General", "UnicodeFontFaceName"); !face.empty())
        font.setFamily(ToQt(face));
    font.setWeight(QFont::Normal);
    return font;
}
