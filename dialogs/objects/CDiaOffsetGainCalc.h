#pragma once

#include "uikit/CDiaGeneral.h"

#include <cstdint>
#include <string>

class QLineEdit;

// Computes offset and gain from a controller value range and the panel value range it shows as,
// and hands them to the calling page's offset and gain edits. Each end of the panel range comes
// from a window's text, a double or an integer of the caller (the first given) and goes back there.
class CDiaOffsetGainCalc : public CDiaGeneral
{
    Q_OBJECT
public:
    enum ControlId : int { kPanelLow = 943, kPanelHigh = 944, kControllerLow = 945, kControllerHigh = 946,
                           kOffset = 947, kGain = 948 };

    CDiaOffsetGainCalc(QWidget* lowWindow, QWidget* highWindow, QWidget* offsetEdit, QWidget* gainEdit,
                       QWidget* parent = nullptr, double* lowDouble = nullptr, double* highDouble = nullptr,
                       std::int32_t* lowInteger = nullptr, std::int32_t* highInteger = nullptr);

    QLineEdit* Edit(int id) const;
    // Recomputes offset and gain from the four range edits; nothing before the set-up finished.
    void Recalculate();

protected:
    void OnPostInit() override;
    void StoreData() override;
    bool MarksDocumentModified() const override { return false; }

private:
    struct End
    {
        QWidget* window;
        double* real;
        std::int32_t* integer;
        std::string shown;  // the text the set-up showed, to tell whether the user changed it
    };

    void SetUpEnd(End& end, int id, double& value);
    void ReturnEnd(const End& end, int id);

    End m_low;
    End m_high;
    QWidget* m_offsetEdit;
    QWidget* m_gainEdit;
    double m_panelLow = 0.0;
    double m_panelHigh = 0.0;
    double m_controllerLow = 0.0;
    double m_controllerHigh = 0.0;
    double m_gain = 0.0;
    double m_offset = 0.0;
    bool m_initialised = false;
};
