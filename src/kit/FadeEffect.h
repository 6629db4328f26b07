#pragma once

#include <QGraphicsOpacityEffect>

// The opacity of a widget that fades in or is dimmed. Below full opacity the widget is drawn
// into a picture of its own and that picture onto the window, never straight onto the device
// its ancestors paint on: a part inside it with an effect of its own (a card's shadow, a
// loading ring reaching past its frame) opens a painter on that device, which must not already
// have one. A repaint of part of the window (a spinner turning over a dimmed table) draws only
// that part of the widget, not the whole of it on every frame. At full opacity the effect
// stands aside and the widget draws as if it had none.
// Main thread, owned by the widget it is set on.
class FadeEffect : public QGraphicsOpacityEffect
{
    Q_OBJECT

public:
    explicit FadeEffect(double opacity, QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;

private:
    // The part of the widget a repaint of its window covers, and where it goes; null when the
    // painter does not tell, and the widget is drawn whole.
    QPixmap exposedPicture(QPainter *painter, QPoint *offset) const;
};
