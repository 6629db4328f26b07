#pragma once

#include <QString>

#include <functional>

class QAbstractButton;

// How the screenshot program moves a screen on: waiting on the screen's state and pressing
// its buttons as a person would, only once the screen has turned them on. Main thread; needs
// the application running.
namespace ScreenSteps {

// Runs the event loop until `done` holds or two minutes have passed; whether it holds.
bool waitUntil(const std::function<bool()> &done);

// Presses `button` once it is on and says whether that started the work `started` tells of;
// when it did not, prints why, naming `page`, the picture the press leads to.
bool pressToStart(QAbstractButton &button, const std::function<bool()> &started, const QString &page);

} // namespace ScreenSteps
