#pragma once

#include <QDockWidget>

#include <functional>
#include <span>
#include <vector>

class QAction;
class QGridLayout;

// A floating tool palette: its buttons laid out in a fixed number of columns, with controls (combo
// boxes, colour buttons) on rows of their own at the places the button list leaves for them.
class CPaletteBar final : public QDockWidget
{
public:
    CPaletteBar(const QString& title, int barId, QWidget* parent);

    int GetBarId() const { return m_barId; }

    // One place per command id in order; 0 leaves a place (a separator) for a control.
    void SetButtons(std::span<const int> commands, const std::function<QAction*(int)>& actionOf);
    // Puts control on the place at position (a place left by SetButtons); false for another position.
    bool PlaceControl(int position, QWidget* control);
    // Wraps after every n-th place and lays the palette out again.
    void SetColumns(int columns);
    int GetColumns() const { return m_columns; }

    int GetItemCount() const { return int(m_items.size()); }
    bool IsWrapped(int position) const;
    // The button of a command place, null for other places.
    QWidget* ItemWidget(int position) const;

private:
    struct Item
    {
        QWidget* widget = nullptr;  // a tool button, a control, or null for an empty place
        bool isControl = false;
        bool wrapped = false;
    };

    void Relayout();

    int m_barId;
    int m_columns = 2;
    std::vector<Item> m_items;
    QWidget* m_body = nullptr;
    QGridLayout* m_grid = nullptr;
};
