#pragma once

#include <QString>

// The text of one figure on an analysis card: the value through a C format ("." as the
// decimal point whatever the locale, "%%" a percent sign), or "—" when the value is not a
// finite number, so an undefined statistic never reads as "nan" or "inf". Any thread.
QString figureText(const char *format, double value);
