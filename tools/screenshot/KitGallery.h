#pragma once

#include <QDir>

// Two pages showing every kit widget in each of its states, for review beside the looks they
// stand for: the cards, buttons, glow, statistic widgets, radar, switches, frames and emblems
// on the first; the loading indicators and the progress and status widgets on the second.
// Main thread; needs a running QApplication.
namespace KitGallery {

// Writes the pages as PNG files into `output` and prints each path; returns how many were
// written, or -1 when one could not be.
int render(const QDir &output);

} // namespace KitGallery
