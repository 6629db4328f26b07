#pragma once

#include <QWidget>

class TextLabel;

// A figure over its name: the value above, the label below (the reverse of the constructor's
// order), centred, 2 points apart. Main thread.
class StatisticItem : public QWidget
{
    Q_OBJECT

public:
    StatisticItem(const QString &label, const QString &value, QWidget *parent = nullptr);

    QString label() const;
    QString value() const;

private:
    TextLabel *m_valueLabel;
    TextLabel *m_labelLabel;
};
