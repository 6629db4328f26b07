#include "FadeEffect.h"

#include <QPainter>
#include <QPixmap>

FadeEffect::FadeEffect(double opacity, QObject *parent) : QGraphicsOpacityEffect(parent)
{
    connect(this, &QGraphicsOpacityEffect::opacityChanged, this, [this](qreal shown) { setEnabled(shown < 1.0); });
    setOpacity(opacity);
    setEnabled(opacity < 1.0);
}

void FadeEffect::draw(QPainter *painter)
{
    if (!painter->isActive() || opacity() <= 0.0)
        return;
    // Through a picture even at full opacity: drawing the source directly would paint the
    // parts inside on the device this painter already holds.
    QPoint offset;
    const QPixmap picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    painter->save();
    painter->setOpacity(opacity());
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, picture);
    painter->restore();
}
