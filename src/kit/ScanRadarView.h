#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class DeterminateProgressBar;
class ScanRadarDial;
class TextLabel;

// The progress view of a scan that has no earlier result: the radar dial at the leading side
// and beside it, 48 points on, the scan's title and subtitle, the count of contracts scanned
// out of the total over a plain 300-point progress bar, the contract being scanned (only while there
// is one) and the number found so far. It fills the room it is given and stands in its
// vertical middle. A scan's texts and three colours (blips, bar, found count) make each
// screen's radar; the caller hands it the scan's figures with the setters, and every progress
// step scatters the blips anew. Main thread.
class ScanRadarView : public QWidget
{
    Q_OBJECT

public:
    struct Texts
    {
        QString title;
        QString subtitle;
        // After the number found, e.g. " 个符合条件".
        QString foundSuffix;
    };

    struct Tints
    {
        QColor blips;
        QColor bar;
        QColor found;
    };

    ScanRadarView(const Texts &texts, const Tints &tints, QWidget *parent = nullptr);

    // The scan's figures; a change of the scanned count or the symbol is a progress step.
    void setProgress(int scannedCount, int totalCount, const QString &currentScannedSymbol);
    void setFoundCount(int count);

    // scanned / total, or 0 while the total is 0 or less.
    static double progressValue(int scannedCount, int totalCount);

    double progress() const;
    QString countText() const;
    // Empty while no contract is being scanned (the line is then absent).
    QString currentSymbolText() const;
    bool isCurrentSymbolShown() const;
    QString foundText() const;
    ScanRadarDial *dial() const { return m_dial; }
    DeterminateProgressBar *progressBar() const { return m_bar; }

    static QString progressLabel() { return QStringLiteral("扫描进度"); }
    static QString currentSymbolLabel() { return QStringLiteral("正在扫描:"); }
    static QString foundLabel() { return QStringLiteral("已发现:"); }

private:
    Texts m_texts;
    int m_scannedCount = 0;
    int m_totalCount = 0;
    QString m_currentScannedSymbol;
    ScanRadarDial *m_dial;
    TextLabel *m_count;
    DeterminateProgressBar *m_bar;
    QWidget *m_currentLine;
    TextLabel *m_currentSymbol;
    TextLabel *m_found;
};
