/*
 * Paints the start button by hand: a gradient rounded rectangle, with a centred label made of a
 * leading box and text. While loading, the leading box holds a child spinner in place of the trend
 * symbol. The label text sets the fixed size, so setLoading() asks for new geometry and places the
 * spinner again. Every resize places it again too. A fade effect on the whole button dims it when
 * disabled.
 */
#include "AnalyzeButton.h"

#include "AnalysisLoadingCard.h"
#include "kit/DesignSystem.h"
#include "kit/FadeEffect.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/SymbolImage.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace DesignSystem;

namespace {

constexpr double kSymbolPointSize = 16;
// The spinner is the loading card's spinner size times 0.8.
constexpr double kSpinnerScale = 0.8;
// The default gap between the symbol and the text.
constexpr double kLabelSpacing = Spacing::sm;
const SymbolName kSymbol = "chart.line.uptrend.xyaxis";

// contentSize() measures with this font and paintEvent() draws with it, so the measured and drawn
// widths agree.
QFont labelFont()
{
    return withWeight(Typography::callout(), QFont::Medium);
}

// Extra space of xl on the left and right and md on the top and bottom, added around the content
// by sizeHint().
QMarginsF padding()
{
    return {Spacing::xl, Spacing::md, Spacing::xl, Spacing::md};
}

} // namespace

AnalyzeButton::AnalyzeButton(const QString &idleText, QWidget *parent)
    : QAbstractButton(parent), m_idleText(idleText),
      m_spinner(new LoadingIndicatorView(LoadingIndicatorView::LoadingStyle::rotate, Colors::white(),
                                         AnalysisLoadingCard::kSpinnerSize * kSpinnerScale, this)),
      m_opacity(new FadeEffect(1.0, this))
{
    setText(idleText);
    setFocusPolicy(Qt::NoFocus);
    // With a fixed policy, the button always takes its sizeHint(), so its width follows the
    // current text.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_spinner->setObjectName(QStringLiteral("analyzeSpinner"));
    m_spinner->hide();
    // The spinner is a child widget: an effect on the whole button dims it with the rest.
    setGraphicsEffect(m_opacity);
}

void AnalyzeButton::setLoading(bool loading)
{
    // A repeated value returns early, so nothing is laid out or repainted again.
    if (loading == m_loading)
        return;
    m_loading = loading;
    setText(loading ? QStringLiteral("分析中...") : m_idleText);
    m_spinner->setVisible(loading);
    // The text just changed the width. updateGeometry() lets the layout resize the button, and
    // resizeEvent() then places the spinner again for the new size.
    updateGeometry();
    placeSpinner();
    update();
}

double AnalyzeButton::opacity() const
{
    return m_opacity->opacity();
}

QSizeF AnalyzeButton::contentSize() const
{
    const QFontMetricsF metrics(labelFont());
    const double side = SymbolName::boxSize(kSymbolPointSize);
    // For example, a 20-wide symbol box and 60-wide text give a content width of 80 plus the label
    // spacing. The height is the larger of the box and the text line.
    return {side + kLabelSpacing + metrics.horizontalAdvance(text()), std::max(side, metrics.height())};
}

QSize AnalyzeButton::sizeHint() const
{
    const QSizeF size = contentSize().grownBy(padding());
    // Rounding up keeps fractional text widths from being cut off.
    return {int(std::ceil(size.width())), int(std::ceil(size.height()))};
}

QRectF AnalyzeButton::leadingBox() const
{
    const QSizeF content = contentSize();
    const QPointF centre = QRectF(rect()).center();
    const double side = SymbolName::boxSize(kSymbolPointSize);
    // The content block is centred horizontally, so its left edge is the centre minus half the
    // content width. A 200-wide button with 120 of content puts the box at x = 40. The box is also
    // centred vertically.
    return {centre.x() - content.width() / 2, centre.y() - side / 2, side, side};
}

void AnalyzeButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF area(rect());
    painter.setPen(Qt::NoPen);
    painter.setBrush(Colors::primaryGradient(area));
    painter.drawRoundedRect(area, CornerRadius::md, CornerRadius::md);

    const QRectF leading = leadingBox();
    // While loading, the symbol is left out and the spinner child shows in the same box.
    if (!m_loading)
        SymbolImage::paint(painter, leading, kSymbol, kSymbolPointSize, QFont::Medium, Colors::white());
    painter.setFont(labelFont());
    painter.setPen(Colors::white());
    // The text starts one label spacing past the leading box. This holds in both states, so the
    // text does not move when loading starts.
    const QRectF textArea(leading.right() + kLabelSpacing, area.top(), area.right() - leading.right(), area.height());
    painter.drawText(textArea, Qt::AlignLeft | Qt::AlignVCenter, text());
}

void AnalyzeButton::changeEvent(QEvent *event)
{
    // The base handler runs first, so isEnabled() already holds the new value here.
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        m_opacity->setOpacity(isEnabled() ? 1.0 : kDisabledOpacity);
}

void AnalyzeButton::resizeEvent(QResizeEvent *event)
{
    QAbstractButton::resizeEvent(event);
    placeSpinner();
}

void AnalyzeButton::placeSpinner()
{
    // In the symbol's place.
    m_spinner->adjustSize();
    // The spinner is centred on the leading box's centre.
    m_spinner->move(leadingBox().center().toPoint() - QPoint(m_spinner->width() / 2, m_spinner->height() / 2));
}
