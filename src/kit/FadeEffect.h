#pragma once

#include <QGraphicsOpacityEffect>

// The opacity of a widget that fades in or is dimmed. Below full opacity the widget is drawn
// into a picture of its own and that picture onto the window, never straight onto the device
// its ancestors paint on: a part inside it with an effect of its own (a card's shadow, a
// loading ring reaching past its frame) opens a painter on that device, which must not already
// have one. At full opacity the effect stands aside and the widget draws as if it had none.
// Main thread, owned by the widget it is set on.
class FadeEffect : public QGraphicsOpacityEffect
{
    Q_OBJECT

public:
    explicit FadeEffect(double opacity, QObject *parent = nullptr);

protected:
    void draw(QPainter *painter) override;
};
