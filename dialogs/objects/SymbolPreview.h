#pragma once

#include <cstdint>
#include <span>
#include <string>

class QComboBox;
class QImage;
class QLabel;
class QLineEdit;
class QSize;
class QWidget;

// The preview of a symbol in a framed box (client area clientSize, a one-pixel frame around it):
// the picture in the display's palette, shrunk by the smallest whole factor that lets both sides
// fit inside the frame, never enlarged. Pixels of the transparent colour (maskColor; -1 for none)
// show colour index 15. An indexed image (its colour table the bitmap's); a null image for bytes
// that are no palette bitmap, a box without room inside the frame, or a picture that would vanish.
QImage RenderDibPreview(std::span<const std::uint8_t> dib, int maskColor, QSize clientSize);

// The same for a symbol by its name (ANSI): a library symbol of that name wins over a built-in
// symbol of the current terminal. A null image when there is no such symbol.
QImage RenderSymbolPreview(const std::string& name, QSize clientSize);

// The framed box (control 514) the symbol pages draw their preview into.
QLabel* MakeSymbolPreviewFrame(QWidget& parent);

// The frame's pixmap becomes its box: a black frame, white inside, the named symbol's preview in
// the top-left corner inside the frame (nothing for an unknown name).
void DrawSymbolPreview(const std::string& name, QLabel* frame);
// The name from the edit's text.
void DrawSymbolPreviewFromEdit(const QLineEdit* edit, QLabel* frame);
// The name of the combo box's selected entry; nothing is drawn when none is selected.
void DrawSymbolPreviewFromComboSel(const QComboBox* combo, QLabel* frame);
// While the combo's list is open its selected entry (the first when none is selected), otherwise
// the text it shows.
void DrawSymbolPreviewFromCombo(const QComboBox* combo, QLabel* frame);
