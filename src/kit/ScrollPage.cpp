/*
 * Builds the scroll page's column, ending in a stretch.
 */
#include "ScrollPage.h"

#include <QVBoxLayout>

ScrollPage::ScrollPage(const QMargins &padding, int spacing, QWidget *parent) : QScrollArea(parent)
{
    auto *content = new QWidget;
    m_column = new QVBoxLayout(content);
    m_column->setContentsMargins(padding);
    m_column->setSpacing(spacing);
    // Keeps the column at the top when it is shorter than the viewport.
    m_column->addStretch(1);

    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);
}

void ScrollPage::addWidget(QWidget *widget)
{
    // Inserts just before the trailing stretch, which stays last, so widgets keep their order and
    // remain packed to the top.
    m_column->insertWidget(m_column->count() - 1, widget);
}
