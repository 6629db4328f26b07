#pragma once

#include "TabSelection.h"

#include <QAbstractButton>

class Animation;

// One row of the sidebar: the tab's symbol on a tile, its title and, when selected, a dot,
// on an elevated outlined background. A click selects the tab; the look follows the
// selection over 0.2 s. No hover look. Main thread.
class SidebarItemView : public QAbstractButton
{
    Q_OBJECT

public:
    SidebarItemView(TabSelection tab, bool isSelected, QWidget *parent = nullptr);

    TabSelection tab() const { return m_tab; }
    bool isSelected() const { return m_isSelected; }
    void setSelected(bool isSelected);

    // How far the look is towards selected: 0 unselected, 1 selected.
    double selection() const { return m_selection; }
    QColor titleColor() const;
    QColor symbolColor() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    TabSelection m_tab;
    bool m_isSelected;
    double m_selection;
    Animation *m_transition;
};
