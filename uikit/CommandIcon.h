#pragma once

#include <QIcon>
#include <QImage>
#include <QRectF>
#include <QSize>

#include <string_view>

class QPainter;

// The program's pictures: SVG drawings on one 16-pixel grid with one stroke width and palette,
// built into the program from resources/icons and rendered sharp at every size asked for.

// The picture of a command of the bars and palettes ("command-<id>-..."); the file, edit and help
// commands take the desktop theme's picture of the same meaning when the theme has one. A null icon
// for a command without a picture.
QIcon CommandIcon(int commandId);
// The picture of a child frame by its view kind's icon number ("frame-<number>-...").
QIcon FrameIcon(int iconNumber);
// A picture by its file name without ".svg"; a null icon for an unknown name.
QIcon NamedIcon(std::string_view name);
// A picture rendered at the size; a null image for an unknown name.
QImage RenderPicture(std::string_view name, QSize size);
// Draws a picture straight onto the painter's device, scaled into the rectangle: no image of its own
// is made; false for an unknown name.
bool DrawPicture(std::string_view name, QPainter& painter, const QRectF& bounds);
bool HasPicture(std::string_view name);
