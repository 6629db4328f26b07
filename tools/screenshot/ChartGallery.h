#pragma once

#include <QString>

// Renders a page of sample charts (the factor charts over 200 rows, the StochRSI and MACD
// charts over 500 rows, and their empty states) to a PNG at `path` and prints the path.
// False when the file cannot be written. Main thread, with a QApplication running.
bool writeChartGallery(const QString &path);
