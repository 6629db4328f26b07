#pragma once

#include <QColor>
#include <QWidget>

// The plain determinate progress bar of a scan: a capsule track as wide as it is offered and,
// over it, a fill in one solid tint from the leading edge over the fraction, clipped to the
// track's rounded ends. A fraction outside 0 to 1 shows as the nearer end; a new fraction shows
// at once. Main thread.
class DeterminateProgressBar : public QWidget
{
    Q_OBJECT

public:
    static constexpr double kHeight = 4;

    explicit DeterminateProgressBar(const QColor &tint, QWidget *parent = nullptr);

    void setProgress(double progress);

    double progress() const { return m_progress; }
    QColor color() const { return m_tint; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_tint;
    double m_progress = 0;
};
