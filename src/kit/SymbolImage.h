#pragma once

#include "SymbolName.h"

#include <QColor>
#include <QWidget>

// One symbol image drawn at a system-font size, weight and colour, optionally scaled about its
// centre (pulses). Takes the square a symbol of that size takes. Main thread.
class SymbolImage : public QWidget
{
    Q_OBJECT

public:
    SymbolImage(SymbolName name, double pointSize, QFont::Weight weight, const QColor &color,
                QWidget *parent = nullptr);

    void setName(SymbolName name);
    void setColor(const QColor &color);
    void setScale(double scale);

    SymbolName name() const { return m_name; }
    QColor color() const { return m_color; }
    double scale() const { return m_scale; }
    double pointSize() const { return m_pointSize; }
    QFont::Weight weight() const { return m_weight; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

    // Draws a symbol centred in `rect`; for views that paint themselves.
    static void paint(QPainter &painter, const QRectF &rect, SymbolName name, double pointSize,
                      QFont::Weight weight, const QColor &color, double scale = 1.0);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SymbolName m_name;
    double m_pointSize;
    QFont::Weight m_weight;
    QColor m_color;
    double m_scale = 1.0;
};
