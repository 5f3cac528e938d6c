/*
 * Turns the driver's configuration table into a modal Qt form and carries the user's entries back
 * as strings. While a control is built, a closure that reads its text is stored in table order, so
 * index i means the same entry in the building loop and in the loop that applies the values. The
 * driver is only read until the dialog is accepted; the new values then go in between
 * StartConfiguration and EndConfiguration.
 */
#include "driverlibs/ConfigureDialog.h"

#include "driverlibs/TableDriver.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QSpinBox>

#include <functional>

namespace driverkit {

namespace {

QString FromAnsi(std::string_view text)
{
    // The size is passed along because a string_view need not end in a terminator.
    return QString::fromLatin1(text.data(), qsizetype(text.size()));
}

std::string ToAnsi(const QString& text)
{
    return text.toLatin1().toStdString();
}

} // namespace

bool RunConfigureDialog(TableDriver& driver, const std::vector<PortChoice>& ports)
{
    // Widgets need a QApplication; the cast gives null for a plain QCoreApplication and for no
    // application at all.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    QDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(FromAnsi(driver.Table().description));
    auto* form = new QFormLayout(&dialog);
    std::vector<std::function<std::string()>> readers;
    for (std::size_t i = 0; i < driver.ConfigCount(); ++i) {
        const ConfigDef& config = driver.Table().configs[i];
        const QString value = FromAnsi(driver.ConfigValue(i));
        QWidget* control = nullptr;
        // Tested before the general choices branch, because the ports come from the caller and not
        // from the choices text.
        if (config.choices && std::string_view(config.name) == "Port") {
            auto* combo = new QComboBox(&dialog);
            for (const PortChoice& port : ports)
                combo->addItem(FromAnsi(port.name), QString::number(port.id));
            // findData gives -1 for a stored id that is not offered, and max turns that into the
            // first port.
            combo->setCurrentIndex(std::max(0, combo->findData(value)));
            readers.push_back([combo] { return ToAnsi(combo->currentData().toString()); });
            control = combo;
        } else if (config.choices) {
            auto* combo = new QComboBox(&dialog);
            combo->addItems(FromAnsi(config.choices).split(QLatin1Char('|')));
            combo->setCurrentText(value);
            readers.push_back([combo] { return ToAnsi(combo->currentText()); });
            control = combo;
        } else if (config.minimum <= config.maximum) {
            auto* spin = new QSpinBox(&dialog);
            spin->setRange(int(config.minimum), int(config.maximum));
            // Text that is no number becomes 0, and the spin box then clamps it: with a range of 1
            // to 31 it shows 1.
            spin->setValue(value.toInt());
            readers.push_back([spin] { return std::to_string(spin->value()); });
            control = spin;
        } else {
            auto* edit = new QLineEdit(value, &dialog);
            edit->setMaxLength(254);
            readers.push_back([edit] { return ToAnsi(edit->text()); });
            control = edit;
        }
        control->setObjectName(FromAnsi(config.name));
        form->addRow(FromAnsi(config.label), control);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    form->addRow(buttons);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    driver.StartConfiguration();
    for (std::size_t i = 0; i < readers.size(); ++i)
        driver.SetConfiguration(driver.Table().configs[i].name, readers[i]());
    driver.EndConfiguration();
    return true;
}

} // namespace driverkit
