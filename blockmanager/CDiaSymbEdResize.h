#pragma once

#include <QDialog>

#include <cstdint>

// The new size of the symbol editor's image; OK corrects sizes outside 1 to the display's size,
// says so and stays open.
class CDiaSymbEdResize final : public QDialog
{
public:
    explicit CDiaSymbEdResize(QWidget* parent = nullptr);

    std::uint32_t m_newWidth = 0;
    std::uint32_t m_newHeight = 0;

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;
};
