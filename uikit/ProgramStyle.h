#pragma once

#include <QProxyStyle>

// The program's widget style: the platform's, except that the arrow a tool bar shows when its
// buttons overflow is drawn only when it first shows. The platform style reads that arrow's image
// files as each bar is made, and the first image it reads loads the image format plug-ins, a cost
// every start would pay for an arrow that seldom shows.
class ProgramStyle final : public QProxyStyle
{
public:
    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
