#pragma once

#include "SymbolLabel.h"

#include <QAbstractButton>
#include <QMargins>
#include <QMarginsF>

#include <optional>

// A button in the filled look (techButton): primary gradient, white symbol and text, corner
// radius 12 and the cyan glow. Its label is an optional symbol beside a text, with the spacing
// and padding the caller gives. Disabled, it ignores clicks and dims its label. Optionally it
// grows about its centre while hovered (over 0.2 s, ease-in-out) without moving its
// neighbours. Main thread.
class Animation;
class TechShadowEffect;

class TechButton : public QAbstractButton
{
    Q_OBJECT

public:
    TechButton(const QString &text, const QFont &textFont, QWidget *parent = nullptr);

    // The symbol before the text, at a system-font size and weight.
    void setSymbol(SymbolName name, double pointSize, QFont::Weight weight);
    void setSpacing(double spacing);
    void setPadding(const QMarginsF &padding);
    // The scale while the pointer is over the button; 1 (the default) keeps it still.
    void setHoverScale(double scale);

    bool isHovered() const { return m_hovered; }
    // How far its drawing reaches past its edges at most: the glow, grown to the hover scale.
    QMargins reach() const;
    // The scale it is drawn at now.
    double currentScale() const;
    TechShadowEffect *glow() const { return m_glow; }

    std::optional<SymbolName> symbol() const { return m_label.symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void scaleTo(double scale);

    // The label's text is the button's own text(); the rest is kept here.
    SymbolLabel label() const;

    SymbolLabel m_label;
    QMarginsF m_padding;
    double m_hoverScale = 1.0;
    bool m_hovered = false;
    TechShadowEffect *m_glow;
    Animation *m_scaleAnimation;
};
