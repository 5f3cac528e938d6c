/*
 * Offers the printable characters of the 256 OEM codes, each with a picture in the current
 * terminal's font. The items are built once with the code as their data, while the pictures are
 * redrawn at every opening of the list, so they follow a change of terminal or character set.
 */
#include "uikit/COemCharComboBox.h"

#include "core/CharClasses.h"
#include "model/DSetupCountry.h"
#include "model/ProjectAccessors.h"
#include "platform/TextConversion.h"
#include "raster/fonts/TerminalFonts.h"
#include "terminals/CurrentTerminal.h"
#include "terminals/Terminal.h"
#include "uikit/TextFontPainter.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {

constexpr int kOwnScreenSize = 1;

} // namespace

COemCharComboBox::COemCharComboBox(QWidget* parent) : QComboBox(parent)
{
    // An int counter is needed: an 8-bit one could never reach 256 and the loop would not end.
    for (int code = 0; code < 256; ++code) {
        if (!IsPrintable(char(code)))
            continue;
        const std::string oem(1, char(code));
        addItem(QString::fromStdU16String(OemToUtf16(oem)), code);
    }
    setMaxVisibleItems(12);
}

int COemCharComboBox::SelectedCode() const
{
    // The code comes from the item's data, since skipped codes make index and code differ; -1
    // means no selection.
    return currentIndex() < 0 ? -1 : currentData().toInt();
}

void COemCharComboBox::UpdateGlyphIcons()
{
    const Terminal* terminal = GetCurrentTerminal();
    const DSetupCountry* country = GetSetupCountry();
    const int characterSet = country ? int(country->m_characterSet.GetValue()) : 0;
    const CTextFont* font =
        terminal ? GetTextFontCache().GetFont(terminal->GetTextFont(kOwnScreenSize, 0, characterSet), 0, 0) : nullptr;
    for (int i = 0; i < count(); ++i) {
        // Without a terminal or a font bitmap the icon stays empty, which also removes a picture
        // from an earlier opening.
        QIcon icon;
        if (font && font->HasBitmap()) {
            // A character of 8x16 at scale 2 needs a picture of 16x32.
            QPixmap picture(font->GetWidth() * font->GetScale(), font->GetHeight() * font->GetScale());
            QPainter painter(&picture);
            DrawTextFontChar(painter, *font, 0, 0, std::uint8_t(itemData(i).toInt()), Qt::black, Qt::white, 1);
            // Painting has to end before the icon takes the pixmap.
            painter.end();
            icon = QIcon(picture);
        }
        setItemIcon(i, icon);
    }
}

void COemCharComboBox::showPopup()
{
    UpdateGlyphIcons();
    QComboBox::showPopup();
}
