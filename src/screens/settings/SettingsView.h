#pragma once

#include <QList>
#include <QWidget>

class QScrollArea;
class SettingsInfoRow;
class SettingsToggleView;

// The settings screen: a notification card with two switches that nothing reads or stores,
// and an about card of five fixed lines, scrolling when taller than the window. Each new
// screen starts with notifications on and sound alerts off. Main thread.
class SettingsView : public QWidget
{
    Q_OBJECT

public:
    explicit SettingsView(QWidget *parent = nullptr);

    bool enableNotifications() const { return m_enableNotifications; }
    bool enableSoundAlerts() const { return m_enableSoundAlerts; }

    SettingsToggleView *notificationsToggle() const { return m_notifications; }
    SettingsToggleView *soundAlertsToggle() const { return m_soundAlerts; }
    const QList<SettingsInfoRow *> &infoRows() const { return m_infoRows; }
    QScrollArea *scrollArea() const { return m_scrollArea; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_enableNotifications = true;
    bool m_enableSoundAlerts = false;
    SettingsToggleView *m_notifications;
    SettingsToggleView *m_soundAlerts;
    QList<SettingsInfoRow *> m_infoRows;
    QScrollArea *m_scrollArea;
};
