#include "BuyingOpportunityWelcomeView.h"

#include "BuyingOpportunityStyle.h"
#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/GradientScanButton.h"
#include "kit/ResultRowFrame.h"
#include "kit/ScrollPage.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QSpacerItem>
#include <QVBoxLayout>

using namespace DesignSystem;
using namespace BuyingOpportunityStyle;

namespace {

struct Feature
{
    SymbolName icon;
    const char16_t *title;
    const char16_t *description;
};

constexpr Feature kFeatures[] = {
    {"chart.line.downtrend.xyaxis", u"双重技术指标", u"StochRSI < 5(超卖) + MACD > 0(上升趋势)"},
    {"dollarsign.circle", u"高流动性过滤", u"仅显示日交易量超过2000万USDT的高活跃合约"},
    {"timer", u"实时监控", u"4小时级别技术分析，确保信号质量"},
};

// One row of the feature list, as wide as the card: the icon, then its title over its
// description, on a raised rounded panel.
QWidget *featureItem(const Feature &feature)
{
    auto *row = new ResultRowFrame;
    row->setObjectName(QStringLiteral("featureItem"));
    const int inset = int(Spacing::md);
    row->setPadding(QMargins(inset, inset, inset, inset));
    row->setSpacing(int(Spacing::md));

    auto *icon = new SymbolImage(feature.icon, kFeatureSymbol, QFont::Normal, Colors::primary());
    icon->setObjectName(QStringLiteral("featureIcon"));
    auto *iconFrame = new QWidget;
    iconFrame->setFixedWidth(kFeatureSymbolWidth);
    auto *iconLayout = new QHBoxLayout(iconFrame);
    iconLayout->setContentsMargins(0, 0, 0, 0);
    iconLayout->addWidget(icon, 0, Qt::AlignCenter);

    TextLabel *title = TextLabel::named("featureTitle", QString::fromUtf16(feature.title), Typography::subheadline(),
                                        Colors::textPrimary());
    TextLabel *description = TextLabel::named("featureDescription", QString::fromUtf16(feature.description),
                                              Typography::caption(), Colors::textSecondary());
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(2);
    texts->addWidget(title, 0, Qt::AlignLeft);
    texts->addWidget(description, 0, Qt::AlignLeft);

    auto *layout = static_cast<QHBoxLayout *>(row->layout());
    layout->addWidget(iconFrame);
    layout->addLayout(texts);
    layout->addStretch(1);
    return row;
}

GradientScanButton::Look startButtonLook()
{
    GradientScanButton::Look look;
    look.symbolPointSize = Typography::title3().pixelSize();
    look.symbolWeight = QFont::Weight(Typography::title3().weight());
    look.font = Typography::title3();
    look.spacing = Spacing::sm;
    look.padding = QMarginsF(Spacing::xl, Spacing::md, Spacing::xl, Spacing::md);
    look.cornerRadius = CornerRadius::lg;
    return look;
}

// The failure on one line: cut with an ellipsis when it is longer than the card is wide, the
// whole text in its tooltip.
class ErrorLine : public TextLabel
{
public:
    ErrorLine() : TextLabel({}, Typography::callout(), Colors::error())
    {
        setObjectName(QStringLiteral("welcomeError"));
        setAlignment(Qt::AlignCenter);
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }

    void setMessage(const QString &message)
    {
        m_message = message;
        setToolTip(message);
        fit();
    }

    const QString &message() const { return m_message; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        TextLabel::resizeEvent(event);
        fit();
    }

private:
    void fit() { setText(fontMetrics().elidedText(m_message, Qt::ElideRight, width())); }

    QString m_message;
};

// A column of the card, its parts `spacing` apart: it asks for 600 points and takes less when
// the view has less.
class WelcomeCard : public QWidget
{
public:
    WelcomeCard(const QString &name, int spacing) : m_column(new QVBoxLayout(this))
    {
        setObjectName(name);
        setMaximumWidth(kWelcomeMaxWidth);
        m_column->setContentsMargins(0, 0, 0, 0);
        m_column->setSpacing(spacing);
    }

    QVBoxLayout *column() const { return m_column; }

    QSize sizeHint() const override { return {kWelcomeMaxWidth, QWidget::sizeHint().height()}; }

private:
    QVBoxLayout *m_column;
};

// The card above its button: as tall as its content where the view has the room, shorter and
// scrolled where it has not, so the button below keeps its whole height in view.
class CardScroll : public ScrollPage
{
public:
    explicit CardScroll(const QMargins &padding) : ScrollPage(padding, 0)
    {
        setObjectName(QStringLiteral("welcomeScroll"));
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    }

    QSize sizeHint() const override
    {
        const QWidget *page = content();
        const int height = page->hasHeightForWidth() ? page->heightForWidth(width()) : page->sizeHint().height();
        return {page->sizeHint().width(), height};
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        ScrollPage::resizeEvent(event);
        // The wrapped description makes the content's height follow its width.
        if (event->size().width() != event->oldSize().width())
            updateGeometry();
    }
};

} // namespace

BuyingOpportunityWelcomeView::BuyingOpportunityWelcomeView(std::function<void()> onScanTapped, QWidget *parent)
    : QWidget(parent), m_onScanTapped(std::move(onScanTapped)), m_error(new ErrorLine),
      m_scanButton(new GradientScanButton(QStringLiteral("开始扫描买入时机"), "magnifyingglass", startButtonLook()))
{
    setObjectName(QStringLiteral("welcomeView"));
    m_scanButton->setObjectName(QStringLiteral("startScanButton"));

    auto *emblem = new CircleEmblem("arrow.up.circle.fill", kWelcomeEmblem, kWelcomeEmblemSymbol, QFont::Normal);
    emblem->setObjectName(QStringLiteral("welcomeEmblem"));
    emblem->setColors(Colors::withOpacity(Colors::primary(), kWelcomeEmblemOpacity), Colors::primary());
    TextLabel *title =
        TextLabel::named("welcomeTitle", QStringLiteral("发现买入时机"), Typography::title1(), Colors::textPrimary());
    TextLabel *description = TextLabel::named(
        "welcomeDescription", QStringLiteral("智能扫描全市场合约，筛选出高流动性且技术指标完美的极致买入机会"),
        Typography::body(), Colors::textSecondary());
    description->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    description->setWordWrap(true);
    description->setContentsMargins(int(Spacing::xl), 0, int(Spacing::xl), 0);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(int(Spacing::md));
    texts->addWidget(title, 0, Qt::AlignHCenter);
    texts->addWidget(description);
    auto *intro = new QVBoxLayout;
    intro->setContentsMargins(0, 0, 0, 0);
    intro->setSpacing(int(Spacing::lg));
    intro->addWidget(emblem, 0, Qt::AlignHCenter);
    intro->addLayout(texts);

    auto *features = new QVBoxLayout;
    features->setContentsMargins(0, 0, 0, 0);
    features->setSpacing(int(Spacing::md));
    for (const Feature &feature : kFeatures)
        features->addWidget(featureItem(feature));

    auto *card = new WelcomeCard(QStringLiteral("welcomeCard"), int(Spacing::xl));
    card->column()->addLayout(intro);
    card->column()->addLayout(features);

    // The start button with the failure of a first scan, if any, just above it; never scrolled.
    auto *action = new WelcomeCard(QStringLiteral("welcomeAction"), int(Spacing::md));
    m_actionColumn = action->column();
    m_actionColumn->addWidget(m_error);
    m_actionColumn->addWidget(m_scanButton, 0, Qt::AlignHCenter);
    m_error->hide();

    // The scroll area spans the view, so its scroll bar keeps to the view's edge and off the
    // card. The free height is shared above and below: where the view has the room, that
    // centres the card with at least its inset at the top and bottom; a shorter view narrows
    // that inset down to `minimumInset` first, and only then scrolls the card above the button.
    const int inset = int(Spacing::xl);
    const int minimumInset = int(Spacing::sm);
    auto *scroll = new CardScroll(QMargins(inset, 0, inset, 0));
    scroll->pageLayout()->insertWidget(0, card, 0, Qt::AlignHCenter);
    auto *actionRow = new QHBoxLayout;
    actionRow->setContentsMargins(inset, 0, inset, 0);
    actionRow->addWidget(action, 0, Qt::AlignHCenter);

    m_centre = new QVBoxLayout(this);
    m_centre->setContentsMargins(0, minimumInset, 0, minimumInset);
    m_centre->setSpacing(0);
    m_centre->addStretch(1);
    m_centre->addWidget(scroll);
    m_gap = new QSpacerItem(0, int(Spacing::xl), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_centre->addSpacerItem(m_gap);
    m_centre->addLayout(actionRow);
    m_centre->addStretch(1);

    connect(m_scanButton, &GradientScanButton::clicked, this, [this] {
        if (m_onScanTapped)
            m_onScanTapped();
    });
}

void BuyingOpportunityWelcomeView::setErrorMessage(const QString &message)
{
    auto *line = static_cast<ErrorLine *>(m_error);
    if (line->message() == message)
        return;
    line->setMessage(message);
    // The failure line takes its room from the gap above the button, so the default window
    // still shows the whole card with it.
    const bool shown = !message.isEmpty();
    m_gap->changeSize(0, int(shown ? Spacing::md : Spacing::xl), QSizePolicy::Minimum, QSizePolicy::Fixed);
    m_actionColumn->setSpacing(int(shown ? Spacing::sm : Spacing::md));
    m_centre->invalidate();
    line->setVisible(shown);
}
