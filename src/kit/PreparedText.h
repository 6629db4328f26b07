#pragma once

#include <QFont>
#include <QRectF>
#include <QString>

#include <memory>

class QPainter;
class QTextLayout;

// One line of plain text laid out once, then drawn as often as needed exactly where and as
// QPainter::drawText(rect, alignment, text) draws it, without shaping or measuring it again.
// For views that redraw a text on every frame of an animation. Main thread.
class PreparedText
{
public:
    PreparedText();
    PreparedText(const QString &text, const QFont &font);
    ~PreparedText();
    PreparedText(PreparedText &&) noexcept;
    PreparedText &operator=(PreparedText &&) noexcept;

    QString text() const;
    QFont font() const;
    // The line's advance and height, as drawText() lays it out.
    QSizeF size() const { return m_size; }

    // Draws the line in `rect`: left-aligned or centred horizontally, at the top or centred
    // vertically, clipped to `rect` wherever drawText() would clip it.
    void draw(QPainter &painter, const QRectF &rect, Qt::Alignment alignment) const;

private:
    std::unique_ptr<QTextLayout> m_layout;
    QSizeF m_size;
    double m_inkWidth = 0;
};
