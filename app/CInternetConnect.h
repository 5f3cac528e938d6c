#pragma once

#include <QDialog>

// "Connect to Internet": whether the driver download goes to the server directly or through the
// system's proxy, kept in "Settings"/"UseDirectInternetConnection" ("Yes" or "No").
class CInternetConnect final : public QDialog
{
public:
    enum : int { IDC_DIRECT = 1392 };

    explicit CInternetConnect(QWidget* parent = nullptr);

    static bool IsDirectConnection();
    void accept() override;
};
