#pragma once

#include <QColor>
#include <QLabel>

// A text in one of the kit's fonts and colours, drawn on whatever lies behind it. Main thread.
class TextLabel : public QLabel
{
    Q_OBJECT

public:
    TextLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent = nullptr);

    // One with the object name tests and screenshots find it by.
    static TextLabel *named(const QString &name, const QString &text, const QFont &font, const QColor &color);

    void setColor(const QColor &color);
    QColor color() const { return m_color; }

private:
    QColor m_color;
};
