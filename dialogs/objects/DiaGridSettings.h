#pragma once

#include "uikit/CDiaGeneral.h"

#include <cstdint>

class QAbstractButton;
class QLineEdit;

// The graphic editors' grid: snapping, the spacing in pixels or the number of divisions of the
// display, and whether the grid is drawn. The grid is the program's, not the project's: OK keeps it
// in the profile and redraws the views without marking the document modified, and only an OK the
// grid accepts changes it.
class DiaGridSettings : public CDiaGeneral
{
    Q_OBJECT
public:
    static constexpr int kIdSnap = 559;
    static constexpr int kIdInvisible = 560;
    static constexpr int kIdSpacingMode = 1393;
    static constexpr int kIdDivisionsMode = 1394;
    static constexpr int kIdSpacingY = 558;
    static constexpr int kIdSpacingX = 562;
    static constexpr int kIdDivisionsY = 572;
    static constexpr int kIdDivisionsX = 574;

    explicit DiaGridSettings(QWidget* parent = nullptr);
    ~DiaGridSettings() override;

    // The editor's command: runs the dialog modally; true when it ended with OK.
    static bool Run();

protected:
    void DoDataExchange(DataExchange& dx) override;
    void PreInitDialog() override;
    void OnPostInit() override;
    bool Validate() override;
    void StoreData() override;
    bool MarksDocumentModified() const override { return false; }

private:
    enum class Derived { SpacingX, SpacingY, DivisionsX, DivisionsY };
    // Reads the controls, derives one value from its partner and shows it.
    void Derive(Derived what);
    void DeriveByMode();
    void EnableControls();
    void SetMode(int mode);

    std::int32_t m_snap = 0;
    std::int32_t m_invisible = 0;
    int m_modeChoice = 1;   // the radios' index: 0 spacing, 1 divisions
    int m_mode = 1;         // the current mode, changed at once by the radios
    std::uint32_t m_spacingX = 0;
    std::uint32_t m_spacingY = 0;
    std::uint32_t m_divisionsX = 0;
    std::uint32_t m_divisionsY = 0;
    QAbstractButton* m_snapCheck;
    QAbstractButton* m_invisibleCheck;
    QAbstractButton* m_spacingRadio;
    QAbstractButton* m_divisionsRadio;
    QLineEdit* m_edits[4];  // spacing vertical, horizontal; divisions vertical, horizontal
};
