#pragma once

#include <QColor>
#include <QWidget>

// The small label under a result card's name (a significance or a signal): the text in
// caption-2 and its colour, padded 6 by 2 on a rounded fill of that colour at 0.2 opacity.
// Main thread.
class AnalysisBadge : public QWidget
{
    Q_OBJECT

public:
    AnalysisBadge(const QString &text, const QColor &color, QWidget *parent = nullptr);

    QString text() const { return m_text; }
    QColor color() const { return m_color; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_color;
};
