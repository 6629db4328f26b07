#include "ChartSlot.h"

#include "kit/BatchedUpdate.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

ChartSlot::ChartSlot(int height, Builder build, QWidget *parent)
    : QWidget(parent), m_build(std::move(build)), m_check(new BatchedUpdate(this, [this] { buildIfInView(); }))
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void ChartSlot::build()
{
    if (m_chart || !m_build)
        return;
    m_chart = m_build();
    m_build = nullptr;
    if (!m_chart)
        return;
    // At its final size before it first shows: a chart lays its axes out again on every
    // resize, and that is most of what making one costs.
    m_chart->setParent(this);
    m_chart->setGeometry(rect());
    layout()->addWidget(m_chart);
    m_chart->show();
    emit built();
}

QSize ChartSlot::sizeHint() const
{
    return {m_chart ? m_chart->sizeHint().width() : 0, height()};
}

QSize ChartSlot::minimumSizeHint() const
{
    return {m_chart ? m_chart->minimumSizeHint().width() : 0, minimumHeight()};
}

void ChartSlot::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    followScrollAreas();
    scheduleCheck();
}

void ChartSlot::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    scheduleCheck();
}

void ChartSlot::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    scheduleCheck();
}

bool ChartSlot::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize || event->type() == QEvent::Show)
        scheduleCheck();
    return QWidget::eventFilter(watched, event);
}

void ChartSlot::followScrollAreas()
{
    // Scrolling moves the page under the viewport, not the slot inside the page, so the slot
    // listens to every scroll area it lies in.
    if (m_following)
        return;
    m_following = true;
    for (QWidget *ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(ancestor);
        if (!area)
            continue;
        for (QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, &ChartSlot::scheduleCheck);
        area->viewport()->installEventFilter(this);
    }
}

void ChartSlot::scheduleCheck()
{
    if (m_chart)
        return;
    // After the layout pass or the scroll that moved things has ended, once per burst.
    m_check->schedule();
}

void ChartSlot::buildIfInView()
{
    if (!m_chart && isVisible() && !visibleRegion().isEmpty())
        build();
}
