/*
 * Builds the radar progress view and keeps it in step with the scan's figures. The constructor
 * creates the dial, labels and bar, then nests them. A column holds the heading, then the caption
 * over the bar, then the current-symbol line, then the found line. That column sits beside the
 * dial in a row, and the row sits between two vertical stretches. `setProgress()` and
 * `setFoundCount()` write straight into those widgets, and the getters read back from them. The
 * last scanned count and symbol are kept only to detect a progress step, which scatters the dial's
 * blips.
 */
#include "ScanRadarView.h"

#include "DesignSystem.h"
#include "DeterminateProgressBar.h"
#include "ScanRadarDial.h"
#include "TextLabel.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// The caption row and the bar share this width, so the count ends exactly over the bar's right
// end.
constexpr int kBarWidth = 300;
// The gap between the items of a line of label and value.
constexpr int kLineSpacing = int(Spacing::sm);

// Installs the layout on `owner` with no margins, so each line's widget is only as tall as its
// labels.
QHBoxLayout *line(QWidget *owner)
{
    auto *line = new QHBoxLayout(owner);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(kLineSpacing);
    return line;
}

} // namespace

ScanRadarView::ScanRadarView(const Texts &texts, const Tints &tints, QWidget *parent)
    : QWidget(parent), m_texts(texts), m_dial(new ScanRadarDial(tints.blips)),
      m_count(TextLabel::named("radarCount", QString(), withWeight(Typography::caption(), QFont::Medium),
                               Colors::primary())),
      m_bar(new DeterminateProgressBar(tints.bar)), m_currentLine(new QWidget),
      m_currentSymbol(TextLabel::named("radarCurrentSymbol", QString(),
                                       withWeight(Typography::caption(), QFont::Medium), Colors::textPrimary())),
      m_found(TextLabel::named("radarFound", QString(), withWeight(Typography::caption(), QFont::Medium), tints.found))
{
    setObjectName(QStringLiteral("scanRadarView"));
    m_dial->setObjectName(QStringLiteral("radarDial"));
    m_bar->setObjectName(QStringLiteral("radarProgressBar"));
    m_bar->setFixedWidth(kBarWidth);

    auto *heading = new QVBoxLayout;
    heading->setContentsMargins(0, 0, 0, 0);
    heading->setSpacing(int(Spacing::sm));
    heading->addWidget(TextLabel::named("radarTitle", texts.title, withWeight(Typography::title2(), QFont::Bold),
                                        Colors::textPrimary()));
    heading->addWidget(
        TextLabel::named("radarSubtitle", texts.subtitle, Typography::callout(), Colors::textSecondary()));

    auto *caption = new QWidget;
    QHBoxLayout *captionLine = line(caption);
    captionLine->addWidget(
        TextLabel::named("radarProgressLabel", progressLabel(), Typography::caption(), Colors::textSecondary()));
    // Pushes the count to the caption's right edge, with the label kept at the left.
    captionLine->addStretch(1);
    captionLine->addWidget(m_count);
    caption->setFixedWidth(kBarWidth);

    auto *progress = new QVBoxLayout;
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(int(Spacing::sm));
    progress->addWidget(caption);
    progress->addWidget(m_bar);

    m_currentLine->setObjectName(QStringLiteral("radarCurrentLine"));
    QHBoxLayout *current = line(m_currentLine);
    current->addWidget(
        TextLabel::named("radarCurrentLabel", currentSymbolLabel(), Typography::caption(), Colors::textSecondary()));
    current->addWidget(m_currentSymbol);
    current->addStretch(1);
    // Stays hidden until `setProgress()` receives a non-empty symbol.
    m_currentLine->hide();

    auto *found = new QWidget;
    QHBoxLayout *foundLine = line(found);
    foundLine->addWidget(
        TextLabel::named("radarFoundLabel", foundLabel(), Typography::caption(), Colors::textSecondary()));
    foundLine->addWidget(m_found);
    foundLine->addStretch(1);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::lg));
    column->addLayout(heading);
    column->addLayout(progress);
    column->addWidget(m_currentLine);
    column->addWidget(found);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Spacing::xxl));
    row->addWidget(m_dial, 0, Qt::AlignVCenter);
    row->addLayout(column);
    row->setAlignment(column, Qt::AlignVCenter);
    // Keeps the dial and column at the leading side when the view is wider than they need.
    row->addStretch(1);

    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);
    // Two equal stretches, one on each side of the row, keep it in the vertical middle.
    page->addStretch(1);
    page->addLayout(row);
    page->addStretch(1);

    // These match the initial members (count 0, empty symbol), so this call is no step and
    // scatters nothing. It sets "0 / 0", an empty bar and a hidden current line.
    setProgress(0, 0, QString());
    setFoundCount(0);
}

double ScanRadarView::progressValue(int scannedCount, int totalCount)
{
    // For example, 3 of 12 gives 0.25. The result is not clamped, so 15 of 12 hands 1.25 to the
    // bar.
    return totalCount > 0 ? double(scannedCount) / double(totalCount) : 0.0;
}

void ScanRadarView::setProgress(int scannedCount, int totalCount, const QString &currentScannedSymbol)
{
    // Compared before the members are overwritten. A change of the total alone is not a step, and
    // repeating the same figures does not scatter.
    const bool step = scannedCount != m_scannedCount || currentScannedSymbol != m_currentScannedSymbol;
    m_scannedCount = scannedCount;
    m_totalCount = totalCount;
    m_currentScannedSymbol = currentScannedSymbol;
    // For example, 6 of 40 reads "6 / 40".
    m_count->setText(QStringLiteral("%1 / %2").arg(scannedCount).arg(totalCount));
    m_bar->setProgress(progressValue(scannedCount, totalCount));
    m_currentSymbol->setText(currentScannedSymbol);
    m_currentLine->setVisible(!currentScannedSymbol.isEmpty());
    if (step)
        m_dial->scatter();
}

void ScanRadarView::setFoundCount(int count)
{
    // The number is followed directly by the suffix, with no separator added here.
    m_found->setText(QString::number(count) + m_texts.foundSuffix);
}

double ScanRadarView::progress() const
{
    // Read back from the bar, so it reports whatever the bar holds, not a recomputed value.
    return m_bar->progress();
}

QString ScanRadarView::countText() const
{
    return m_count->text();
}

QString ScanRadarView::currentSymbolText() const
{
    return m_currentSymbol->text();
}

bool ScanRadarView::isCurrentSymbolShown() const
{
    // Relative to this view, so the answer holds even while the view itself is not on screen.
    return m_currentLine->isVisibleTo(this);
}

QString ScanRadarView::foundText() const
{
    return m_found->text();
}
