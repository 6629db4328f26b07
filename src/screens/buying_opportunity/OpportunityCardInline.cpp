#include "OpportunityCardInline.h"

#include "BuyingOpportunityStyle.h"
#include "core/Decimal.h"
#include "kit/DesignSystem.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <fmt/format.h>

using namespace DesignSystem;
using namespace BuyingOpportunityStyle;

namespace {

QString text(const std::string &value)
{
    return QString::fromStdString(value);
}

// A rise is good news: the change is green from zero up, red below, and plain when the text
// is no number at all.
QColor priceChangeColor(const std::string &priceChangePercent)
{
    const std::optional<double> value = vantorel::parseDecimal(priceChangePercent);
    if (!value)
        return Colors::textPrimary();
    return *value >= 0 ? Colors::success() : Colors::bearish();
}

// Funding paid by the shorts (a negative rate) favours a buyer: the signs' colours swap.
QColor fundingRateColor(const std::string &fundingRate)
{
    const std::optional<double> value = vantorel::parseDecimal(fundingRate);
    if (!value)
        return Colors::textPrimary();
    return *value >= 0 ? Colors::bearish() : Colors::success();
}

// A labelled indicator value of the left block: "StochRSI:" or "MACD:" and the figure.
QHBoxLayout *indicator(TextLabel *title, TextLabel *value)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Spacing::xs));
    row->addWidget(title);
    row->addWidget(value);
    return row;
}

// One title/value column of the bottom row.
QVBoxLayout *dataItem(TextLabel *title, TextLabel *value)
{
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(2);
    column->addWidget(title, 0, Qt::AlignLeft);
    column->addWidget(value, 0, Qt::AlignLeft);
    return column;
}

// Drops the cached sizes of the layout and of every layout inside it.
void invalidateAll(QLayout *layout)
{
    layout->invalidate();
    for (int i = 0; i < layout->count(); ++i) {
        if (QLayout *inner = layout->itemAt(i)->layout())
            invalidateAll(inner);
    }
}

} // namespace

OpportunityCardInline::OpportunityCardInline(BuyingOpportunityItemInline opportunity, QWidget *parent)
    : QWidget(parent), m_opportunity(std::move(opportunity))
{
    setObjectName(QStringLiteral("opportunityCard"));
    setAttribute(Qt::WA_TranslucentBackground);
    const QFont caption = Typography::caption();
    const QFont captionMedium = withWeight(Typography::caption(), QFont::Medium);
    const QFont title = Typography::caption2();
    const QFont value = withWeight(Typography::callout(), QFont::Medium);
    // The record's figures; showRecord() gives them their texts and colours.
    const QColor plain = Colors::textPrimary();
    m_symbol = TextLabel::named("symbol", {}, Typography::title3(), plain);
    m_stochRSI = TextLabel::named("stochRSI", {}, captionMedium, plain);
    m_macd = TextLabel::named("macd", {}, captionMedium, plain);
    m_price = TextLabel::named("price", {}, Typography::title3(), plain);
    m_priceChange = TextLabel::named("priceChange", {}, value, plain);
    m_fundingRate = TextLabel::named("fundingRate", {}, value, plain);
    m_volume = TextLabel::named("volume", {}, value, plain);

    auto *left = new QVBoxLayout;
    left->setContentsMargins(0, 0, 0, 0);
    left->setSpacing(int(Spacing::xs));
    left->addWidget(m_symbol, 0, Qt::AlignLeft);
    QHBoxLayout *stochRSI = indicator(
        TextLabel::named("stochRSILabel", QStringLiteral("StochRSI:"), caption, Colors::textSecondary()), m_stochRSI);
    QHBoxLayout *macd =
        indicator(TextLabel::named("macdLabel", QStringLiteral("MACD:"), caption, Colors::textSecondary()), m_macd);
    left->addLayout(stochRSI);
    left->setAlignment(stochRSI, Qt::AlignLeft);
    left->addLayout(macd);
    left->setAlignment(macd, Qt::AlignLeft);

    auto *right = new QVBoxLayout;
    right->setContentsMargins(0, 0, 0, 0);
    right->setSpacing(int(Spacing::xs));
    right->addWidget(m_price, 0, Qt::AlignRight);
    right->addWidget(TextLabel::named("priceUnit", QStringLiteral("USDT"), caption, Colors::textSecondary()), 0,
                     Qt::AlignRight);

    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(kDefaultSpacing);
    top->addLayout(left);
    top->addStretch(1);
    top->addLayout(right);
    top->setAlignment(left, Qt::AlignVCenter);
    top->setAlignment(right, Qt::AlignVCenter);

    QVBoxLayout *change = dataItem(
        TextLabel::named("priceChangeTitle", QStringLiteral("24h涨幅"), title, Colors::textSecondary()), m_priceChange);
    QVBoxLayout *funding = dataItem(
        TextLabel::named("fundingRateTitle", QStringLiteral("资金费率"), title, Colors::textSecondary()), m_fundingRate);
    QVBoxLayout *volume =
        dataItem(TextLabel::named("volumeTitle", QStringLiteral("24h成交额"), title, Colors::textSecondary()), m_volume);

    // Two equal stretches: change at the left edge, turnover at the right, the funding
    // column with equal gaps to both.
    auto *bottom = new QHBoxLayout;
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(kDefaultSpacing);
    bottom->addLayout(change);
    bottom->addStretch(1);
    bottom->addLayout(funding);
    bottom->addStretch(1);
    bottom->addLayout(volume);
    for (QLayout *column : {static_cast<QLayout *>(change), static_cast<QLayout *>(funding),
                            static_cast<QLayout *>(volume)})
        bottom->setAlignment(column, Qt::AlignVCenter);

    const int padding = int(Spacing::lg);
    auto *card = new QVBoxLayout(this);
    card->setContentsMargins(padding, padding, padding, padding);
    card->setSpacing(int(Spacing::md));
    card->addLayout(top);
    card->addLayout(bottom);
    showRecord();
}

void OpportunityCardInline::showRecord()
{
    const BuyingOpportunityItemInline &record = m_opportunity;
    m_symbol->setText(text(record.symbol));
    m_stochRSI->setText(text(fmt::format("{:.2f}", record.stochRSI)));
    m_stochRSI->setColor(Colors::success());
    m_macd->setText(text(fmt::format("{:.6f}", record.macd)));
    m_macd->setColor(record.macd > 0 ? Colors::success() : Colors::bearish());
    m_price->setText(text(record.formattedPrice()));
    m_priceChange->setText(text(record.formattedPriceChange()));
    m_priceChange->setColor(priceChangeColor(record.priceChangePercent));
    // A rate the scan could not fetch is no figure at all: a dash, not a zero in a sign's colour.
    if (record.hasFundingRate()) {
        m_fundingRate->setText(text(record.formattedFundingRate()));
        m_fundingRate->setColor(fundingRateColor(record.fundingRate));
    } else {
        m_fundingRate->setText(QStringLiteral("—"));
        m_fundingRate->setColor(Colors::textTertiary());
    }
    m_volume->setText(text(record.formattedVolume()));
}

OpportunityCardInline::Measure::Measure() = default;

OpportunityCardInline::Measure::~Measure() = default;

OpportunityCardInline::Measure::Size OpportunityCardInline::Measure::operator()(
    const BuyingOpportunityItemInline &opportunity)
{
    if (!m_card) {
        m_card = std::make_unique<OpportunityCardInline>(opportunity);
    } else {
        m_card->m_opportunity = opportunity;
        m_card->showRecord();
    }
    // New texts leave the nested layouts' cached sizes behind until the card is laid out anew.
    invalidateAll(m_card->layout());
    return {m_card->sizeHint().height(), m_card->minimumSizeHint().width()};
}

void OpportunityCardInline::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The 1-point outline lies on the card's edge, half inside it.
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.setPen(QPen(Colors::withOpacity(Colors::success(), kCardBorderOpacity), 1.0));
    painter.setBrush(Colors::surfaceElevated());
    painter.drawRoundedRect(card, CornerRadius::lg, CornerRadius::lg);
}
