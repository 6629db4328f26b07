/*
 * Lays out the loading column between two stretches so it sits centred: a fixed square
 * placeholder, the title, the current contract and the progress row. The radar is a child of the
 * view itself, outside the layout. An event filter on the placeholder re-centres it each time the
 * placeholder moves or is resized, which lets the radar be larger than its room. showState only
 * copies the model's progress fields into the labels.
 */
#include "BuyingOpportunityLoadingView.h"

#include "BuyingOpportunityInlineDataModel.h"
#include "BuyingOpportunityStyle.h"
#include "kit/DesignSystem.h"
#include "kit/RadarScanningView.h"
#include "kit/TextLabel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace DesignSystem;
using namespace BuyingOpportunityStyle;

// m_radar gets this view as parent directly; the labels are adopted by the layouts below.
BuyingOpportunityLoadingView::BuyingOpportunityLoadingView(QWidget *parent)
    : QWidget(parent), m_radarFrame(new QWidget), m_radar(new RadarScanningView(this)),
      m_currentSymbol(TextLabel::named("currentScan", {}, Typography::body(), Colors::textSecondary())),
      m_scanned(
          TextLabel::named("scannedCount", {}, withWeight(Typography::callout(), QFont::Medium), Colors::primary())),
      m_total(
          TextLabel::named("totalCount", {}, withWeight(Typography::callout(), QFont::Medium), Colors::textSecondary()))
{
    setObjectName(QStringLiteral("loadingView"));
    m_radarFrame->setObjectName(QStringLiteral("radarFrame"));
    m_radarFrame->setFixedSize(kRadarFrame, kRadarFrame);
    // Layout passes move and resize the frame but not the radar; the filter carries those changes
    // over.
    m_radarFrame->installEventFilter(this);
    // Behind everything else of the view: the texts below are drawn over its lower part.
    m_radar->lower();

    auto *progress = new QHBoxLayout;
    progress->setContentsMargins(0, 0, 0, 0);
    progress->setSpacing(int(Spacing::xs));
    progress->addWidget(
        TextLabel::named("progressLabel", QStringLiteral("进度："), Typography::callout(), Colors::textSecondary()));
    progress->addWidget(m_scanned);
    progress->addWidget(
        TextLabel::named("progressSeparator", QStringLiteral("/"), Typography::callout(), Colors::textSecondary()));
    progress->addWidget(m_total);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(int(Spacing::md));
    texts->addWidget(TextLabel::named("loadingTitle", QStringLiteral("正在扫描买入时机..."), Typography::title3(),
                                      Colors::textPrimary()),
                     0, Qt::AlignHCenter);
    texts->addWidget(m_currentSymbol, 0, Qt::AlignHCenter);
    texts->addLayout(progress);
    // Centres the progress row as a whole; its labels keep their natural widths.
    texts->setAlignment(progress, Qt::AlignHCenter);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));
    column->addStretch(1);
    column->addWidget(m_radarFrame, 0, Qt::AlignHCenter);
    column->addLayout(texts);
    column->addStretch(1);
    // Hidden until showState receives a non-empty symbol.
    m_currentSymbol->hide();
}

void BuyingOpportunityLoadingView::showState(const BuyingOpportunityInlineDataModel &model)
{
    const QString &symbol = model.currentScannedSymbol();
    m_currentSymbol->setText(QStringLiteral("当前扫描：") + symbol);
    // An empty symbol hides the label, so no lone "当前扫描：" is shown.
    m_currentSymbol->setVisible(!symbol.isEmpty());
    m_scanned->setText(QString::number(model.scannedCount()));
    m_total->setText(QString::number(model.totalCount()));
}

bool BuyingOpportunityLoadingView::eventFilter(QObject *watched, QEvent *event)
{
    // A move shifts the frame's centre and a resize can too, so both re-place the radar.
    if (watched == m_radarFrame && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        placeRadar();
    // The event is never consumed here; the frame still handles it.
    return QWidget::eventFilter(watched, event);
}

void BuyingOpportunityLoadingView::placeRadar()
{
    QRect radar(QPoint(), m_radar->size());
    // Frame and radar share this view's coordinates, so the centres match directly: a 400 x 400
    // radar over a 200 x 200 frame at (100, 50) gets its corner at (0, -50).
    radar.moveCenter(m_radarFrame->geometry().center());
    m_radar->setGeometry(radar);
}
