#pragma once

#include <QSize>
#include <QString>
#include <QStringList>

// What the screenshot program is asked for on its command line: the window's size and the
// folder the pages go to. Anything else is refused, with a message that says what was wrong,
// so an option it does not know is never taken for the folder. Any thread.
struct ScreenshotOptions
{
    QSize size;
    QString output;
    // Empty when the arguments were understood; then the two above hold.
    QString error;

    // `arguments` as the program received them, its own name first.
    static ScreenshotOptions parse(const QStringList &arguments, QSize defaultSize, QSize minimumSize);
    static QString usage(QSize defaultSize, QSize minimumSize);
};
