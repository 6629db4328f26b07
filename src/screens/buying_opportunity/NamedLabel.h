#pragma once

#include <QColor>
#include <QFont>
#include <QString>

class TextLabel;

// A kit text label with the object name tests and screenshots find it by. Main thread.
TextLabel *namedLabel(const char *objectName, const QString &text, const QFont &font, const QColor &color);
