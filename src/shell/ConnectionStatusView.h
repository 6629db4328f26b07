#pragma once

#include "ConnectionMonitor.h"

#include <QPointer>
#include <QWidget>

class QLabel;
class RepeatingAnimation;

// The compact connection status: a coloured dot, a small spinner while checking and "API";
// hovering shows the state's description above it, a click starts a check (also while one
// runs). No screen shows it. Main thread.
class ConnectionStatusView : public QWidget
{
    Q_OBJECT

public:
    explicit ConnectionStatusView(ConnectionMonitor *connectionMonitor, QWidget *parent = nullptr);
    ~ConnectionStatusView() override;

    bool showTooltip() const { return m_showTooltip; }
    QString tooltipText() const;
    QColor dotColor() const;
    bool isSpinnerShown() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void setShowTooltip(bool show);
    void placeTooltip();

    QPointer<ConnectionMonitor> m_monitor;
    bool m_showTooltip = false;
    double m_spinnerAngle = 0;
    QLabel *m_tooltip = nullptr;
    RepeatingAnimation *m_spinner;
};
