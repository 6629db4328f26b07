/*
 * Builds the parameter panel as three sections in one SurfaceCard column and mirrors the model
 * through setSymbol, setPeriod and setSelection. Presses on chips and checkboxes only emit
 * signals. A checkbox press emits a whole new selection, computed from the last one set. The
 * chips, the hint and the ticks therefore change only when the screen writes the model back and
 * calls the setters. The chip lists are filled in the same order as kQuickPicks and kPeriods, and
 * setSymbol and setPeriod rely on that order when they match by index.
 */
#include "AnalysisParameterPanel.h"

#include "ChoiceChip.h"
#include "SelectionCheckBox.h"
#include "SymbolInputField.h"
#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTextBoundaryFinder>
#include <QVBoxLayout>

using namespace DesignSystem;

namespace {

const QString kSuffix = QStringLiteral("USDT");
constexpr int kHintSpacing = int(Spacing::xs);

// Counts grapheme clusters, so a letter with a combining mark counts once. toNextBoundary returns
// -1 at the end of the text, which ends the loop; an empty text gives 0.
int characterCount(const QString &text)
{
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text);
    int count = 0;
    while (finder.toNextBoundary() > 0)
        ++count;
    return count;
}

// A group of the panel: its caption over its content, at the leading edge.
QVBoxLayout *group(QWidget *section, const QString &caption)
{
    // The column is installed on the section itself, so whatever the caller adds later goes under
    // the caption. Zero margins leave the card's padding as the only frame.
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::sm));
    auto *label = new TextLabel(caption, Typography::subheadline(), Colors::textSecondary());
    label->setObjectName(QStringLiteral("sectionCaption"));
    column->addWidget(label, 0, Qt::AlignLeft);
    return column;
}

} // namespace

const QStringList AnalysisParameterPanel::kQuickPicks{QStringLiteral("BTCUSDT"), QStringLiteral("ETHUSDT"),
                                                      QStringLiteral("BNBUSDT")};
const QStringList AnalysisParameterPanel::kPeriods{QStringLiteral("15m"), QStringLiteral("4h")};

AnalysisParameterPanel::AnalysisParameterPanel(const QString &selectionCaption, const QStringList &selectionNames,
                                               const QString &selectionSectionName, QWidget *parent)
    : SurfaceCard(Spacing::lg, Spacing::lg, parent)
{
    auto *titleRow = new QHBoxLayout;
    auto *title = new TextLabel(QStringLiteral("分析参数配置"), Typography::title2(), Colors::textPrimary());
    title->setObjectName(QStringLiteral("panelTitle"));
    titleRow->addWidget(title);
    titleRow->addStretch(1);

    // The period buttons keep their own width at the leading edge. The selection section and the
    // stretch before it both have stretch factor 1, so they share the spare width.
    auto *choices = new QHBoxLayout;
    choices->setSpacing(int(Spacing::xl));
    choices->addWidget(periodSelectionSection(), 0, Qt::AlignVCenter);
    choices->addStretch(1);
    choices->addWidget(selectionSection(selectionCaption, selectionNames, selectionSectionName), 1,
                       Qt::AlignVCenter);

    auto *sections = new QVBoxLayout;
    sections->setSpacing(int(Spacing::md));
    sections->addWidget(contractInputSection());
    sections->addLayout(choices);

    contentLayout()->addLayout(titleRow);
    contentLayout()->addLayout(sections);
}

QWidget *AnalysisParameterPanel::contractInputSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("contractInputSection"));
    QVBoxLayout *column = group(section, QStringLiteral("合约代码"));

    m_field = new SymbolInputField(QStringLiteral("输入合约代码 (如: BTCUSDT)"));
    // textEdited fires only on a person's edits, not on setText, so setSymbol writing the
    // upper-cased text back does not emit again.
    connect(m_field->lineEdit(), &QLineEdit::textEdited, this,
            [this](const QString &text) { emit symbolEdited(text.toUpper()); });

    auto *quickPicks = new QHBoxLayout;
    quickPicks->setSpacing(int(Spacing::xs));
    for (const QString &symbol : kQuickPicks) {
        // The chip shows the symbol without "USDT" ("BTC" for "BTCUSDT"), but a press emits the
        // full symbol.
        auto *chip = new ChoiceChip(QString(symbol).remove(kSuffix), QString(), ChoiceChip::Look::quickPick());
        chip->setObjectName(QStringLiteral("quickPick") + symbol);
        connect(chip, &ChoiceChip::clicked, this, [this, symbol] { emit symbolEdited(symbol); });
        quickPicks->addWidget(chip);
        m_quickPicks.append(chip);
    }
    auto *fieldRow = new QHBoxLayout;
    fieldRow->addWidget(m_field, 1);
    fieldRow->addLayout(quickPicks);

    m_hint = new QWidget;
    m_hint->setObjectName(QStringLiteral("formatHint"));
    auto *hintRow = new QHBoxLayout(m_hint);
    hintRow->setContentsMargins(0, 0, 0, 0);
    hintRow->setSpacing(kHintSpacing);
    m_hintSymbol = new SymbolImage("checkmark.circle.fill", kSymbolPointSize, QFont::Normal, Colors::success());
    m_hintSymbol->setObjectName(QStringLiteral("formatHintSymbol"));
    m_hintText = new TextLabel(QString(), Typography::caption2(), Colors::success());
    m_hintText->setObjectName(QStringLiteral("formatHintText"));
    hintRow->addWidget(m_hintSymbol);
    hintRow->addWidget(m_hintText);
    hintRow->addStretch(1);
    // The hint stays hidden until setSymbol gets a non-empty symbol.
    m_hint->hide();

    column->addLayout(fieldRow);
    column->addWidget(m_hint);
    return section;
}

QWidget *AnalysisParameterPanel::periodSelectionSection()
{
    auto *section = new QWidget;
    section->setObjectName(QStringLiteral("periodSelectionSection"));
    QVBoxLayout *column = group(section, QStringLiteral("分析周期"));
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(int(Spacing::sm));
    for (const QString &period : kPeriods) {
        // The chip shows the upper-cased period ("15M") together with getPeriodDescription's text
        // ("15分钟"), while the signal carries the period as listed ("15m").
        auto *chip = new ChoiceChip(period.toUpper(), getPeriodDescription(period), ChoiceChip::Look::period());
        chip->setObjectName(QStringLiteral("period") + period);
        connect(chip, &ChoiceChip::clicked, this, [this, period] { emit periodChosen(period); });
        buttons->addWidget(chip);
        m_periods.append(chip);
    }
    buttons->addStretch(1);
    column->addLayout(buttons);
    return section;
}

QWidget *AnalysisParameterPanel::selectionSection(const QString &caption, const QStringList &names,
                                                  const QString &name)
{
    auto *section = new QWidget;
    section->setObjectName(name);
    QVBoxLayout *column = group(section, caption);
    auto *rows = new QVBoxLayout;
    rows->setSpacing(int(Spacing::sm));
    for (const QString &selectable : names) {
        auto *box = new SelectionCheckBox(selectable);
        box->setObjectName(QStringLiteral("select") + selectable);
        // toggle reports the flipped selection and leaves m_selection unchanged.
        connect(box, &SelectionCheckBox::clicked, this, [this, selectable] { toggle(selectable); });
        rows->addWidget(box);
        m_checkBoxes.append(box);
    }
    column->addLayout(rows);
    return section;
}

void AnalysisParameterPanel::toggle(const QString &name)
{
    // Works on a copy of the last selection passed to setSelection, so two presses before the
    // model answers both start from the same set. remove returns false when the name was absent,
    // and the name is then added. For example, with {A}, pressing B emits {A, B} and pressing A
    // emits {}.
    QSet<QString> selection = m_selection;
    if (!selection.remove(name))
        selection.insert(name);
    emit selectionChanged(selection);
}

void AnalysisParameterPanel::setSymbol(const QString &symbol)
{
    QLineEdit *edit = m_field->lineEdit();
    // Skipping equal text keeps the caret and the undo history when the panel's own signal comes
    // back unchanged, because setText clears the undo history.
    if (edit->text() != symbol) {
        // Upper-casing in place keeps the caret where the person is typing.
        const int cursor = edit->cursorPosition();
        edit->setText(symbol);
        // Clamped because the new text can be shorter than the caret's position: a caret at 8 in a
        // text set to 6 characters moves to 6.
        edit->setCursorPosition(std::min(cursor, int(symbol.size())));
    }
    // The outline uses the success colour at 0.5 for a plausible contract, and the primary colour
    // at 0.3 otherwise.
    const bool valid = looksLikeContract(symbol);
    m_field->setOutlineColor(valid ? Colors::withOpacity(Colors::success(), 0.5)
                                   : Colors::withOpacity(Colors::primary(), 0.3));
    // Index i of m_quickPicks is the chip made from kQuickPicks[i]. A chip is selected only on an
    // exact match, so "btcusdt" selects none.
    for (qsizetype i = 0; i < m_quickPicks.size(); ++i)
        m_quickPicks[i]->setSelected(symbol == kQuickPicks[i]);

    // An empty symbol hides the hint, but its image and text are still set below, to the warning
    // look.
    m_hint->setVisible(!symbol.isEmpty());
    const QColor color = valid ? Colors::success() : Colors::warning();
    m_hintSymbol->setName(valid ? SymbolName("checkmark.circle.fill") : SymbolName("exclamationmark.triangle.fill"));
    m_hintSymbol->setColor(color);
    m_hintText->setText(valid ? QStringLiteral("合约格式正确") : QStringLiteral("请输入正确的合约格式"));
    m_hintText->setColor(color);
}

void AnalysisParameterPanel::setPeriod(const QString &period)
{
    // Uses the same index pairing as the quick picks; a period not in kPeriods leaves every chip
    // unselected.
    for (qsizetype i = 0; i < m_periods.size(); ++i)
        m_periods[i]->setSelected(period == kPeriods[i]);
}

void AnalysisParameterPanel::setSelection(const QSet<QString> &selection)
{
    // Stored as the base for the next toggle. Each box is ticked by its own text, so a name in the
    // set that has no box is kept but shows nowhere.
    m_selection = selection;
    for (SelectionCheckBox *box : std::as_const(m_checkBoxes))
        box->setTicked(selection.contains(box->text()));
}

QString AnalysisParameterPanel::getPeriodDescription(const QString &period)
{
    // The match is exact and case-sensitive, so "15M" comes back unchanged.
    if (period == QStringLiteral("15m"))
        return QStringLiteral("15分钟");
    if (period == QStringLiteral("4h"))
        return QStringLiteral("4小时");
    return period;
}

bool AnalysisParameterPanel::looksLikeContract(const QString &symbol)
{
    // endsWith is case-sensitive, and the count includes "USDT" itself. So "USDT" alone (4) fails
    // and "XUSDT" (5) passes.
    return symbol.endsWith(kSuffix) && characterCount(symbol) > 4;
}

bool AnalysisParameterPanel::canStart(bool isLoading, bool nothingSelected, const QString &symbol)
{
    // Looser than looksLikeContract: the button can start with "USDT" alone while the hint shows
    // the warning.
    return !isLoading && !nothingSelected && symbol.endsWith(kSuffix);
}

QLineEdit *AnalysisParameterPanel::symbolEdit() const
{
    return m_field->lineEdit();
}
