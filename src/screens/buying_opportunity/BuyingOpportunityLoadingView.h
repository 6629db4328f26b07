#pragma once

#include <QWidget>

class BuyingOpportunityInlineDataModel;
class RadarScanningView;
class TextLabel;

// What the screen shows while a scan runs: the radar over a 200 x 200 room of the column (it
// keeps its own 400 x 400, unscaled and unclipped, so it reaches past the room on every side
// and the texts below are drawn over its lower part), then "正在扫描买入时机...", the
// contract being scanned and the progress. The column is centred in the view. Main thread.
class BuyingOpportunityLoadingView : public QWidget
{
    Q_OBJECT

public:
    explicit BuyingOpportunityLoadingView(QWidget *parent = nullptr);

    // Shows the model's progress fields as they are now.
    void showState(const BuyingOpportunityInlineDataModel &model);

    RadarScanningView *radar() const { return m_radar; }
    // The room the column keeps for the radar.
    QWidget *radarFrame() const { return m_radarFrame; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void placeRadar();

    QWidget *m_radarFrame;
    RadarScanningView *m_radar;
    TextLabel *m_currentSymbol;
    TextLabel *m_scanned;
    TextLabel *m_total;
};
