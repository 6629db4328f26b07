#include "ScreenSteps.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDeadlineTimer>

#include <cstdio>

namespace ScreenSteps {

bool waitUntil(const std::function<bool()> &done)
{
    QDeadlineTimer deadline(120000);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

bool pressToStart(QAbstractButton &button, const std::function<bool()> &started, const QString &page)
{
    // A screen turns its button back on at its own next update, after its model has said the
    // last run ended; a press on the button while it is off is ignored.
    if (!waitUntil([&button] { return button.isEnabled(); })) {
        std::fprintf(stderr, "cannot reach %s: its button stayed off\n", qPrintable(page));
        return false;
    }
    button.click();
    if (started())
        return true;
    std::fprintf(stderr, "cannot reach %s: pressing its button started nothing\n", qPrintable(page));
    return false;
}

} // namespace ScreenSteps
