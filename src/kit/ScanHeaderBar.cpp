/*
 * Assembles the scan strip from a CardRowLayout holding the progress card, any added cards and a
 * trailing scan button. Every card is kept aligned by re-running StatCardView::alignRow whenever
 * one's column height changes. showScan maps the scan's state onto the progress card and the
 * button's enabled state, while the button's own click disables it until showScan reports no scan
 * running.
 */
#include "ScanHeaderBar.h"

#include "CardRowLayout.h"
#include "DesignSystem.h"
#include "StatCardView.h"
#include "TechButton.h"

using namespace DesignSystem;

ScanHeaderBar::ScanHeaderBar(const ProgressCard &progress, double hoverScale, QWidget *parent)
    : QWidget(parent), m_progressTexts(progress), m_row(new CardRowLayout(this)),
      m_progress(new StatCardView(progress.title, QString(), QString(), progress.icon, Colors::success())),
      m_scanButton(new TechButton(scanText(), Typography::subheadline()))
{
    m_progress->setObjectName(QStringLiteral("progressCard"));
    m_scanButton->setObjectName(QStringLiteral("scanButton"));
    m_scanButton->setSymbol("arrow.clockwise", 16, QFont::Medium);
    m_scanButton->setSpacing(Spacing::sm);
    m_scanButton->setPadding(QMarginsF(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md));
    m_scanButton->setHoverScale(hoverScale);
    connect(m_scanButton, &TechButton::clicked, this, [this] {
        // Disabled before the signal goes out, so a click arriving while receivers start the scan
        // does nothing.
        m_scanButton->setEnabled(false);
        emit scanClicked();
    });

    m_row->setContentsMargins(int(Spacing::xl), int(Spacing::lg), int(Spacing::xl), 0);
    m_row->setSpacing(int(Spacing::lg));
    m_row->setLineSpacing(int(Spacing::md));
    m_row->addCard(m_progress);
    m_row->setTrailing(m_scanButton, m_scanButton->reach());
    keepInRow(m_progress);
}

StatCardView *ScanHeaderBar::addCard(StatCardView *card)
{
    m_row->addCard(card);
    keepInRow(card);
    return card;
}

void ScanHeaderBar::keepInRow(StatCardView *card)
{
    m_cards.append(card);
    // Each card's signal realigns the whole list, not just that card.
    connect(card, &StatCardView::columnHeightChanged, this, [this] { StatCardView::alignRow(m_cards); });
    StatCardView::alignRow(m_cards);
}

void ScanHeaderBar::showScan(const ScanFigures &figures)
{
    const bool loading = figures.isLoading;
    // The failure flag is ignored while loading, so a loading scan with failed set still shows the
    // count in the warning colour.
    const bool failed = !loading && figures.failed;
    m_failed = failed;
    // For 12 of 50 scanned, the value reads 12/50.
    if (loading)
        m_progress->setValue(QStringLiteral("%1/%2").arg(figures.scannedCount).arg(figures.totalCount));
    else
        m_progress->setValue(failed ? failedText() : m_progressTexts.doneValue);
    m_progress->setSubtitle(loading ? m_progressTexts.scanningSubtitle
                                    : QStringLiteral("上次扫描: ") + figures.lastUpdate);
    m_progress->setColor(loading ? Colors::warning() : failed ? Colors::error() : Colors::success());
    m_progress->setAnimated(loading);
    // Here the button comes back on once neither loading nor a running scan is reported.
    m_scanButton->setEnabled(!loading && !figures.isScanRunning);
}

void ScanHeaderBar::showNoReading(StatCardView *card, bool subtitleIsReading)
{
    card->setValue(noReadingText());
    if (subtitleIsReading)
        card->setSubtitle(noReadingText());
    card->setColor(Colors::neutral());
}
