#pragma once

#include "kit/SymbolName.h"

#include <QPointer>
#include <QWidget>

// Stands in for a screen that is not built yet: it shows its tab's symbol and title. The
// holdings and funding-rate stand-ins already hold the model the application keeps for
// them. Main thread.
class PlaceholderScreen : public QWidget
{
    Q_OBJECT

public:
    PlaceholderScreen(const char16_t *title, SymbolName icon, QObject *model = nullptr, QWidget *parent = nullptr);

    QObject *model() const { return m_model; }

private:
    QPointer<QObject> m_model;
};
