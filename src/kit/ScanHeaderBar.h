#pragma once

#include "SymbolName.h"

#include <QList>
#include <QString>
#include <QWidget>

class CardRowLayout;
class StatCardView;
class TechButton;

// The strip over a scan's results: its statistic cards side by side, the scan's progress card
// first, and, pushed to the trailing edge, the scan button ("扫描" after the clockwise arrow, in
// the filled look), 24 points apart and centred on one line, with 32 points of padding at the
// sides and 24 at the top. A window too narrow for all of them on one line (the smallest one
// is) puts the button on a line of its own, 16 points under the cards and still at the
// trailing edge, so the cards keep their size and nothing overlaps; the strip then reaches down
// far enough for the button's glow, hovered or not, to show whole. The cards grow together
// when one's texts need more room. The button turns off at its press, before the scan has
// said it runs, and stays off until the scan has ended, so a second press in between starts
// nothing. Main thread.
class ScanHeaderBar : public QWidget
{
    Q_OBJECT

public:
    // The progress card's title and symbol, and its value when no scan runs.
    struct ProgressCard
    {
        QString title;
        SymbolName icon;
        QString doneValue;
        // Under the count while a scan runs.
        QString scanningSubtitle;
    };

    // What the progress card and the button show of the scan.
    struct ScanFigures
    {
        bool isLoading = false;
        // From the press of a scan button until the scan's end.
        bool isScanRunning = false;
        int scannedCount = 0;
        int totalCount = 0;
        QString lastUpdate;
        // The last scan failed; the screen shows why.
        bool failed = false;
    };

    // The scan button grows to `hoverScale` under the pointer.
    ScanHeaderBar(const ProgressCard &progress, double hoverScale, QWidget *parent = nullptr);

    // Takes over a card and puts it after the cards added before.
    StatCardView *addCard(StatCardView *card);
    // While loading: "scanned/total" over the scanning subtitle in the warning colour, the symbol
    // pulsing; otherwise the done value over "上次扫描: " and the last finished scan's time in
    // the success colour, or, after a failed scan, "扫描失败" in the error colour, so a failure
    // is never called done. The button is on only while no scan runs.
    void showScan(const ScanFigures &figures);

    // Whether the figures shown are those of a failed scan (none has run since).
    bool showsFailure() const { return m_failed; }
    // A card that sums up the result (matches found, a grade of them) shows no reading after a
    // failed scan: a dash in the neutral colour, for the failed scan emptied its list and
    // tested nothing. Its subtitle too when `subtitleIsReading`.
    static void showNoReading(StatCardView *card, bool subtitleIsReading = false);

    StatCardView *progressCard() const { return m_progress; }
    TechButton *scanButton() const { return m_scanButton; }

    static QString scanText() { return QStringLiteral("扫描"); }
    static QString failedText() { return QStringLiteral("扫描失败"); }
    static QString noReadingText() { return QStringLiteral("—"); }

signals:
    void scanClicked();

private:
    void keepInRow(StatCardView *card);

    ProgressCard m_progressTexts;
    CardRowLayout *m_row;
    StatCardView *m_progress;
    TechButton *m_scanButton;
    QList<StatCardView *> m_cards;
    bool m_failed = false;
};
