#pragma once

#include <QColor>
#include <QWidget>

class ToggleSwitch;

// A switch row of the settings screen: title and subtitle at the left, the switch tinted
// with its colour at the right, on an elevated rounded background. Main thread.
class SettingsToggleView : public QWidget
{
    Q_OBJECT

public:
    SettingsToggleView(const QString &title, const QString &subtitle, bool isOn, const QColor &color,
                       QWidget *parent = nullptr);

    bool isOn() const;
    void setOn(bool isOn);
    QString title() const { return m_title; }
    ToggleSwitch *toggle() const { return m_toggle; }

signals:
    void toggled(bool isOn);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_title;
    ToggleSwitch *m_toggle;
};
