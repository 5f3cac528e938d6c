#pragma once

#include <QDialog>

#include <cstdio>
#include <memory>
#include <string>

class QCheckBox;
class QLabel;
class QPushButton;

// The tip of the day: one tip at a time from the tips file beside the program, going on where the
// previous dialog stopped ("Tip"/"FilePos") as long as the file is unchanged ("Tip"/"TimeStamp").
// Building it reads the first tip and leaving it stores the position, whether or not it was shown.
class CTipDlg final : public QDialog
{
public:
    enum : int { IDC_PICTURE = 21024, IDC_STARTUP = 21025, IDC_NEXTTIP = 21026, IDC_TIPSTRING = 21027 };

    explicit CTipDlg(QWidget* parent = nullptr);
    ~CTipDlg() override;

    // Whether the dialog is to come up at start-up.
    bool ShowsAtStartup() const { return m_startup; }
    const std::string& GetTip() const { return m_tip; }

    // The tips file of a try: first the active language table's own, then "tips.txt". Answers
    // whether the path differs from the one this function produced last in this program run.
    static bool GetTipsFilePath(std::string& path, bool secondTry);

    void ShowNextTip();
    // "Close": stores whether the dialog comes up at start-up. Esc leaves the setting as it is.
    void accept() override;

private:
    bool ReadNextTip(std::string& tip);
    void ShowTip();

    bool m_startup = true;
    std::string m_tip;
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> m_file{nullptr, &std::fclose};
    QCheckBox* m_startupBox = nullptr;
    QLabel* m_tipText = nullptr;
    QPushButton* m_nextTip = nullptr;
};
