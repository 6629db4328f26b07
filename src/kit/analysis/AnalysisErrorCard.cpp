/*
 * Builds the failure card on a SurfaceCard column: a warning symbol and a title, both centred,
 * over a wrapping message label that fills the column's width. The message is the only part that
 * changes after construction, and it changes through setMessage.
 */
#include "AnalysisErrorCard.h"

#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QFontMetrics>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

constexpr double kSymbolPointSize = 32;

// A text that asks for one line as wide as it is, and wraps when it is given less.
class WrappingText : public TextLabel
{
public:
    WrappingText() : TextLabel(QString(), Typography::callout(), Colors::textSecondary())
    {
        setWordWrap(true);
        setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    }

    // Asking for the whole text on one line lets the card grow as wide as the message. A narrower
    // column then squeezes the label, and heightForWidth gives the height of the wrapped lines.
    QSize sizeHint() const override
    {
        const int width = QFontMetrics(font()).horizontalAdvance(text()) + 1;
        return {width, heightForWidth(width)};
    }
};

} // namespace

AnalysisErrorCard::AnalysisErrorCard(QWidget *parent) : SurfaceCard(Spacing::xl, Spacing::md, parent), m_message(new WrappingText)
{
    auto *symbol = new SymbolImage("exclamationmark.triangle", kSymbolPointSize, QFont::Normal, Colors::warning());
    symbol->setObjectName(QStringLiteral("errorSymbol"));
    auto *title = new TextLabel(QStringLiteral("分析失败"), Typography::title3(), Colors::textPrimary());
    title->setObjectName(QStringLiteral("errorTitle"));
    m_message->setObjectName(QStringLiteral("errorMessage"));
    contentLayout()->addWidget(symbol, 0, Qt::AlignHCenter);
    contentLayout()->addWidget(title, 0, Qt::AlignHCenter);
    contentLayout()->addWidget(m_message);
}

void AnalysisErrorCard::setMessage(const QString &message)
{
    // A new text changes the size hint, so the layout is told to ask again. Without updateGeometry
    // the card would keep the old message's width.
    m_message->setText(message);
    m_message->updateGeometry();
}

QString AnalysisErrorCard::message() const
{
    return m_message->text();
}
