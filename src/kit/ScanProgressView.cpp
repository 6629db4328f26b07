/*
 * Shows a scan's count and progress bar in a raised rounded panel and, while scanning, adds a row
 * with a dots loading indicator and a caption under the bar. setProgress updates the stored
 * numbers, the label and the bar together. setScanning builds that activity row anew each time
 * scanning starts and deletes it when scanning stops.
 */
#include "ScanProgressView.h"

#include "ContinuousCorners.h"
#include "DesignSystem.h"
#include "LinearProgressView.h"
#include "LoadingIndicatorView.h"
#include "TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

// Passed as the dots indicator's size when the activity row is built.
constexpr double kIndicatorSize = 20;
// The bar's empty track: its tint, faint, as the progress ring's track is. The bar's default
// track has the panel's own colour and would vanish into it.
constexpr double kTrackOpacity = 0.2;

// For example, 3 and 10 give 3/10.
QString countText(int64_t current, int64_t total)
{
    return QString::number(current) + QLatin1Char('/') + QString::number(total);
}

} // namespace

ScanProgressView::ScanProgressView(int64_t current, int64_t total, bool isScanning, QWidget *parent)
    : QWidget(parent), m_current(current), m_total(total),
      m_count(new TextLabel(countText(current, total), withWeight(Typography::mono(), QFont::DemiBold),
                            Colors::primary())),
      m_bar(new LinearProgressView(fraction(current, total), Colors::primary())), m_column(new QVBoxLayout(this))
{
    setObjectName(QStringLiteral("scanProgressView"));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_count->setObjectName(QStringLiteral("scanProgressCount"));
    m_bar->setObjectName(QStringLiteral("scanProgressBar"));
    m_bar->setTrackColor(Colors::withOpacity(Colors::primary(), kTrackOpacity));
    auto *heading = new TextLabel(title(), Typography::callout(), Colors::textSecondary());
    heading->setObjectName(QStringLiteral("scanProgressTitle"));

    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 0);
    header->setSpacing(int(Spacing::sm));
    header->addWidget(heading, 0, Qt::AlignVCenter);
    header->addStretch(1);
    header->addWidget(m_count, 0, Qt::AlignVCenter);

    const int padding = int(Spacing::md);
    m_column->setContentsMargins(padding, padding, padding, padding);
    m_column->setSpacing(int(Spacing::sm));
    m_column->addLayout(header);
    m_column->addWidget(m_bar);
    // Called last, once m_column exists, because the activity row is appended to it.
    setScanning(isScanning);
}

double ScanProgressView::fraction(int64_t current, int64_t total)
{
    // A total of zero or less gives 0 rather than dividing by it; 3 of 10 gives 0.3.
    return total > 0 ? double(current) / double(total) : 0.0;
}

void ScanProgressView::setProgress(int64_t current, int64_t total)
{
    // The label and the bar are set from the same pair in one call, which keeps them in step.
    m_current = current;
    m_total = total;
    m_count->setText(countText(current, total));
    m_bar->setProgress(fraction(current, total));
}

void ScanProgressView::setScanning(bool isScanning)
{
    // A repeat of the current state does nothing, so no second activity row is built.
    if (isScanning == m_isScanning)
        return;
    m_isScanning = isScanning;
    if (!isScanning) {
        // Gone, not hidden: the next scan brings a new indicator.
        delete m_activity;
        // Deleting the container also deletes the indicator and caption laid out in it, so
        // m_indicator is cleared too.
        m_activity = nullptr;
        m_indicator = nullptr;
        return;
    }
    // Created without a parent; adding it to m_column below reparents it to this view.
    m_activity = new QWidget;
    m_activity->setObjectName(QStringLiteral("scanProgressActivity"));
    m_indicator = new LoadingIndicatorView(LoadingIndicatorView::LoadingStyle::dots, Colors::primary(),
                                           kIndicatorSize);
    auto *caption = new TextLabel(activityText(), Typography::caption(), Colors::textTertiary());
    caption->setObjectName(QStringLiteral("scanProgressActivityText"));
    auto *row = new QHBoxLayout(m_activity);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Spacing::sm));
    row->addWidget(m_indicator, 0, Qt::AlignVCenter);
    row->addWidget(caption, 0, Qt::AlignVCenter);
    // Appended after the bar, so the activity row sits under it, centred.
    m_column->addWidget(m_activity, 0, Qt::AlignHCenter);
    // On screen at once, not on the layout's next pass.
    if (isVisible())
        m_activity->show();
}

void ScanProgressView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::md));
}
