/*
 * A widget, and a static painter, for one symbol: the setters repaint only when the value changes,
 * and paintEvent hands the stored name, size, weight, colour and scale to the static paint(),
 * which views that draw themselves call directly.
 */
#include "SymbolImage.h"

#include "SymbolPaths.h"

#include <QPainter>

SymbolImage::SymbolImage(SymbolName name, double pointSize, QFont::Weight weight, const QColor &color,
                         QWidget *parent)
    : QWidget(parent), m_name(name), m_pointSize(pointSize), m_weight(weight), m_color(color)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_TranslucentBackground);
}

void SymbolImage::setName(SymbolName name)
{
    if (name == m_name)
        return;
    m_name = name;
    update();
}

void SymbolImage::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

void SymbolImage::setScale(double scale)
{
    if (scale == m_scale)
        return;
    m_scale = scale;
    update();
}

QSize SymbolImage::sizeHint() const
{
    const int side = SymbolName::boxSize(m_pointSize);
    return {side, side};
}

void SymbolImage::paint(QPainter &painter, const QRectF &rect, SymbolName name, double pointSize,
                        QFont::Weight weight, const QColor &color, double scale)
{
    // save and restore hand the painter back with its transform, hints, font and pen as they came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QPointF centre = rect.center();
    // Translating to the centre, scaling, then translating back scales about the centre instead of
    // the top-left corner, so a pulse grows in place.
    painter.translate(centre);
    painter.scale(scale, scale);
    painter.translate(-centre);
    if (name.path() != SymbolPath::none) {
        // On the square a glyph of this size fills, so both kinds stand alike.
        const double side = SymbolName::boxSize(pointSize);
        // The square does not follow `rect`: at 16 points it is qRound(19.2) = 19 units wide,
        // centred on rect's centre however large rect is.
        const QRectF box(centre.x() - side / 2, centre.y() - side / 2, side, side);
        SymbolPaths::paint(painter, box, name.path(), weight, color);
    } else {
        painter.setFont(SymbolName::font(pointSize, weight));
        painter.setPen(color);
        painter.drawText(rect, Qt::AlignCenter, name.glyph());
    }
    painter.restore();
}

void SymbolImage::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paint(painter, rect(), m_name, m_pointSize, m_weight, m_color, m_scale);
}
