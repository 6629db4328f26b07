/*
 * Formats a finite value with a C format, otherwise a dash.
 */
#include "FigureText.h"

#include <cmath>

QString figureText(const char *format, double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("—");
    return QString::asprintf(format, value);
}
