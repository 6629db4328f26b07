#pragma once

#include "TabSelection.h"

#include <QPointer>
#include <QWidget>

// Stands in for a screen that is not built yet: it names its tab. The holdings and
// funding-rate stand-ins already hold the model the application keeps for them. Main thread.
class PlaceholderScreen : public QWidget
{
    Q_OBJECT

public:
    PlaceholderScreen(TabSelection tab, QObject *model = nullptr, QWidget *parent = nullptr);

    TabSelection tab() const { return m_tab; }
    QObject *model() const { return m_model; }

private:
    TabSelection m_tab;
    QPointer<QObject> m_model;
};
