#pragma once

#include <QDialog>

#include <memory>

class CQMListCtrl;
class TagServer;

// Lists the error texts a tag server reports, one row each, until the user closes it.
class CDiaTagBridgeErrors final : public QDialog
{
    Q_OBJECT
public:
    static constexpr int IDD = 498;
    static constexpr int IDC_LIST = 712;

    CDiaTagBridgeErrors(std::shared_ptr<TagServer> server, QWidget* parent = nullptr);

    CQMListCtrl& List() const { return *m_list; }

private:
    std::shared_ptr<TagServer> m_server;
    CQMListCtrl* m_list;
};
