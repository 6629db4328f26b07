/*
 * Gives the holdings empty card its icon, texts and object name.
 */
#include "EmptyStateView.h"

EmptyStateView::EmptyStateView(QWidget *parent) : EmptyStateCard("magnifyingglass", title(), description(), parent)
{
    setObjectName(QStringLiteral("emptyStateView"));
}
