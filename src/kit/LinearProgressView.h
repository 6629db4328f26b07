#pragma once

#include <QColor>
#include <QWidget>

class Animation;

// A horizontal progress bar as wide as it is offered: a rounded track and a rounded fill from
// the leading edge over the fraction, fading slightly towards its end. A new fraction moves the
// fill's end from the old one over 0.3 s, ease-in-out. Main thread.
class LinearProgressView : public QWidget
{
    Q_OBJECT

public:
    explicit LinearProgressView(double progress, const QColor &color = defaultColor(), double height = 4,
                                QWidget *parent = nullptr);

    void setProgress(double progress);
    // The track's colour; the elevated surface unless a caller on that very surface needs
    // one that stands out from it.
    void setTrackColor(const QColor &color);

    double progress() const { return m_progress; }
    // The fraction drawn now, on its way to progress().
    double shownProgress() const { return m_shownProgress; }
    QColor color() const { return m_color; }
    QColor trackColor() const { return m_trackColor; }
    double barHeight() const { return m_height; }

    QSize sizeHint() const override;

    static QColor defaultColor();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double m_progress;
    double m_shownProgress;
    QColor m_color;
    QColor m_trackColor;
    double m_height;
    Animation *m_slide;
};
