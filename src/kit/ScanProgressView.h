#pragma once

#include <QWidget>

#include <cstdint>

class LinearProgressView;
class LoadingIndicatorView;
class TextLabel;
class QVBoxLayout;

// A panel for a running scan: the heading "Scanning Progress" with the count done out of the
// total, a progress bar of that share and, only while the scan runs, a dots indicator beside
// "Analyzing market data...". The indicator is made each time scanning starts, so its movement
// starts anew. Main thread.
class ScanProgressView : public QWidget
{
    Q_OBJECT

public:
    ScanProgressView(int64_t current, int64_t total, bool isScanning, QWidget *parent = nullptr);

    void setProgress(int64_t current, int64_t total);
    void setScanning(bool isScanning);

    int64_t current() const { return m_current; }
    int64_t total() const { return m_total; }
    bool isScanning() const { return m_isScanning; }
    // current / total, or 0 while the total is 0 or less; not clamped.
    static double fraction(int64_t current, int64_t total);

    LinearProgressView *progressBar() const { return m_bar; }
    // The activity row's indicator; null while not scanning.
    LoadingIndicatorView *activityIndicator() const { return m_indicator; }

    static QString title() { return QStringLiteral("Scanning Progress"); }
    static QString activityText() { return QStringLiteral("Analyzing market data..."); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int64_t m_current;
    int64_t m_total;
    bool m_isScanning = false;
    TextLabel *m_count;
    LinearProgressView *m_bar;
    QVBoxLayout *m_column;
    QWidget *m_activity = nullptr;
    LoadingIndicatorView *m_indicator = nullptr;
};
