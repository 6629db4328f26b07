/*
 * A plain-text label whose colour is set through its palette and also kept in a field for color().
 */
#include "TextLabel.h"

TextLabel::TextLabel(const QString &text, const QFont &font, const QColor &color, QWidget *parent)
    : QLabel(text, parent)
{
    setFont(font);
    // Plain text format makes markup characters show as written.
    setTextFormat(Qt::PlainText);
    setColor(color);
}

TextLabel *TextLabel::named(const QString &name, const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new TextLabel(text, font, color);
    label->setObjectName(name);
    return label;
}

void TextLabel::setColor(const QColor &color)
{
    m_color = color;
    QPalette palette = this->palette();
    // Both WindowText and Text are set, so the colour holds whichever role the style draws the
    // label with.
    palette.setColor(QPalette::WindowText, color);
    palette.setColor(QPalette::Text, color);
    setPalette(palette);
}
