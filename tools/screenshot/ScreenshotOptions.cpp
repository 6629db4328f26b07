/*
 * Turns the program's arguments into its options, and builds the usage text shown beside any
 * error. `parse` stops at the first problem it meets and returns with only `error` to be relied
 * on.
 */
#include "ScreenshotOptions.h"

#include <QCommandLineParser>
#include <QRegularExpression>

namespace {

const QString kDefaultOutput = QStringLiteral("screenshots");

QString sizeText(QSize size)
{
    // For example, 1200 by 900 gives "1200x900".
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

} // namespace

QString ScreenshotOptions::usage(QSize defaultSize, QSize minimumSize)
{
    return QStringLiteral("Usage: vantorel-screenshot [--size WIDTHxHEIGHT] [directory]\n"
                          "Renders the window offscreen to PNG files in the directory (default \"%1\").\n"
                          "  --size WIDTHxHEIGHT  the window's size in pixels, at least %2 (default %3)\n")
        .arg(kDefaultOutput, sizeText(minimumSize), sizeText(defaultSize));
}

ScreenshotOptions ScreenshotOptions::parse(const QStringList &arguments, QSize defaultSize, QSize minimumSize)
{
    ScreenshotOptions options;
    QCommandLineParser parser;
    const QCommandLineOption size(QStringLiteral("size"), QString(), QStringLiteral("WIDTHxHEIGHT"));
    parser.addOption(size);
    // An option it does not know makes the parse fail here, instead of being left among the
    // positional arguments.
    if (!parser.parse(arguments)) {
        options.error = parser.errorText();
        return options;
    }
    const QStringList folders = parser.positionalArguments();
    if (folders.size() > 1) {
        options.error = QStringLiteral("one output directory at most, not %1: %2")
                            .arg(folders.size())
                            .arg(folders.join(QLatin1Char(' ')));
        return options;
    }
    // With no directory given, the pictures go to "screenshots" under the working directory.
    options.output = folders.isEmpty() ? kDefaultOutput : folders.front();

    options.size = defaultSize;
    if (parser.isSet(size)) {
        const QString value = parser.value(size);
        // Up to five digits a side keeps `toInt` within range. Leading zeros pass: "0800x0600"
        // gives 800 by 600.
        static const QRegularExpression pattern(QStringLiteral("^([0-9]{1,5})x([0-9]{1,5})$"));
        const QRegularExpressionMatch match = pattern.match(value);
        if (!match.hasMatch()) {
            options.error = QStringLiteral("--size takes WIDTHxHEIGHT in pixels, such as %1; \"%2\" is not one")
                                .arg(sizeText(minimumSize), value);
            return options;
        }
        options.size = QSize(match.captured(1).toInt(), match.captured(2).toInt());
        // Either side below the minimum is refused, even when the other is large enough.
        if (options.size.width() < minimumSize.width() || options.size.height() < minimumSize.height()) {
            options.error = QStringLiteral("--size %1 is smaller than the window can be: at least %2")
                                .arg(value, sizeText(minimumSize));
            return options;
        }
    }
    return options;
}
