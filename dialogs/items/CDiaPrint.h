#pragma once

#include <QPrintDialog>

#include <cstdint>

class PrintSelection;
class QShowEvent;
class QWidget;

// "Print project": the platform's print dialog with a tab that chooses the parts of the project
// to print, on DMain's print selection, saved in the profile when the user confirms; or on a print
// selection of a view's own, which is never saved.
class CDiaPrint final : public QPrintDialog
{
public:
    enum : int {
        IDC_COVER_PAGE = 1026, IDC_CONTENTS = 1027, IDC_BLOCKS = 1031, IDC_ALL = 1004, IDC_INTERVAL = 1005,
        IDC_FROM = 1006, IDC_TO = 1007, IDC_INCLUDE = 1016, IDC_DRAW_TERMINAL = 1032, IDC_BLOCK_LIST = 1023,
        IDC_ALARMS = 1008, IDC_FUNCTION_KEYS = 1010, IDC_LEDS = 1011, IDC_MACROS = 631, IDC_LOGGERS = 1558,
        IDC_DDX = 632, IDC_TIME_CHANNELS = 1009, IDC_SYMBOLS = 530, IDC_TEXT_LIBRARY = 1017, IDC_SETUP = 1012,
        IDC_PASSWORDS = 1029, IDC_IO_NAMES_1 = 1300, IDC_IO_NAMES_2 = 1301, IDC_IO_NAMES_INTERN = 1302,
        IDC_XREF = 1020, IDC_XREF_AS_VIEW = 1021, IDC_BLOCK_MANAGER = 1018, IDC_FIT_TO_PAGE = 702,
        IDC_SCALE = 703, IDC_SCALE_TEXT = 865, IDC_BDIA_AS_VIEW = 1022, IDC_TEST_RESULT = 1030,
        IDC_TEXT_STRIPS = 1019, IDC_FILL_STRIP_PAGE = 1028, IDC_COMPACT = 1013, IDC_MARK_ALL = 1025,
        IDC_MARK_NONE = 759, IDC_SAVE_SETTINGS = 1015, IDC_PREVIEW = 891,
    };

    // Whether a printer is installed; the one place the program asks. Tests replace the answer.
    using PrinterQuery = bool (*)();
    static PrinterQuery SetPrinterQuery(PrinterQuery query);

    explicit CDiaPrint(QPrinter* printer, QWidget* parent = nullptr);
    // On selection, saved in the profile only when keptInProfile.
    CDiaPrint(::PrintSelection& selection, bool keptInProfile, QPrinter* printer, QWidget* parent = nullptr);
    ~CDiaPrint() override;

    // The file the output file field shows as the dialog opens, in place of the shared printer's
    // file of the last print (a path in the file system's names); empty: the home folder, where the
    // user names the file.
    void SetProposedFile(const QString& path) { m_proposedFile = path; }
    // Without a printer the user is told and the answer is Cancel; else the print dialog runs.
    int exec() override;
    void accept() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    // The parts tab.
    QWidget& Parts() const { return *m_parts; }
    // Set by "Preview": the caller previews instead of printing.
    bool IsPreview() const { return m_preview; }
    // The tab back into the print selection; false, with the message shown, when a block number
    // is not one of 0..999.
    bool StoreSelection();
    // Stores, and saves in the profile when the selection is kept there; what OK does before the
    // print dialog's own OK.
    bool SaveSettings();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void Load();
    void ApplyEnableRules();
    void MarkAll(bool checked);
    bool IsChecked(int id) const;
    void SetChecked(int id, bool checked);

    ::PrintSelection& m_selection;  // the print dialog names an option PrintSelection
    bool m_keptInProfile;
    QWidget* m_parts;
    bool m_preview = false;
    QString m_proposedFile;
};
