#pragma once

#include "uikit/CDiaGeneral.h"

#include <memory>

class QListWidget;
class QPushButton;

// "Setup Net Services": the model's network services, each on or off by its check mark, and the
// settings dialog of the selected one. The marks reach the project on "E&xit" and before a
// service's dialog opens.
class CDiaSetupNetServices final : public CDiaGeneral
{
public:
    enum : int { IDC_SERVICES = 984, IDC_EDIT = 1072 };

    // The dialog on the project's services; null without a setup.
    static std::unique_ptr<CDiaSetupNetServices> Create(QWidget* parent = nullptr);
    ~CDiaSetupNetServices() override;

    // "&Edit...": the marks stored, then the selected service's dialog; 1 when it ended with OK.
    int EditSelected();

protected:
    void OnPostInit() override;
    void StoreData() override;

private:
    explicit CDiaSetupNetServices(QWidget* parent);
    void StoreMarks();

    QListWidget* m_list;
    QPushButton* m_edit;
};
