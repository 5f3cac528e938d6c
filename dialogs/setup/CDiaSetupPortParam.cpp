/*
 * Edits the line settings and connection of one DPortConfig by loading them into members,
 * exchanging these with the controls, checking them and storing them. The mode settles at
 * construction which configuration is edited and which is its counterpart. The counterpart is not
 * just read: Validate may write its connection, so that method has an effect beyond its result.
 */
#include "dialogs/setup/CDiaSetupPortParam.h"

#include "core/StringTable.h"
#include "model/DPortSel.h"
#include "model/DSetup.h"
#include "model/ProjectAccessors.h"
#include "uikit/DataExchange.h"
#include "uikit/DialogBuilder.h"
#include "uikit/PortMenus.h"
#include "uikit/QtText.h"

#include <QComboBox>

namespace {

constexpr unsigned kStringRS232 = 11401, kStringRS422 = 11402, kStringPort = 15041;
constexpr std::uint32_t kConnectionRS232 = 1, kConnectionRS422 = 2;

} // namespace

// Only modes 1 and 2 pass; the constructor relies on this, since it treats everything other than 1
// as 2.
std::unique_ptr<CDiaSetupPortParam> CDiaSetupPortParam::Create(int mode, QWidget* parent)
{
    DSetup* setup = GetProjectSetup();
    if (!setup || (mode != 1 && mode != 2))
        return nullptr;
    return std::unique_ptr<CDiaSetupPortParam>(new CDiaSetupPortParam(*setup, mode, parent));
}

CDiaSetupPortParam::CDiaSetupPortParam(DSetup& setup, int mode, QWidget* parent)
    : CDiaGeneral(parent),
      m_config(mode == 1 ? setup.GetRS232Config() : setup.GetRS422Config()),
      m_other(mode == 1 ? setup.GetRS422Config() : setup.GetRS232Config()),
      m_mode(mode)
{
    // The order of the build calls sets the order of the controls, which is why the connection
    // sits between the two parts of m_line.
    DialogBuilder builder(*this);
    m_line.BuildBaudrate(builder);
    m_connectionCombo = builder.Combo(IDC_CONNECTION, "&Connection:");
    m_line.BuildGroups(builder);
    builder.OkCancel();
    // Where the connection can change, the ports are named by number.
    setWindowTitle(ToQt(m_config.m_connection.IsAvailable()
                            ? LoadResString(kStringPort) + (mode == 1 ? "1" : "2")
                            : LoadResString(mode == 1 ? kStringRS232 : kStringRS422)));
}

CDiaSetupPortParam::~CDiaSetupPortParam() = default;

PortLineControls::Fields CDiaSetupPortParam::LineFields() const
{
    return {m_config.m_baudrate, m_config.m_parity, m_config.m_dataBits, m_config.m_stopBits};
}

void CDiaSetupPortParam::PreInitDialog()
{
    // The line members are loaded before OnPostInit and the first exchange use them.
    m_line.Load(LineFields());
    if (m_config.m_connection.IsAvailable())
        m_connection = m_config.m_connection.GetText();
}

void CDiaSetupPortParam::DoDataExchange(DataExchange& dx)
{
    dx.Text(m_connectionCombo, m_connection);
    m_line.Exchange(dx);
}

void CDiaSetupPortParam::OnPostInit()
{
    m_line.PostInit(LineFields());
    // An unavailable connection leaves the combo unfilled and greyed with its label; Validate and
    // StoreData then pass over it.
    if (m_config.m_connection.IsAvailable())
        FillConnectionComboBox(m_config, *m_connectionCombo);
    else
        EnableWithLabel(*m_connectionCombo, false);
}

bool CDiaSetupPortParam::Validate()
{
    const bool connectionUsed = m_config.m_connection.IsAvailable();
    const PortLineControls::Fields fields = LineFields();
    // Baudrate, then connection, then the remaining line settings: with several bad entries the
    // focus goes to the first in this order.
    if (fields.baudrate.IsAvailable() && !fields.baudrate.IsValidText(m_line.m_baudrate)) {
        m_line.BaudrateCombo()->setFocus();
        return false;
    }
    if (connectionUsed && !m_config.m_connection.IsValidText(m_connection)) {
        m_connectionCombo->setFocus();
        return false;
    }
    // Every check has to be passed before the write to m_other below, or a refused dialog would
    // already have changed the other port.
    if (!m_line.Validate(fields))
        return false;
    // The two ports never stay on one connection: the other one moves.
    if (connectionUsed && m_connection == m_other.m_connection.GetText())
        m_other.m_connection.SetValue(m_mode == 1 ? kConnectionRS422 : kConnectionRS232);
    return true;
}

void CDiaSetupPortParam::StoreData()
{
    m_line.Store(LineFields());
    // The same test as when loading, so an unavailable field is not overwritten with the member's
    // unset text.
    if (m_config.m_connection.IsAvailable())
        m_config.m_connection.SetText(m_connection);
}
