#pragma once

#include <QObject>

#include <vector>

class QMainWindow;
class QToolBar;

// Keeps the tool bars of a main window's top area in rows that fit its width: a bar that would
// run past the right edge starts a new row, as docked bars wrap in a narrow window, instead of
// being squeezed behind an extension arrow. The rows are laid out again when the window's width
// changes and when a bar is shown or hidden.
class ToolBarRows final : public QObject
{
    Q_OBJECT

public:
    // The bars of the top area that are kept in rows.
    ToolBarRows(QMainWindow& window, std::vector<QToolBar*> bars);

    void Arrange();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QMainWindow& m_window;
    std::vector<QToolBar*> m_bars;
    int m_arrangedWidth = -1;
};
