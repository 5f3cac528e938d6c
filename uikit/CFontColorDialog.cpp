/*
 * Combines an embedded font dialog with a colour button under one pair of OK and Cancel buttons.
 * The font lives in the embedded dialog and is read from there, while the colour is held here and
 * mirrored on the button. Choices take effect in these members at once, so the caller has to look
 * at the dialog's result to tell OK from Cancel.
 */
#include "uikit/CFontColorDialog.h"

#include <QColorDialog>
#include <QDialogButtonBox>
#include <QFontDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

CFontColorDialog::CFontColorDialog(const QFont& font, const QColor& colour, QWidget* parent)
    : QDialog(parent), m_fonts(new QFontDialog(font, this)), m_colourButton(new QPushButton(this)), m_colour(colour)
{
    setWindowTitle(QStringLiteral("Font"));
    // The font dialog serves as the upper part of this one: its own buttons give way to ours.
    m_fonts->setWindowFlags(Qt::Widget);
    // A native font dialog would be a window of its own and could not be placed in the layout, so
    // Qt's own widget version is required.
    m_fonts->setOptions(QFontDialog::NoButtons | QFontDialog::DontUseNativeDialog);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_fonts);
    auto* colourRow = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("&Color:"), this);
    label->setBuddy(m_colourButton);
    colourRow->addWidget(label);
    colourRow->addWidget(m_colourButton);
    colourRow->addStretch();
    layout->addLayout(colourRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_colourButton, &QPushButton::clicked, this, [this] { ChooseColor(); });
    // The member already holds the colour, but only this call gives the button its text and
    // background.
    SetColor(colour);
}

QFont CFontColorDialog::GetFont() const
{
    return m_fonts->currentFont();
}

void CFontColorDialog::SetFont(const QFont& font)
{
    m_fonts->setCurrentFont(font);
}

// The button shows the colour's name on the colour itself, with a text shade that stays readable.
// Dark blue #000080 has lightness 64, below 128, and gets white text; white has 255 and gets
// black.
void CFontColorDialog::SetColor(const QColor& colour)
{
    m_colour = colour;
    m_colourButton->setText(colour.name());
    m_colourButton->setStyleSheet(QStringLiteral("background-color: %1; color: %2")
                                      .arg(colour.name(), colour.lightness() < 128 ? QStringLiteral("white")
                                                                                   : QStringLiteral("black")));
}

void CFontColorDialog::ChooseColor()
{
    const QColor chosen = QColorDialog::getColor(m_colour, this);
    // Cancelling the colour chooser returns an invalid colour, and the old one then stays.
    if (chosen.isValid())
        SetColor(chosen);
}
