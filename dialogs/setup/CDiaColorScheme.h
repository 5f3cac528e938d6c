#pragma once

#include "model/DColorScheme.h"
#include "uikit/CColorSelectButton.h"
#include "uikit/CDiaGeneral.h"

#include <QComboBox>

#include <filesystem>
#include <string>

class CColorFieldListBox;
class DBase;
class QCheckBox;
class QPushButton;
class Terminal;

// The scheme list: it asks to be refilled each time it drops down, so that files saved or deleted
// meanwhile show.
class CSchemeComboBox : public QComboBox
{
    Q_OBJECT
public:
    using QComboBox::QComboBox;
    void showPopup() override;

Q_SIGNALS:
    void aboutToDropDown();
};

// "Color Scheme": picks a scheme of the terminal family's colour folder or the built-in one,
// changes the colours of its entries, saves it under a name, deletes a scheme file and applies the
// scheme to every object of the project.
class CDiaColorScheme : public CDiaGeneral, public ColorSchemeTarget
{
    Q_OBJECT
public:
    enum : int {
        IDC_SCHEME = 865, IDC_SHOW_LABEL = 872, IDC_SHOW = 870, IDC_FIELDS = 713, IDC_SELECTION_LABEL = 868,
        IDC_EDIT_COLOR = 869, IDC_SAVE_AS = 871, IDC_DELETE = 223, IDC_APPLY = 224, IDC_APPLY_ALL = 706
    };
    // The button colour of a selection whose entries differ.
    static constexpr std::uint32_t kMixed = 65535;

    explicit CDiaColorScheme(QWidget* parent = nullptr);

    void SetTerminal(Terminal& terminal) { m_terminal = &terminal; }
    void SetSchemeName(const std::string& name) { m_name = name; }
    void DisableApply() { m_noApply = true; }
    std::string GetSchemeName() const { return m_name; }
    const DColorScheme& GetWorkingScheme() const { return m_scheme; }

    void ApplyColorToSelection() override;
    // 1 when the selected scheme is loaded into the working scheme.
    int LoadSelectedScheme();
    // Gives the object's colour fields the working scheme's colours.
    void ApplySchemeToObject(DBase& object);

    void OnSaveAs();
    void OnDelete();
    void OnApply();
    void accept() override;

protected:
    void OnPostInit() override;
    bool MarksDocumentModified() const override { return false; }
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The name prompt; false on Cancel. Tests answer it themselves.
    virtual bool AskName(std::string& name, const std::string& groupText);

private:
    void FillFields();
    void OnSelectionChanged();
    void OnSchemeChosen();
    void OnFilterChosen();
    void RefillSchemes();
    void OnDropDown();
    void SelectName(const std::string& name);
    void UpdateDelete();
    bool IsCurrentDefault() const;
    // The scheme file of a plain name in the user's colour folder, where it is saved; empty for any
    // other name.
    std::filesystem::path SchemeFile(const std::string& name) const;
    // The file the scheme of a plain name is read from: the user's, else the shipped one; empty
    // for any other name.
    std::filesystem::path SchemeFileToRead(const std::string& name) const;
    // Writes the working scheme; false (reported by the caller) when it could not.
    bool WriteScheme(const std::filesystem::path& file);
    void SetButtonColor(std::uint32_t colour);
    std::uint32_t FilterBits() const;

    Terminal* m_terminal = nullptr;  // borrowed from the caller
    DColorScheme m_scheme;
    std::string m_name;
    std::filesystem::path m_folder;  // the user's colour folder
    bool m_folderKnown = false;
    bool m_noApply = false;
    CSchemeComboBox* m_schemes;
    QComboBox* m_filter;
    CColorFieldListBox* m_fields;
    CColorSchemeSelectButton* m_button;
    QPushButton* m_delete;
    QPushButton* m_apply;
    QCheckBox* m_applyAll;
};

// Registers the colour scheme dialog as the one the project settings run.
void RegisterColorSchemeDialogRunner();
