/*
 * Wraps one style view, chosen by the style value, in a margin-free layout and forwards colour,
 * size and the animating state to it. Its movement starts when the program shows the indicator and
 * stops when the program hides it; show and hide events from the window system leave the animating
 * state unchanged.
 */
#include "LoadingIndicatorView.h"

#include "DesignSystem.h"
#include "DotsLoadingView.h"
#include "PulseLoadingView.h"
#include "RotateLoadingView.h"
#include "WaveLoadingView.h"

#include <QHideEvent>
#include <QShowEvent>
#include <QVBoxLayout>

namespace {

LoadingStyleView *makeStyleView(LoadingIndicatorView::LoadingStyle style, const QColor &color, double size)
{
    switch (style) {
    case LoadingIndicatorView::LoadingStyle::rotate:
        return new RotateLoadingView(color, size);
    case LoadingIndicatorView::LoadingStyle::dots:
        return new DotsLoadingView(color, size);
    case LoadingIndicatorView::LoadingStyle::wave:
        return new WaveLoadingView(color, size);
    case LoadingIndicatorView::LoadingStyle::pulse:
        // The pulse case, and any value outside the enum, falls out of the switch to the pulse
        // view, so a view is always made.
        break;
    }
    return new PulseLoadingView(color, size);
}

} // namespace

LoadingIndicatorView::LoadingIndicatorView(LoadingStyle style, const QColor &color, double size, QWidget *parent)
    : QWidget(parent), m_style(style), m_styleView(makeStyleView(style, color, size))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_styleView->setObjectName(QStringLiteral("loadingStyleView"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_styleView);
    // The indicator takes the style's frame; what the drawing reaches past it shows around it.
    m_styleView->drawOn(this);
}

QColor LoadingIndicatorView::defaultColor()
{
    return DesignSystem::Colors::primary();
}

QColor LoadingIndicatorView::color() const
{
    return m_styleView->color();
}

double LoadingIndicatorView::size() const
{
    return m_styleView->size();
}

bool LoadingIndicatorView::isAnimating() const
{
    return m_styleView->isAnimating();
}

void LoadingIndicatorView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A minimised window shown again resumes; that is no new appearance.
    if (!event->spontaneous())
        m_styleView->setAnimating(true);
}

void LoadingIndicatorView::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    // Only a hide by the program stops the movement, and the next such show starts it anew; a hide
    // from minimising leaves it running.
    if (!event->spontaneous())
        m_styleView->setAnimating(false);
}
