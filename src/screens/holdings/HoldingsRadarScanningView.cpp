/*
 * Feeds the holdings radar the scan's progress, current symbol and match count, read from the
 * model on each sync().
 */
#include "HoldingsRadarScanningView.h"

#include "FuturesDataModel.h"
#include "kit/DesignSystem.h"

using namespace DesignSystem;

HoldingsRadarScanningView::HoldingsRadarScanningView(FuturesDataModel *model, QWidget *parent)
    : ScanRadarView({QStringLiteral("扫描大户持仓量"), QStringLiteral("正在分析多空比数据..."), QStringLiteral(" 个符合条件")},
                    {Colors::success(), Colors::primary(), Colors::success()}, parent),
      m_model(model)
{
    setObjectName(QStringLiteral("holdingsRadarScanningView"));
    sync();
}

void HoldingsRadarScanningView::sync()
{
    setProgress(m_model->scannedCount(), m_model->totalCount(), m_model->currentScannedSymbol());
    // The count is the list as published so far, which grows by one with each match during a scan.
    setFoundCount(int(m_model->filteredSymbols().size()));
}
