#pragma once

#include <QDialog>

#include <string>

// The licence text viewer: "license.txt" beside the program in a read-only box whose lines are not
// wrapped.
class CLicense final : public QDialog
{
public:
    enum : int { IDC_LICENSE_TEXT = 1520 };

    // Reads the file; a file that cannot be read is reported and the viewer stays empty.
    explicit CLicense(QWidget* parent = nullptr);

    // Every line followed by carriage return, carriage return, line feed: the soft line break of the
    // edit box the text was written for.
    const std::string& GetText() const { return m_text; }

private:
    std::string m_text;
};
