#pragma once

#include "kit/PreparedText.h"
#include "runtime/ConnectionMonitor.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class Animation;
class QLabel;
class RepeatingAnimation;

// The compact status view's colour of each state.
QColor connectionStatusColor(ConnectionStatus status);

// The compact connection status: a coloured dot, a small spinner while checking and "API";
// hovering shows the state's description above it, a click starts a check (also while one
// runs). The spinner turns only while it is shown. No screen shows it. Main thread.
class ConnectionStatusView : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectionStatusView(ConnectionMonitor *connectionMonitor, QWidget *parent = nullptr);
    ~ConnectionStatusView() override;

    bool showTooltip() const { return m_showTooltip; }
    QString tooltipText() const;
    // The state's colour, which the dot heads to over 0.3 s after a change.
    QColor dotColor() const;
    // The colour the dot is drawn in at this moment.
    QColor shownDotColor() const { return m_shownDotColor; }
    bool isSpinnerShown() const;
    // Whether the spinner's animation is ticking.
    bool isSpinnerTurning() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setShowTooltip(bool show);
    void placeTooltip();
    void followStatus();
    void followSpinner();
    QRect spinnerRect() const;

    QPointer<ConnectionMonitor> m_monitor;
    bool m_showTooltip = false;
    double m_spinnerAngle = 0;
    QLabel *m_tooltip = nullptr;
    QColor m_shownDotColor;
    QColor m_fromDotColor;
    Animation *m_dotTransition;
    RepeatingAnimation *m_spinner;
    PreparedText m_apiText;
};
