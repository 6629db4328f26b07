#include "FadeEffect.h"

#include <QBackingStore>
#include <QPaintEngine>
#include <QPainter>
#include <QPixmap>
#include <QWidget>

#include <cmath>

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
    QPixmap picture = exposedPicture(painter, &offset);
    if (picture.isNull())
        picture = sourcePixmap(Qt::DeviceCoordinates, &offset, QGraphicsEffect::NoPad);
    if (picture.isNull())
        return;
    painter->save();
    painter->setOpacity(opacity());
    painter->setWorldTransform(QTransform());
    painter->drawPixmap(offset, picture);
    painter->restore();
}

QPixmap FadeEffect::exposedPicture(QPainter *painter, QPoint *offset) const
{
    // Only a repaint of the window itself says plainly which part it covers: its painter draws
    // on the window's own buffer, moved to the widget, and clipped to what needs painting.
    auto *widget = qobject_cast<QWidget *>(parent());
    if (!widget || widget->graphicsEffect() != this)
        return {};
    QBackingStore *store = widget->window()->backingStore();
    QPaintDevice *device = painter->device();
    QPaintEngine *engine = painter->paintEngine();
    if (!store || !device || !engine || device != store->paintDevice())
        return {};
    const QTransform toWindow = painter->worldTransform();
    const qreal ratio = device->devicePixelRatio();
    // At a fractional pixel density a part would not land on the same device pixels as the
    // whole widget does.
    if (toWindow.type() > QTransform::TxTranslate || ratio != std::floor(ratio))
        return {};
    const QRegion exposed = engine->systemClip();
    if (exposed.isEmpty())
        return {};
    // The clip is in device pixels, the painter in the window's own.
    const QRectF exposedPixels(exposed.boundingRect());
    const QRect exposedArea = QRectF(exposedPixels.topLeft() / ratio, exposedPixels.size() / ratio).toAlignedRect();
    const QRect widgetArea = toWindow.mapRect(widget->rect());
    const QRect area = widgetArea & exposedArea;
    if (area.isEmpty() || area == widgetArea)
        return {};
    QPixmap picture(area.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::transparent);
    widget->render(&picture, QPoint(), QRegion(area.translated(-widgetArea.topLeft())), QWidget::DrawChildren);
    *offset = area.topLeft();
    return picture;
}
