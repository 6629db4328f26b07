/*
 * Creates a kit TextLabel and gives it an object name converted from Latin-1.
 */
#include "NamedLabel.h"

#include "kit/TextLabel.h"

TextLabel *namedLabel(const char *objectName, const QString &text, const QFont &font, const QColor &color)
{
    auto *label = new TextLabel(text, font, color);
    label->setObjectName(QString::fromLatin1(objectName));
    return label;
}
