#pragma once

#include <QWidget>

class TextLabel;

// A label and value line of the settings screen's about card, the value at the trailing edge.
// Main thread.
class SettingsInfoRow : public QWidget
{
    Q_OBJECT

public:
    SettingsInfoRow(const QString &label, const QString &value, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;
    TextLabel *valueLabel() const { return m_value; }

private:
    TextLabel *m_label;
    TextLabel *m_value;
};
