#pragma once

#include "drivers/DriverSelection.h"

#include <QDialog>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class DriverDll;
class QCheckBox;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class Terminal;

// Chooses brand, protocol and PLC model of one controller's driver among the installed driver
// libraries that the terminal model and its ports can use. Each list step loads the libraries it
// needs and unloads them before it returns. The dialog only chooses: the caller applies the choice.
class CDiaSelectPLC final : public QDialog
{
public:
    // Control ids.
    enum : int { kBrandList = 979, kProtocolList = 980, kModelList = 981, kShowAll = 1585 };

    CDiaSelectPLC(Terminal& terminal, const DriverSelection& controller1, const DriverSelection& controller2,
                  int controller, QWidget* parent = nullptr);
    ~CDiaSelectPLC() override;

    // The chosen selection after OK (three empty texts: controller 2 without driver).
    const DriverSelection& GetSelection() const { return m_selection; }
    // The chosen model's display text.
    const std::string& GetModelText() const { return m_modelText; }
    // The terminal's port resource codes the drivers are asked about.
    const std::vector<std::uint16_t>& GetPortResources() const { return m_resources; }

    void accept() override;

private:
    struct BrandEntry
    {
        std::vector<std::string> paths;  // the libraries of this brand
    };
    struct ProtocolEntry
    {
        std::string path, driver, protocol;
        std::uint16_t protocolIndex = 0;
    };
    struct ModelEntry
    {
        std::string path, driver, protocol;
        std::uint16_t protocolIndex = 0;
        std::string model;
        std::uint16_t modelIndex = 0;
        std::string display;
    };

    void FillBrandList();
    void OnBrandChanged();
    void OnProtocolChanged();
    void OnModelChanged();
    bool IsModelUsable(DriverDll& driver, std::uint16_t protocol, std::uint16_t model);
    bool ProtocolHasUsableModel(DriverDll& driver, std::uint16_t protocol);
    bool DriverHasUsableModel(DriverDll& driver);
    // Selects the entry of text (letter case ignored), else the first entry; false when the
    // remembered text was not found.
    bool SelectRemembered(QListWidget& list, const std::string& text);
    bool SelectRemembered(QListWidget& list, QListWidgetItem* item);
    bool IsNoneSelected() const;

    Terminal& m_terminal;
    DriverSelection m_selection;
    std::string m_modelText;
    bool m_controller2;
    bool m_keepCurrent = false;
    std::vector<std::string> m_paths;
    std::vector<std::uint16_t> m_resources;
    // Records behind the list entries; an entry's data is its record's index.
    std::vector<BrandEntry> m_brands;
    std::vector<ProtocolEntry> m_protocols;
    std::vector<ModelEntry> m_models;

    QListWidget* m_brandList;
    QListWidget* m_protocolList;
    QListWidget* m_modelList;
    QCheckBox* m_showAll;
    QPushButton* m_ok;
};
