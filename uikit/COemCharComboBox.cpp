#include "uikit/COemCharComboBox.h"

#include "core/CharClasses.h"
#include "core/TextConversion.h"


COemCharComboBox::COemCharComboBox(QWidget* parent) : QComboBox(parent)
{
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
    return currentIndex() < 0 ? -1 : currentData().toInt();
}
