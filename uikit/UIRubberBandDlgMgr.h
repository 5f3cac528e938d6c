#pragma once

#include <QPointer>
#include <QRect>
#include <QWidget>

#include <vector>

// Keeps the controls of a resizable window in place as it grows: each registered control moves
// right or down with the growth, or stretches with it, by factors per direction. A window smaller
// than its size at creation shows every control at its home rectangle: controls never move left
// or up of where they were registered and never shrink.
class UIRubberBandDlgMgr
{
public:
    // reference: the owner's rectangle at creation; only its size is used.
    UIRubberBandDlgMgr(QWidget& owner, const QRect& reference);

    // Registers the owner's descendant with that control id; nothing when there is none.
    void AddControl(int id, double moveX, double growX, double moveY, double growY);
    // Registers a control at its current rectangle (in the owner's coordinates).
    void AddWindow(QWidget* control, double moveX, double growX, double moveY, double growY);
    // Repositions the controls for the owner's new size.
    void OnSize(int width, int height);
    QRect GetOriginalRect() const { return m_reference; }

private:
    struct Registered
    {
        QRect home;
        QPointer<QWidget> control;
        double moveX;
        double growX;
        double moveY;
        double growY;
    };

    QRect RectInOwner(const QWidget& control) const;

    QWidget& m_owner;
    QRect m_reference;
    std::vector<Registered> m_controls;
};
