#pragma once

#include <QAbstractButton>

// One row of an analysis panel's selection: a ticked or empty square, then the name, as
// wide as the column with its content at the leading edge. Pressing it only reports the
// press; the panel ticks. Main thread.
class SelectionCheckBox : public QAbstractButton
{
    Q_OBJECT

public:
    explicit SelectionCheckBox(const QString &name, QWidget *parent = nullptr);

    void setTicked(bool ticked);
    bool isTicked() const { return m_ticked; }
    QColor symbolColor() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_ticked = false;
};
