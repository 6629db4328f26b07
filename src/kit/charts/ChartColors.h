#pragma once

#include <QColor>

// The standard colours of a dark desktop theme that charts use besides the design tokens: the
// MACD lines, histogram and outline. Built once on first read; any thread.
namespace ChartColors {

const QColor &orange();
const QColor &blue();
const QColor &green();
const QColor &red();
const QColor &gray();
const QColor &white();
const QColor &black();

} // namespace ChartColors
