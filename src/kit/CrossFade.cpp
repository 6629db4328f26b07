#include "CrossFade.h"

#include "Animation.h"
#include "FadeEffect.h"

#include <QPainter>
#include <QPointer>
#include <QWidget>

namespace {

// The old look, drawn at a falling opacity until it is gone.
class FadingLook : public QWidget
{
public:
    FadingLook(QWidget *area, const QPixmap &look, QPoint topLeft) : QWidget(area), m_look(look)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setGeometry(QRect(topLeft, look.deviceIndependentSize().toSize()));
        raise();
        show();
    }

    void setOpacity(double opacity)
    {
        m_opacity = opacity;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setOpacity(m_opacity);
        painter.drawPixmap(0, 0, m_look);
    }

private:
    QPixmap m_look;
    double m_opacity = 1.0;
};

} // namespace

namespace CrossFade {

QPixmap lookOf(QWidget *widget)
{
    return widget && widget->isVisible() ? widget->grab() : QPixmap();
}

void fadeOut(QWidget *area, const QPixmap &oldLook, QPoint topLeft, int durationMs, const QEasingCurve &curve)
{
    if (!area || oldLook.isNull())
        return;
    auto *overlay = new FadingLook(area, oldLook, topLeft);
    auto *animation = new Animation(overlay);
    QObject::connect(animation, &Animation::finished, overlay, &QObject::deleteLater);
    animation->start(1.0, 0.0, durationMs, curve, [overlay](double opacity) { overlay->setOpacity(opacity); });
}

void fadeIn(QWidget *widget, int durationMs, const QEasingCurve &curve)
{
    if (!widget || widget->graphicsEffect())
        return;
    auto *effect = new FadeEffect(0.0, widget);
    widget->setGraphicsEffect(effect);
    auto *animation = new Animation(effect);
    const QPointer<QWidget> target(widget);
    // Drawing through the effect costs a pixmap per frame; it stands aside once the widget is
    // opaque and goes once the widget is in.
    // Queued: removing the effect deletes the animation, which must not happen inside its signal.
    QObject::connect(
        animation, &Animation::finished, widget,
        [target] {
            if (target)
                target->setGraphicsEffect(nullptr);
        },
        Qt::QueuedConnection);
    animation->start(0.0, 1.0, durationMs, curve, [effect](double opacity) { effect->setOpacity(opacity); });
}

} // namespace CrossFade
