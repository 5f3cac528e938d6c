#pragma once

#include <QStatusBar>

#include <map>

class QLabel;

// The main frame's status bar: the message area, text panes found by their command id, and one
// owner-drawn pane that shows whether the tag server is connected.
class CIconStatusBar final : public QStatusBar
{
public:
    explicit CIconStatusBar(QWidget* parent);

    void AddTextPane(int paneId);
    void AddIconPane(int paneId);

    void SetPaneText(int paneId, const QString& text);
    QString GetPaneText(int paneId) const;
    void SetPaneTipText(int paneId, const QString& text);
    void SetPaneEnabled(int paneId, bool enabled);
    bool IsPaneEnabled(int paneId) const;

    // 0: not connected (the start), non-zero: connected. Repaints only on a change.
    void SetIconState(bool connected);
    bool GetIconState() const { return m_connected; }

private:
    class IconPane;

    QWidget* Pane(int paneId) const;

    std::map<int, QWidget*> m_panes;
    IconPane* m_iconPane = nullptr;
    bool m_connected = false;
};
