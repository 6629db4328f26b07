#pragma once

#include "SymbolName.h"

#include <QColor>
#include <QWidget>

// A capsule-shaped label: a status symbol beside a text, both in the status's colour, on a
// capsule tinted with that colour at 15 % and outlined at 30 %. The text is shown as given.
// Main thread.
class StatusBadgeView : public QWidget
{
    Q_OBJECT

public:
    enum class StatusType { success, warning, error, info, neutral };
    Q_ENUM(StatusType)

    StatusBadgeView(StatusType status, const QString &text, QWidget *parent = nullptr);

    StatusType status() const { return m_status; }
    QString text() const { return m_text; }

    // The colour and symbol of each kind of status.
    static QColor color(StatusType status);
    static SymbolName icon(StatusType status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusType m_status;
    QString m_text;
};
