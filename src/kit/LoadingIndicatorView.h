#pragma once

#include <QColor>
#include <QWidget>

class LoadingStyleView;

// A small activity indicator that says nothing about progress: one of four moving drawings in
// one colour and size. It moves only while it is on screen; before it first appears, and once
// it has been taken off screen, it stands still at its rest values, and each new appearance
// starts the movement anew (a minimised window only pauses it). Style, colour and size are
// fixed for its life. It takes its style's frame among its neighbours, and the drawing may reach
// past it (the grown pulse, the outer half of a ring's stroke) without moving them. Main thread.
class LoadingIndicatorView : public QWidget
{
    Q_OBJECT

public:
    enum class LoadingStyle { pulse, rotate, dots, wave };
    Q_ENUM(LoadingStyle)

    explicit LoadingIndicatorView(LoadingStyle style = LoadingStyle::pulse, const QColor &color = defaultColor(),
                                  double size = 40, QWidget *parent = nullptr);

    LoadingStyle style() const { return m_style; }
    QColor color() const;
    double size() const;
    bool isAnimating() const;
    // The view of the chosen style, which draws it.
    LoadingStyleView *styleView() const { return m_styleView; }

    static QColor defaultColor();

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    LoadingStyle m_style;
    LoadingStyleView *m_styleView;
};
