#pragma once

#include "drivers/DriverSelection.h"
#include "uikit/CDiaGeneral.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class DProject;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Terminal;

// "Project Settings": the project's terminal model, the drivers of controllers 1 and 2 and the
// colour scheme. For File/New it makes the new project; from the File menu it moves the open
// project to the chosen model and drivers. The change is carried out whole or not at all: objects
// the new model cannot hold are removed only after the user agreed, before anything changed.
class CDiaProjSet final : public CDiaGeneral
{
public:
    // Control ids.
    enum : int {
        kTerminalGroup = 1040, kModelText = 1004, kChangeTerminal = 1007,
        kController1Group = 1041, kDriver1Text = 1005, kChangeController1 = 978,
        kController2Group = 1043, kDriver2Text = 1008, kChangeController2 = 979,
        kSchemeGroup = 1042, kSchemeText = 1006, kChangeScheme = 483,
        kModelList = 480, kSchemeList = 865, kDriver1Edit = 520,
    };

    // The open project's settings.
    explicit CDiaProjSet(QWidget* parent = nullptr);
    // newProject: File/New; a default project is made current for the dialog and goes again unless
    // the dialog applied its settings.
    CDiaProjSet(bool newProject, QWidget* parent = nullptr);
    ~CDiaProjSet() override;

    // Runs the dialog (modally, unless a runner is installed): 1 for OK, else 0.
    int DoModal();
    // How DoModal runs the dialog; tests answer it. An empty runner restores the modal run.
    using Runner = std::function<int(CDiaProjSet&)>;
    static Runner SetRunner(Runner runner);

    // Whether OK carried a change out (a declined deletion closes the dialog without one).
    bool IsApplied() const { return m_applied; }
    DProject* GetEditedProject() const { return m_project; }
    std::uint32_t GetSelectedModel() const { return m_modelId; }
    const DriverSelection& GetSelection(int controller) const { return controller == 2 ? m_slot2 : m_slot1; }
    const std::string& GetSchemeName() const { return m_schemeName; }

    // The handlers of the buttons and of the hidden model list.
    void OnChangeTerminal();
    // Takes the model named displayName (a catalogue text) as the selected one.
    void ApplyTerminalSelection(const std::string& displayName);
    void OnChangeController1();
    // Takes a chosen driver for controller 1 or 2 (the driver choice's OK).
    void SetSelection(int controller, const DriverSelection& selection);
    void OnChangeController2();
    void OnChangeColorScheme();

protected:
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    // Only an applied change of the open project marks its document; a new project is marked by
    // File/New itself.
    bool MarksDocumentModified() const override { return m_applied && !m_newProject; }

private:
    void Build();
    void UpdateColorSchemeControls(const Terminal* terminal);
    void UpdateController2Controls(const Terminal& terminal);
    // Selects name in the scheme list (its first entry when absent) and shows it.
    void SelectScheme(const std::string& name, bool keepUnlisted = false);
    bool ChooseController(int controller);
    // The project the dialog made for File/New goes again, and the previous one is current.
    void DeleteCreatedProject();
    bool ApplyChange();

    bool m_newProject = false;
    bool m_applied = false;
    DProject* m_project = nullptr;          // the edited project
    DProject* m_previousProject = nullptr;  // the current project before File/New
    DProject* m_createdProject = nullptr;   // made by this dialog, one of DMain's children
    std::uint32_t m_modelId = 0;
    std::string m_modelName;                // the registry name of the selected model
    std::string m_modelDisplayName;
    std::string m_schemeName;
    DriverSelection m_slot1;
    DriverSelection m_slot2;

    QLabel* m_modelText = nullptr;
    QLabel* m_driver1Text = nullptr;
    QLabel* m_driver2Text = nullptr;
    QLabel* m_schemeText = nullptr;
    QLineEdit* m_driver1Edit = nullptr;
    QGroupBox* m_controller2Group = nullptr;
    QGroupBox* m_schemeGroup = nullptr;
    QPushButton* m_changeController2 = nullptr;
    QPushButton* m_changeScheme = nullptr;
    QComboBox* m_modelList = nullptr;
    QComboBox* m_schemeList = nullptr;
};

// File/New: the settings dialog in new-project mode; true when it made the new project current.
bool RunNewProjectSettings();
// Registers the dialog as the project settings launcher's.
void RegisterProjectSettingsDialog();
