#pragma once

#include <QDialog>

#include <string>
#include <vector>

class QComboBox;
class QListWidget;

// Chooses a terminal by family and firmware version. A terminal name is a family, a blank and a
// version: the family is the text before the last blank, the version text the rest from that
// blank on; a name without a blank is all version.
class CDialogSelectTerminal final : public QDialog
{
public:
    enum : int { kFamilyList = 984, kVersionList = 985 };

    explicit CDialogSelectTerminal(QWidget* parent = nullptr);

    // Takes every entry of the caller's terminal combo box in order, and the current name.
    void SetTerminalList(const QComboBox& terminals, const std::string& current);
    // The chosen name after OK.
    const std::string& GetTerminalName() const { return m_current; }

    static std::string FamilyOf(const std::string& name);
    static std::string VersionTextOf(const std::string& name);

    void accept() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FillVersionList();

    std::string m_current;
    std::vector<std::string> m_names;
    bool m_initialised = false;
    QListWidget* m_families;
    QListWidget* m_versions;
};
