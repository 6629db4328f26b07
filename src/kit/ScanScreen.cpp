/*
 * Base of the scan screens. Model announcements go through a `BatchedUpdate` to `modelChanged()`,
 * which either syncs the current state view or replaces it. Show and hide events set
 * `m_isViewActive`, and the refresh action checks that flag.
 */
#include "ScanScreen.h"

#include "BatchedUpdate.h"

#include "DesignSystem.h"
#include "RefreshShortcuts.h"

#include <QAction>
#include <QPainter>
#include <QShowEvent>
#include <QVBoxLayout>

ScanScreen::State ScanScreen::stateFor(bool isLoading, bool hasInitialData)
{
    // Results take priority: loading with data present still gives results.
    if (hasInitialData)
        return State::results;
    return isLoading ? State::scanning : State::welcome;
}

ScanScreen::ScanScreen(QWidget *parent) : QWidget(parent), m_refreshAction(new QAction(QStringLiteral("Refresh"), this))
{
    m_batch = new BatchedUpdate(this, [this] { modelChanged(); });
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_refreshAction->setShortcuts(RefreshShortcuts::keys());
    m_refreshAction->setShortcutContext(Qt::WindowShortcut);
    connect(m_refreshAction, &QAction::triggered, this, [this] {
        if (m_isViewActive)
            refresh();
    });
    addAction(m_refreshAction);
}

void ScanScreen::scheduleUpdate()
{
    m_batch->schedule();
}

void ScanScreen::modelChanged()
{
    const State wanted = stateFor(isLoading(), hasInitialData());
    // The view is null on the first call, so a view is made even when the wanted state equals the
    // default welcome.
    if (m_stateView && wanted == m_state) {
        m_syncStateView();
        return;
    }
    // The view is deleted before the new one is made; `QPointer` makes this a no-op when it is
    // already gone.
    delete m_stateView;
    m_state = wanted;
    m_refreshAction->setEnabled(false);
    StateView made = makeStateView(wanted);
    m_stateView = made.widget;
    m_syncStateView = std::move(made.sync);
    // Synced before it joins the layout, so it appears already up to date.
    m_syncStateView();
    layout()->addWidget(m_stateView);
    // Shown now rather than on the layout's next pass, so the state is on screen at once.
    m_stateView->show();
    emit stateChanged(wanted);
}

void ScanScreen::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Window-system shows and hides, such as minimise and restore, leave the flag and `appeared()`
    // alone.
    if (event->spontaneous())
        return;
    m_isViewActive = true;
    appeared();
}

void ScanScreen::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    if (event->spontaneous())
        return;
    m_isViewActive = false;
}

void ScanScreen::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), DesignSystem::Colors::background());
}
