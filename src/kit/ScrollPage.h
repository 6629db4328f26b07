#pragma once

#include <QMargins>
#include <QScrollArea>

class QVBoxLayout;

// A screen's vertically scrolling page: a frameless scroll area whose content is a column of
// widgets `spacing` apart inside `padding`, as wide as the viewport (never scrolled sideways)
// and packed to the top. Draws no background of its own, so the screen's shows through.
// Main thread.
class ScrollPage : public QScrollArea
{
    Q_OBJECT

public:
    ScrollPage(const QMargins &padding, int spacing, QWidget *parent = nullptr);

    // Adds a widget at the end of the column.
    void addWidget(QWidget *widget);
    // The column itself, for the pages that place more than widgets.
    QVBoxLayout *pageLayout() const { return m_column; }
    QWidget *content() const { return widget(); }

private:
    QVBoxLayout *m_column;
};
