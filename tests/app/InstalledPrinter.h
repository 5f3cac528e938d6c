/*
 * Swaps CDiaPrint's printer query for one answering true, then hands back the query that swap
 * returned.
 */
#pragma once

#include "dialogs/items/CDiaPrint.h"

// Says a printer is installed while it lives.
class InstalledPrinter
{
public:
    InstalledPrinter() : m_previous(CDiaPrint::SetPrinterQuery([] { return true; })) {}
    ~InstalledPrinter() { CDiaPrint::SetPrinterQuery(m_previous); }
    // A copy would restore the query twice.
    InstalledPrinter(const InstalledPrinter&) = delete;
    InstalledPrinter& operator=(const InstalledPrinter&) = delete;

private:
    CDiaPrint::PrinterQuery m_previous;
};
