/*
 * Connects I/O naming to its dialogs: the installed callback picks one by source and runs it
 * modally over the active window.
 */
#include "dialogs/setup/NameSourceDialogs.h"

#include "dialogs/setup/CDiaOrlanIONaming.h"
#include "dialogs/setup/CDiaTewIONaming.h"
#include "model/IONamingDrvInt.h"

#include <QApplication>

void RegisterNameSourceDialogs()
{
    IONamingDrvInt::InstallNameSourceDialogs([](IONamingDrvInt& owner, IONamingDrvInt::NameSource source) {
        if (source == IONamingDrvInt::NameSource::Orlan)
            return CDiaOrlanIONaming(owner, QApplication::activeWindow()).exec() == QDialog::Accepted;
        // Any source but Orlan comes here; true means the dialog was accepted.
        return CDiaTewIONaming(owner, QApplication::activeWindow()).DoModal() == QDialog::Accepted;
    });
}
