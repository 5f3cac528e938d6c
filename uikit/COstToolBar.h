#pragma once

#include <QToolBar>

#include <functional>
#include <span>

class QAction;

// The program's tool bar: a row of the main frame's command actions.
class COstToolBar final : public QToolBar
{
public:
    COstToolBar(const QString& title, int barId, QWidget* parent);

    int GetBarId() const { return m_barId; }
    // One button per command id in order; 0 puts a separator.
    void SetButtons(std::span<const int> commands, const std::function<QAction*(int)>& actionOf);

private:
    int m_barId;
};
