/*
 * Exercises the parameter panel both analysis screens use, on its own. The checks cover how it
 * judges a contract symbol and colours its hint, outline and quick-pick chips, how typing and chip
 * clicks come out as signals, and how chips are drawn. They also check how the period and
 * selection groups line up and the static period-description and start rules. The panel reports
 * edits, periods and selections through signals but shows only what setSymbol, setPeriod and
 * setSelection give it. So the tests set state explicitly and then inspect children by object
 * name, found through child.
 */
#include "kit/DesignSystem.h"
#include "kit/SymbolImage.h"
#include "kit/TextLabel.h"
#include "support/QtTestRun.h"
#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/ChoiceChip.h"
#include "kit/analysis/SelectionCheckBox.h"
#include "kit/analysis/SymbolInputField.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

using namespace DesignSystem;

namespace {

// Three factor names; each becomes a checkbox whose object name is "select" followed by the name.
const QStringList kNames{QStringLiteral("成交量"), QStringLiteral("持仓量"), QStringLiteral("波动率")};

// The panel has no parent, so the caller owns it; the tests hold it in a unique_ptr or let it go
// out of scope.
AnalysisParameterPanel *makePanel()
{
    return new AnalysisParameterPanel(QStringLiteral("分析因子"), kNames, QStringLiteral("factorSelectionSection"));
}

// Looks a child up by object name and logs the missing name when it is absent, so a renamed child
// shows up in the log before the null result is used.
template <typename T>
T *child(const QWidget &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qWarning("no %s", qPrintable(name));
    return found;
}

} // namespace

// The parameter panel both analysis screens show, on its own: what it shows for the values
// it is given and what it reports.
class AnalysisParameterPanelTest : public QObject
{
    Q_OBJECT

private slots:
    void judgesTheSymbol_data();
    void judgesTheSymbol();
    void reportsEditsInUpperCase();
    void quickPicksAndPeriodsReportTheirValues();
    void quickPicksAreBorderedButtonsInsideTheirFill_data();
    void quickPicksAreBorderedButtonsInsideTheirFill();
    void choiceGroupsAreCentredInTheirRow_data();
    void choiceGroupsAreCentredInTheirRow();
    void checkboxesReportTheWholeNewSelection();
    void periodDescriptions_data();
    void periodDescriptions();
    void startRule_data();
    void startRule();
};

// hintShown is whether the format hint is visible, and looksRight is what looksLikeContract
// returns. selectedPick is the quick-pick chip that should be selected, empty for none, and
// buttonRule is canStart's result with nothing loading and something selected.
void AnalysisParameterPanelTest::judgesTheSymbol_data()
{
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("hintShown");
    QTest::addColumn<bool>("looksRight");
    QTest::addColumn<QString>("selectedPick");
    QTest::addColumn<bool>("buttonRule");

    // An empty symbol hides the hint and selects no chip.
    QTest::newRow("empty") << "" << false << false << "" << false;
    QTest::newRow("quick pick") << "BTCUSDT" << true << true << "BTCUSDT" << true;
    QTest::newRow("another pick") << "BNBUSDT" << true << true << "BNBUSDT" << true;
    // looksLikeContract needs at least one character before "USDT", while canStart only checks the
    // ending, so "USDT" alone splits them.
    QTest::newRow("USDT alone") << "USDT" << true << false << "" << true;
    QTest::newRow("one letter before USDT") << "XUSDT" << true << true << "" << true;
    QTest::newRow("digit before USDT") << "BTC2USDT" << true << true << "" << true;
    QTest::newRow("space before USDT") << "BTC USDT" << true << true << "" << true;
    // The "USDT" ending must be exact and case-sensitive: a missing T, a trailing space or lower
    // case fail both rules.
    QTest::newRow("USD without the T") << "BTCUSD" << true << false << "" << false;
    QTest::newRow("trailing space") << "BTCUSDT " << true << false << "" << false;
    QTest::newRow("lower-case ending") << "BTCusdt" << true << false << "" << false;
    // Characters as a reader counts them: a letter with a combining accent is one.
    QTest::newRow("one accented letter before USDT") << QStringLiteral("E\u0301USDT") << true << true << "" << true;
    // Non-Latin letters count as the character before the ending.
    QTest::newRow("non-Latin letters") << QStringLiteral("比特USDT") << true << true << "" << true;
}

void AnalysisParameterPanelTest::judgesTheSymbol()
{
    QFETCH(QString, symbol);
    QFETCH(bool, hintShown);
    QFETCH(bool, looksRight);
    QFETCH(QString, selectedPick);
    QFETCH(bool, buttonRule);

    std::unique_ptr<AnalysisParameterPanel> panel(makePanel());
    // setSymbol shows the text exactly as given, with no upper-casing or trimming.
    panel->setSymbol(symbol);
    QCOMPARE(panel->symbolEdit()->text(), symbol);
    QCOMPARE(AnalysisParameterPanel::looksLikeContract(symbol), looksRight);

    auto *hint = child<QWidget>(*panel, QStringLiteral("formatHint"));
    QCOMPARE(!hint->isHidden(), hintShown);
    // The hint text and its symbol share one colour: success when the symbol looks right, warning
    // otherwise, including for an empty symbol whose hint is hidden.
    const QColor hintColor = looksRight ? Colors::success() : Colors::warning();
    auto *hintText = child<TextLabel>(*panel, QStringLiteral("formatHintText"));
    auto *hintSymbol = child<SymbolImage>(*panel, QStringLiteral("formatHintSymbol"));
    QCOMPARE(hintText->text(), looksRight ? QStringLiteral("合约格式正确") : QStringLiteral("请输入正确的合约格式"));
    QCOMPARE(hintText->color(), hintColor);
    QCOMPARE(hintSymbol->color(), hintColor);
    QCOMPARE(hintSymbol->name(),
             looksRight ? SymbolName("checkmark.circle.fill") : SymbolName("exclamationmark.triangle.fill"));
    // The field outline is success at 50% opacity for a good symbol, otherwise primary at 30%.
    QCOMPARE(panel->symbolField()->outlineColor(), looksRight ? Colors::withOpacity(Colors::success(), 0.5)
                                                              : Colors::withOpacity(Colors::primary(), 0.3));
    // Each quick-pick chip is named "quickPick" plus its symbol. Only the chip equal to the
    // current symbol is selected, so a typed symbol that is no quick pick selects none.
    for (const QString &pick : AnalysisParameterPanel::kQuickPicks) {
        auto *chip = child<ChoiceChip>(*panel, QStringLiteral("quickPick") + pick);
        QCOMPARE(chip->isSelected(), pick == selectedPick);
        QCOMPARE(chip->fillColor(), pick == selectedPick ? Colors::primary() : Colors::surfaceElevated());
        QCOMPARE(chip->textColor(), pick == selectedPick ? Colors::white() : Colors::textSecondary());
    }
    // Passing not loading and something selected isolates the symbol part of the start rule.
    QCOMPARE(AnalysisParameterPanel::canStart(false, false, symbol), buttonRule);
}

void AnalysisParameterPanelTest::reportsEditsInUpperCase()
{
    std::unique_ptr<AnalysisParameterPanel> panel(makePanel());
    QSignalSpy edited(panel.get(), &AnalysisParameterPanel::symbolEdited);
    // Three key clicks give three symbolEdited signals, the last carrying the whole text in upper
    // case.
    QTest::keyClicks(panel->symbolEdit(), QStringLiteral("eth"));
    QCOMPARE(edited.count(), 3);
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("ETH"));
    // Shown as the model gives it back, the caret where the person was typing.
    panel->symbolEdit()->setCursorPosition(1);
    QTest::keyClick(panel->symbolEdit(), Qt::Key_X);
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("EXTH"));
    // When the model echoes the text back, the caret stays at 2, just after the inserted X,
    // instead of jumping to the end.
    panel->setSymbol(QStringLiteral("EXTH"));
    QCOMPARE(panel->symbolEdit()->text(), QStringLiteral("EXTH"));
    QCOMPARE(panel->symbolEdit()->cursorPosition(), 2);
    // Nothing is trimmed or filtered.
    panel->symbolEdit()->clear();
    QTest::keyClicks(panel->symbolEdit(), QStringLiteral("a1 "));
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("A1 "));
    // Setting the text is no edit.
    const qsizetype count = edited.count();
    panel->setSymbol(QStringLiteral("BTCUSDT"));
    QCOMPARE(edited.count(), count);
}

void AnalysisParameterPanelTest::quickPicksAndPeriodsReportTheirValues()
{
    std::unique_ptr<AnalysisParameterPanel> panel(makePanel());
    QSignalSpy edited(panel.get(), &AnalysisParameterPanel::symbolEdited);
    QSignalSpy period(panel.get(), &AnalysisParameterPanel::periodChosen);

    auto *eth = child<ChoiceChip>(*panel, QStringLiteral("quickPickETHUSDT"));
    // A quick-pick chip shows the symbol without its "USDT" ending, but clicking it reports the
    // full symbol once.
    QCOMPARE(eth->text(), QStringLiteral("ETH"));
    eth->click();
    QCOMPARE(edited.count(), 1);
    QCOMPARE(edited.last().at(0).toString(), QStringLiteral("ETHUSDT"));

    // Period chips are named "period" plus the period value. Each shows the upper-cased code with
    // the same description getPeriodDescription returns as its subtitle.
    auto *fifteen = child<ChoiceChip>(*panel, QStringLiteral("period15m"));
    auto *four = child<ChoiceChip>(*panel, QStringLiteral("period4h"));
    QCOMPARE(QStringList({fifteen->text(), fifteen->subtitle()}), QStringList({"15M", "15分钟"}));
    QCOMPARE(QStringList({four->text(), four->subtitle()}), QStringList({"4H", "4小时"}));
    four->click();
    QCOMPARE(period.count(), 1);
    // The click reports the lower-case period value, not the chip's upper-case text.
    QCOMPARE(period.last().at(0).toString(), QStringLiteral("4h"));

    panel->setPeriod(QStringLiteral("4h"));
    QVERIFY(four->isSelected() && !fifteen->isSelected());
    // A selected period has white text. An unselected period uses textPrimary, unlike an
    // unselected quick pick, which uses textSecondary.
    QCOMPARE(four->textColor(), Colors::white());
    QCOMPARE(fifteen->textColor(), Colors::textPrimary());
    QCOMPARE(fifteen->fillColor(), Colors::surfaceElevated());
    // A period the panel does not offer selects neither button.
    panel->setPeriod(QStringLiteral("4H"));
    QVERIFY(!four->isSelected() && !fifteen->isSelected());
}

void AnalysisParameterPanelTest::quickPicksAreBorderedButtonsInsideTheirFill_data()
{
    QTest::addColumn<QString>("chip");
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("bordered");
    QTest::newRow("quick pick") << "quickPickETHUSDT" << false << true;
    QTest::newRow("selected quick pick") << "quickPickBTCUSDT" << true << true;
    // A period is a plain button: its fill alone.
    QTest::newRow("period") << "period4h" << false << false;
    QTest::newRow("selected period") << "period15m" << true << false;
}

void AnalysisParameterPanelTest::quickPicksAreBorderedButtonsInsideTheirFill()
{
    QFETCH(QString, chip);
    QFETCH(bool, selected);
    QFETCH(bool, bordered);
    std::unique_ptr<AnalysisParameterPanel> panel(makePanel());
    // With BTCUSDT and 15m set, the BTCUSDT pick and the 15m period are the selected rows in the
    // data.
    panel->setSymbol(QStringLiteral("BTCUSDT"));
    panel->setPeriod(QStringLiteral("15m"));
    auto *button = child<ChoiceChip>(*panel, chip);
    QCOMPARE(button->isSelected(), selected);
    button->resize(button->sizeHint());
    // RGB32 filled with black, so any pixel the chip leaves unpainted reads black.
    QImage image(button->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    button->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // The fill rings the chip; a bordered chip's face, lighter than the fill, lies inside the
    // ring, above the title (which starts lower down).
    const QColor ring = image.pixelColor(1, image.height() / 2);
    QCOMPARE(ring.rgb(), button->fillColor().rgb());
    // The pixel at the horizontal centre, 5 pixels from the top, is above the title text. It must
    // be clearly lighter than the ring for a bordered chip and the same colour as the ring for a
    // plain one.
    const QColor inside = image.pixelColor(image.width() / 2, 5);
    if (bordered)
        QVERIFY(inside.lightnessF() > ring.lightnessF() + 0.05);
    else
        QCOMPARE(inside.rgb(), ring.rgb());
}

void AnalysisParameterPanelTest::choiceGroupsAreCentredInTheirRow_data()
{
    QTest::addColumn<QStringList>("names");
    // Six long names wrap into a selection group taller than the periods, while one short name
    // gives a shorter one; both directions must stay centred.
    QTest::newRow("six factors, taller than the periods") << QStringList{"成交量", "持仓量", "资金费率", "大户账户数多空比",
                                                                         "大户持仓量多空比", "波动率"};
    QTest::newRow("one indicator, shorter than the periods") << QStringList{"MACD"};
}

void AnalysisParameterPanelTest::choiceGroupsAreCentredInTheirRow()
{
    QFETCH(QStringList, names);
    AnalysisParameterPanel panel(QStringLiteral("分析因子"), names, QStringLiteral("selection"));
    panel.resize(900, panel.sizeHint().height());
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto *periods = child<QWidget>(panel, QStringLiteral("periodSelectionSection"));
    auto *selection = child<QWidget>(panel, QStringLiteral("selection"));
    // The heights must differ, or the centring check below would pass trivially.
    QVERIFY(periods->height() != selection->height());
    // One pixel of slack allows for rounding when the height difference is odd.
    QVERIFY(qAbs(periods->geometry().center().y() - selection->geometry().center().y()) <= 1);
}

void AnalysisParameterPanelTest::checkboxesReportTheWholeNewSelection()
{
    std::unique_ptr<AnalysisParameterPanel> panel(makePanel());
    QSignalSpy changed(panel.get(), &AnalysisParameterPanel::selectionChanged);
    // selectionChanged carries the new selection as a QSet<QString> inside a QVariant.
    const auto lastSelection = [&] { return changed.last().at(0).value<QSet<QString>>(); };
    auto *volume = child<SelectionCheckBox>(*panel, QStringLiteral("select成交量"));
    auto *volatility = child<SelectionCheckBox>(*panel, QStringLiteral("select波动率"));

    panel->setSelection({QStringLiteral("成交量")});
    QVERIFY(volume->isTicked() && !volatility->isTicked());
    // A ticked box draws its symbol in primary, an unticked one in textSecondary.
    QCOMPARE(volume->symbolColor(), Colors::primary());
    QCOMPARE(volatility->symbolColor(), Colors::textSecondary());

    volatility->click();
    // A click reports the held selection plus the clicked name; it does not change what is ticked.
    QCOMPARE(lastSelection(), (QSet<QString>{QStringLiteral("成交量"), QStringLiteral("波动率")}));
    // The panel ticks only what it is given back.
    QVERIFY(!volatility->isTicked());
    // Unticking the last one leaves nothing.
    volume->click();
    // The held selection is still just volume, because the volatility click was only reported.
    // Unticking volume therefore reports the empty set.
    QCOMPARE(lastSelection(), QSet<QString>());
}

void AnalysisParameterPanelTest::periodDescriptions_data()
{
    QTest::addColumn<QString>("period");
    QTest::addColumn<QString>("description");

    // Only 15m and 4h have descriptions; anything else, including upper case and empty text, comes
    // back unchanged.
    QTest::newRow("15m") << "15m" << "15分钟";
    QTest::newRow("4h") << "4h" << "4小时";
    QTest::newRow("other") << "1d" << "1d";
    QTest::newRow("upper case is other") << "15M" << "15M";
    QTest::newRow("empty") << "" << "";
}

void AnalysisParameterPanelTest::periodDescriptions()
{
    QFETCH(QString, period);
    QFETCH(QString, description);
    QCOMPARE(AnalysisParameterPanel::getPeriodDescription(period), description);
}

void AnalysisParameterPanelTest::startRule_data()
{
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("nothingSelected");
    QTest::addColumn<QString>("symbol");
    QTest::addColumn<bool>("canStart");

    // canStart is false whenever an analysis is running or nothing is selected, and otherwise
    // depends only on the "USDT" ending.
    QTest::newRow("ready") << false << false << "BTCUSDT" << true;
    QTest::newRow("running") << true << false << "BTCUSDT" << false;
    QTest::newRow("nothing selected") << false << true << "BTCUSDT" << false;
    QTest::newRow("no USDT ending") << false << false << "BTCUSD" << false;
    QTest::newRow("USDT alone passes the button") << false << false << "USDT" << true;
}

void AnalysisParameterPanelTest::startRule()
{
    QFETCH(bool, isLoading);
    QFETCH(bool, nothingSelected);
    QFETCH(QString, symbol);
    QFETCH(bool, canStart);
    QCOMPARE(AnalysisParameterPanel::canStart(isLoading, nothingSelected, symbol), canStart);
}

VANTOREL_TEST(AnalysisParameterPanelTest)
#include "AnalysisParameterPanelTest.moc"
