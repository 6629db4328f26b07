/*
 * Lays out a single unwrapped line once and stores its advance, height and ink width, so draw()
 * only works out an aligned origin, clips when the ink would leave the rectangle, and draws the
 * stored line. A default-constructed or moved-from object holds no layout, so text() and font()
 * return defaults and draw() draws nothing.
 */
#include "PreparedText.h"

#include <QPainter>
#include <QTextLayout>
#include <QTextOption>

PreparedText::PreparedText() = default;

PreparedText::PreparedText(const QString &text, const QFont &font) : m_layout(std::make_unique<QTextLayout>(text, font))
{
    // Caching keeps the shaped glyphs for the repeated draws.
    m_layout->setCacheEnabled(true);
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    m_layout->setTextOption(option);
    m_layout->beginLayout();
    QTextLine line = m_layout->createLine();
    if (line.isValid()) {
        // As wide as drawText() lays a line out that it does not wrap.
        line.setLineWidth(0x01000000 / 64);
        line.setPosition(QPointF(0, 0));
        // The line's own height, not QTextLine::height(), which rounds it up: drawText()
        // centres with this one.
        m_size = QSizeF(line.horizontalAdvance(), line.ascent() + line.descent());
        // The ink width is kept apart from the advance; draw() uses it only to decide whether the
        // text would leave the rectangle.
        m_inkWidth = line.naturalTextWidth();
    }
    m_layout->endLayout();
}

PreparedText::~PreparedText() = default;
PreparedText::PreparedText(PreparedText &&) noexcept = default;
PreparedText &PreparedText::operator=(PreparedText &&) noexcept = default;

QString PreparedText::text() const
{
    return m_layout ? m_layout->text() : QString();
}

QFont PreparedText::font() const
{
    return m_layout ? m_layout->font() : QFont();
}

void PreparedText::draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment) const
{
    // Also covers text whose layout produced no valid line.
    if (!m_layout || m_layout->lineCount() == 0)
        return;
    // Example: rect x 10 and width 100, advance 40, AlignHCenter: x = 10 + 30 = 40; without
    // AlignHCenter the line starts at 10.
    const double x = rect.x() + ((alignment & Qt::AlignHCenter) ? (rect.width() - m_size.width()) / 2.0 : 0.0);
    const double y = rect.y() + ((alignment & Qt::AlignVCenter) ? (rect.height() - m_size.height()) / 2.0 : 0.0);
    const double inkX = rect.x() + ((alignment & Qt::AlignHCenter) ? (rect.width() - m_inkWidth) / 2.0 : 0.0);
    const bool clip = !rect.contains(QRectF(inkX, y, m_inkWidth, m_size.height()));
    // Saving and clipping happen only when the ink would spill, so the common case pays for
    // neither.
    if (clip) {
        painter.save();
        painter.setClipRect(rect, Qt::IntersectClip);
    }
    m_layout->lineAt(0).draw(&painter, QPointF(x, y));
    if (clip)
        painter.restore();
}
