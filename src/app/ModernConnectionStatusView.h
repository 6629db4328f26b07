#pragma once

#include "runtime/ConnectionMonitor.h"

#include <QColor>
#include <QPointer>
#include <QWidget>

class Animation;
class RepeatingAnimation;
class SymbolButton;

// The sidebar's connection card: a header, then a framed box with a status dot in a pulsing
// halo (and, while checking, a turning arc), the state's two lines and a re-check button that is disabled while a check
// runs. Follows the monitor's changes in place; colours change over 0.3 s. The halo repaints
// the card only when its drawing visibly changes, and nothing runs while the card is hidden
// or the turning arc has gone. Main thread.
class ModernConnectionStatusView : public QWidget
{
    Q_OBJECT

public:
    explicit ModernConnectionStatusView(ConnectionMonitor *connectionMonitor, QWidget *parent = nullptr);

    static QColor statusColor(ConnectionStatus status);
    static QString statusText(ConnectionStatus status);
    static QString statusDescription(ConnectionStatus status);

    // What the card shows now.
    ConnectionStatus shownStatus() const { return m_status; }
    QString shownText() const;
    QString shownDescription() const;
    // The colour the card is heading to (the colours take 0.3 s to get there).
    QColor targetColor() const { return statusColor(m_status); }
    // The colour of the frame, halo and dot at this moment.
    QColor currentColor() const { return m_currentColor; }
    bool isArcShown() const { return m_status == ConnectionStatus::checking; }
    bool isRefreshEnabled() const;
    // How far the texts, colours and the button's look have gone to the current state (0 to 1,
    // along the 0.3 s curve).
    double stateTransition() const { return m_stateTransition; }
    bool pulseAnimation() const { return m_pulseAnimation; }
    // The halo's diameter at its last frame.
    double haloDiameter() const { return m_haloDiameter; }
    double arcAngle() const { return m_arcAngle; }
    double arcOpacity() const { return m_arcOpacity; }
    // Whether the halo's and the arc's animations are ticking.
    bool isHaloBreathing() const;
    bool isArcTurning() const;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void follow();
    void applyTransition(double progress);
    void setHaloDiameter(double diameter);
    void setArcAngle(double angle);

    QPointer<ConnectionMonitor> m_monitor;
    ConnectionStatus m_status;
    bool m_pulseAnimation = false;
    QColor m_currentColor;
    QColor m_fromColor;
    double m_arcOpacity;
    double m_fromArcOpacity = 0;
    double m_buttonDisabledLook = 0;
    double m_stateTransition = 1;
    double m_fromButtonDisabledLook = 0;
    double m_haloDiameter = 20;
    double m_arcAngle = 0;

    class StatusRow;
    StatusRow *m_statusRow;
    SymbolButton *m_refreshButton;
    Animation *m_transition;
    Animation *m_halo;
    RepeatingAnimation *m_arcTurn;
};
