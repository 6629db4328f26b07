#pragma once

#include "SymbolName.h"

#include <QAbstractButton>
#include <QMarginsF>

#include <optional>

// A button in the filled look (techButton): primary gradient, white symbol and text, corner
// radius 12 and the cyan glow. Its label is an optional symbol beside a text, with the spacing
// and padding the caller gives. Disabled, it ignores clicks and dims its label. Main thread.
class TechButton : public QAbstractButton
{
    Q_OBJECT

public:
    TechButton(const QString &text, const QFont &textFont, QWidget *parent = nullptr);

    // The symbol before the text, at a system-font size and weight.
    void setSymbol(SymbolName name, double pointSize, QFont::Weight weight);
    void setSpacing(double spacing);
    void setPadding(const QMarginsF &padding);
    void setTextFont(const QFont &font);

    std::optional<SymbolName> symbol() const { return m_symbol; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QFont m_textFont;
    std::optional<SymbolName> m_symbol;
    double m_symbolPointSize = 16;
    QFont::Weight m_symbolWeight = QFont::Medium;
    double m_spacing = 8;
    QMarginsF m_padding;
};
