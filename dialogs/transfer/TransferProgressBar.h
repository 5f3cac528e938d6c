#pragma once

#include <QWidget>

// The bar of the transfer dialog: the part of its area left of the percentage filled dark blue.
class TransferProgressBar final : public QWidget
{
public:
    explicit TransferProgressBar(QWidget* parent = nullptr);

    // At most 100; repaints only when the value changed, or when forced.
    void SetPercent(int percent, bool force = false);
    int Percent() const { return m_percent; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_percent = 0;
};
