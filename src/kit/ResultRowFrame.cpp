/*
 * Sets up a row's horizontal layout with default margins and spacing, offers setters that replace
 * them, and paints the rounded raised background.
 */
#include "ResultRowFrame.h"

#include "ContinuousCorners.h"
#include "DesignSystem.h"

#include <QHBoxLayout>
#include <QPainter>

using namespace DesignSystem;

ResultRowFrame::ResultRowFrame(QWidget *parent) : QWidget(parent), m_layout(new QHBoxLayout(this))
{
    const int side = int(Spacing::md);
    const int edge = int(Spacing::sm);
    m_layout->setContentsMargins(side, edge, side, edge);
    m_layout->setSpacing(int(Spacing::md));
}

// Replaces all four default margins, so a caller changing only the sides must pass top and bottom
// too.
void ResultRowFrame::setPadding(const QMargins &padding)
{
    m_layout->setContentsMargins(padding);
}

void ResultRowFrame::setSpacing(int spacing)
{
    m_layout->setSpacing(spacing);
}

void ResultRowFrame::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::surfaceElevated());
    painter.drawPath(continuousRoundedRect(QRectF(rect()), CornerRadius::md));
}
