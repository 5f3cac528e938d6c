/*
 * Ties one check box to a profile entry: the box is filled from it on construction and written
 * back only in accept, so cancelling keeps the stored choice.
 */
#include "app/CInternetConnect.h"

#include "platform/Profile.h"
#include "uikit/DialogBuilder.h"

#include <QCheckBox>

namespace {

constexpr const char* kSettings = "Settings";
constexpr const char* kDirectKey = "UseDirectInternetConnection";

} // namespace

CInternetConnect::CInternetConnect(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Connect to Internet"));
    DialogBuilder b(*this);
    b.Check(IDC_DIRECT, "Use direct internet connection (no proxy)")->setChecked(IsDirectConnection());
    b.OkCancel();
}

bool CInternetConnect::IsDirectConnection()
{
    // Only the exact text "Yes" counts as direct; a missing entry reads as "No".
    return Profile::GetString(kSettings, kDirectKey, "No") == "Yes";
}

void CInternetConnect::accept()
{
    Profile::WriteString(kSettings, kDirectKey, Control<QCheckBox>(*this, IDC_DIRECT)->isChecked() ? "Yes" : "No");
    QDialog::accept();
}
