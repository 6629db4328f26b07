#pragma once

#include "SymbolLabel.h"

#include <QAbstractButton>
#include <QColor>
#include <QMarginsF>
#include <QPainterPath>
#include <QPointF>

#include <optional>

class Animation;

// A plain button drawn as a rounded rectangle filled with the primary gradient, its label (a
// symbol beside a text) in white, optionally with a shadow under it. Under the pointer it may
// grow about its centre (over 0.2 s, ease-in-out) and shrinks back the same way when the
// pointer leaves; the widget keeps room for the grown button, so its neighbours never move.
// Only the rounded shape takes clicks. Disabled, it ignores clicks and dims its label.
// Main thread.
class GradientScanButton : public QAbstractButton
{
    Q_OBJECT

public:
    struct Shadow
    {
        QColor color;
        double radius = 0;
        QPointF offset;
    };

    // Sizes, fonts and effects of one kind of scan button.
    struct Look
    {
        double symbolPointSize = 20;
        QFont::Weight symbolWeight = QFont::Medium;
        QFont font;
        double spacing = 16;
        QMarginsF padding;
        double cornerRadius = 16;
        // Corners that ease out of the edges, rather than circular arcs.
        bool continuousCorners = false;
        std::optional<Shadow> shadow;
        // The scale while hovered; 1 keeps it still.
        double hoverScale = 1.0;

        // The large welcome-view button: a 20-point symbol 16 points before a semibold title3
        // text, 48 points of padding at the sides and 24 above and below, corner radius 16,
        // a cyan shadow 4 points down, growing to 1.05 under the pointer.
        static Look welcome();
    };

    GradientScanButton(const QString &text, SymbolName symbol, const Look &look = Look::welcome(),
                       QWidget *parent = nullptr);

    const Look &look() const { return m_look; }
    SymbolName symbol() const { return m_symbol; }
    bool isHovered() const { return m_isHovered; }
    // The scale it is drawn at now.
    double scale() const { return m_scale; }
    double hoverScale() const { return m_look.hoverScale; }
    // The button at scale 1, centred in the widget.
    QRectF buttonRect() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool hitButton(const QPoint &pos) const override;

private:
    void setHovered(bool hovered);
    SymbolLabel label() const;
    QSizeF buttonSize() const;
    // The rounded button at scale 1.
    QPainterPath buttonShape() const;

    Look m_look;
    SymbolName m_symbol;
    bool m_isHovered = false;
    double m_scale = 1.0;
    Animation *m_scaleAnimation;
};
