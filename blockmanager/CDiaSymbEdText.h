#pragma once

#include <QDialog>

#include <string>

// The text of the symbol editor's Text tool and its font; the font stays with the editor.
class CDiaSymbEdText final : public QDialog
{
public:
    explicit CDiaSymbEdText(QWidget* parent = nullptr);

    void SetFont(const std::string& family, int pixelHeight);
    std::string GetText() const;
    const std::string& GetFontFamily() const { return m_fontFamily; }
    int GetFontHeight() const { return m_fontHeight; }

    // The "Font" button: the platform's font dialog; OK there replaces the font.
    void ChooseFont();

private:
    std::string m_fontFamily = "Arial";
    int m_fontHeight = 12;
};
