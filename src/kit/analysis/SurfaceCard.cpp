/*
 * Gives each analysis section a rounded surface fill behind a vertical layout that holds its
 * content.
 */
#include "SurfaceCard.h"

#include "kit/ContinuousCorners.h"
#include "kit/DesignSystem.h"

#include <QPainter>
#include <QVBoxLayout>

using namespace DesignSystem;

SurfaceCard::SurfaceCard(double inset, double spacing, QWidget *parent) : QWidget(parent), m_column(new QVBoxLayout(this))
{
    // The layout takes whole pixels, so a fractional inset or spacing is truncated: 12.5 becomes
    // 12.
    const int margin = int(inset);
    m_column->setContentsMargins(margin, margin, margin, margin);
    m_column->setSpacing(int(spacing));
}

void SurfaceCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surface());
    painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::lg));
}
