#pragma once

#include <QPushButton>
#include <QTimer>

#include <memory>

class CBubble;
class CColorField;
class DataExchange;
class DFColor;

// A push button that shows a terminal colour as a swatch, names its palette index in a balloon
// while the mouse rests on it, and on a click lets the user pick another colour in the colour
// selection dialog. A picked colour marks the containing dialog, page or view modified. The value
// 0xFFFF means no colour: the swatch is hidden then, and while the button is disabled.
class CColorSelectButton : public QPushButton
{
    Q_OBJECT
public:
    static constexpr std::uint32_t kNoColor = 0xFFFF;

    explicit CColorSelectButton(const QString& caption = {}, QWidget* parent = nullptr);
    ~CColorSelectButton() override;

    // The button keeps a copy of the field.
    void SetColor(const DFColor& color);
    DFColor& GetColor() const { return *m_color; }
    QWidget* GetNotifyWnd() const;
    CColorField* GetSwatch() const { return m_swatch; }
    CBubble& Balloon() const { return *m_balloon; }
    QString GetTipText() const { return m_tipText; }
    // How often the swatch was refreshed (shown or hidden and repainted).
    int RefreshCount() const { return m_refreshes; }

    // What a click opens: the colour selection dialog on the colour; true on OK, with changed set
    // when the colour differs. One for the program; without one a click changes nothing.
    using ColorPicker = bool (*)(DFColor& color, bool& changed, QWidget* parent);
    static ColorPicker SetColorPicker(ColorPicker picker);

    // The creator's settings: whether a pick marks the parent modified, and the command id the
    // button sends (NotifyCommand) after a changed pick (0: none).
    bool m_markParentModified = true;
    int m_notifyCommandId = 0;

    // Opens the colour selection dialog; true when a colour was confirmed.
    virtual bool OnClicked();

Q_SIGNALS:
    void NotifyCommand(int commandId);

protected:
    // The picking itself: refreshes, asks, takes the value on OK.
    bool Pick(bool& changed);
    void MarkParentModified();
    void RefreshSwatch();
    virtual bool ClickOpens() const { return true; }

    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void CreateSwatch();
    void PointerAt(QPoint global);
    void ShowTip();
    void HideTip();

    CColorField* m_swatch = nullptr;  // a child, made on the first paint
    CBubble* m_balloon;
    QString m_tipText;
    bool m_tipShown = false;
    bool m_inside = false;
    QPoint m_lastPosition;
    bool m_pressed = false;
    std::unique_ptr<DFColor> m_color;
    QTimer m_pointerTimer;
    int m_refreshes = 0;
};

// The main frame's palette buttons: a click does not open the dialog; the frame calls PickColor.
class CColorSelectButtonModeLess : public CColorSelectButton
{
    Q_OBJECT
public:
    using CColorSelectButton::CColorSelectButton;

    // True when the user confirmed a colour.
    bool PickColor();

protected:
    bool ClickOpens() const override { return false; }
};

// What the colour scheme dialog does with a picked colour: every selected entry takes it.
class ColorSchemeTarget
{
public:
    virtual ~ColorSchemeTarget() = default;
    virtual void ApplyColorToSelection() = 0;
};

// The colour scheme dialog's button: a colour confirmed in the colour selection goes on to every
// selected entry of the dialog.
class CColorSchemeSelectButton : public CColorSelectButton
{
    Q_OBJECT
public:
    using CColorSelectButton::CColorSelectButton;

    void SetSchemeDialog(ColorSchemeTarget* dialog) { m_dialog = dialog; }
    bool OnClicked() override;

private:
    ColorSchemeTarget* m_dialog = nullptr;  // borrowed
};

// Loading sets the button from the field; saving copies the button's colour into the field.
void DDX_ColorSelectButton(DataExchange& dx, CColorSelectButton* button, DFColor& field);
