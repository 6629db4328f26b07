/*
 * Checks the analysis page the two analysis screens share. stateFor ranks loading over error over
 * results, and setState shows exactly one of the loading card, the error card and the results
 * widget, or none. Replacing the results hides the old widget and later deletes it, and the error
 * card wraps long messages and shrinks for short ones. Two more checks cover the header's badge
 * row and figureText's handling of non-finite numbers. Page builds the page from fresh parts and
 * keeps pointers to the two cards it hands over, so the tests can inspect them afterwards.
 */
#include "support/QtTestRun.h"
#include "kit/InfoBadge.h"
#include "kit/analysis/AnalysisErrorCard.h"
#include "kit/analysis/AnalysisHeader.h"
#include "kit/analysis/AnalysisLoadingCard.h"
#include "kit/analysis/AnalysisPage.h"
#include "kit/analysis/AnalysisParameterPanel.h"
#include "kit/analysis/AnalyzeButton.h"
#include "kit/analysis/FigureText.h"

#include <QLabel>
#include <QPointer>
#include <QtTest>

#include <limits>

using State = AnalysisPage::State;

// Registers State with the meta-type system so it can be a QTest data column and be read back with
// QFETCH.
Q_DECLARE_METATYPE(AnalysisPage::State)

namespace {

// Members are built in declaration order, so loading and error already exist when page is
// constructed and receives them; moving page above them would pass uninitialised pointers.
struct Page
{
    Page()
        : loading(new AnalysisLoadingCard(QStringLiteral("detail"))), error(new AnalysisErrorCard),
          page(new AnalysisHeader(QStringLiteral("title"), QStringLiteral("subtitle"), {}),
               new AnalysisParameterPanel(QStringLiteral("caption"), {QStringLiteral("A")}, QStringLiteral("selection")),
               new AnalyzeButton(QStringLiteral("start")), loading, error)
    {
        // A fixed 900 by 900 window gives the error-card test a column to wrap in; its
        // short-message check compares against half of this width, 450.
        page.resize(900, 900);
    }

    // Kept after the page takes the cards, so tests can check which card is visible.
    AnalysisLoadingCard *loading;
    AnalysisErrorCard *error;
    AnalysisPage page;
};

} // namespace

// The page the two analysis screens share and the figures of their cards.
class AnalysisPageTest : public QObject
{
    Q_OBJECT

private slots:
    void firstMatchWins_data();
    void firstMatchWins();
    void showsOneStateViewAtATime();
    void replacedResultsAreDeleted();
    void errorTextWrapsInsideTheColumn();
    void headerBadgesKeepARowsDefaultSpacing();
    void figuresThatAreNotFiniteReadAsADash_data();
    void figuresThatAreNotFiniteReadAsADash();
};

// The rows cover all eight combinations of the three flags and read as a priority: loading beats
// everything, error beats results, results only when neither is set, and no flag at all gives
// nothing.
void AnalysisPageTest::firstMatchWins_data()
{
    QTest::addColumn<bool>("isLoading");
    QTest::addColumn<bool>("hasError");
    QTest::addColumn<bool>("hasResults");
    QTest::addColumn<State>("state");

    QTest::newRow("nothing yet") << false << false << false << State::nothing;
    QTest::newRow("loading alone") << true << false << false << State::loading;
    QTest::newRow("loading over an error") << true << true << false << State::loading;
    QTest::newRow("loading over results") << true << false << true << State::loading;
    QTest::newRow("loading over both") << true << true << true << State::loading;
    QTest::newRow("error alone") << false << true << false << State::error;
    QTest::newRow("error over results") << false << true << true << State::error;
    QTest::newRow("results") << false << false << true << State::results;
}

void AnalysisPageTest::firstMatchWins()
{
    QFETCH(bool, isLoading);
    QFETCH(bool, hasError);
    QFETCH(bool, hasResults);
    QFETCH(State, state);
    // stateFor is static, so this check needs no widgets.
    QCOMPARE(AnalysisPage::stateFor(isLoading, hasError, hasResults), state);
}

void AnalysisPageTest::showsOneStateViewAtATime()
{
    Page page;
    auto *results = new QLabel(QStringLiteral("results"));
    page.page.setResults(results);
    // isVisible is only true for children of a shown window, so the page must be exposed before
    // the visibility checks mean anything.
    page.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));

    const auto shown = [&] {
        return QList<bool>{page.loading->isVisible(), page.error->isVisible(), results->isVisible()};
    };
    // Before any setState, none of the three views is on screen.
    QCOMPARE(shown(), (QList<bool>{false, false, false}));
    page.page.setState(State::loading);
    QCOMPARE(shown(), (QList<bool>{true, false, false}));
    page.page.setState(State::error);
    QCOMPARE(shown(), (QList<bool>{false, true, false}));
    page.page.setState(State::results);
    QCOMPARE(shown(), (QList<bool>{false, false, true}));
    page.page.setState(State::nothing);
    QCOMPARE(shown(), (QList<bool>{false, false, false}));
}

void AnalysisPageTest::replacedResultsAreDeleted()
{
    Page page;
    // The results state is set first, so each setResults call puts its widget on screen straight
    // away.
    page.page.setState(State::results);
    // QPointer becomes null when the label is destroyed, so the later check can detect deletion
    // without touching a freed object.
    QPointer<QLabel> first = new QLabel(QStringLiteral("first"));
    page.page.setResults(first);
    auto *second = new QLabel(QStringLiteral("second"));
    page.page.setResults(second);
    // Hidden at once, taken apart once the new results are on screen.
    QVERIFY(first->isHidden());
    // QTRY_VERIFY runs the event loop while it waits, so the old label may be deleted by a later
    // event rather than inside setResults.
    QTRY_VERIFY(first.isNull());
    QCOMPARE(page.page.results(), second);
    QVERIFY(!second->isHidden());
}

void AnalysisPageTest::errorTextWrapsInsideTheColumn()
{
    Page page;
    // Sixty repeats make a message far wider than 900 pixels on one line, so the label has to
    // wrap.
    page.error->setMessage(QStringLiteral("因子分析失败: ") + QString(QStringLiteral("连接失败 ")).repeated(60));
    page.page.setState(State::error);
    page.page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page.page));
    // Relies on the error card naming its text label "errorMessage".
    auto *message = page.error->findChild<QLabel *>(QStringLiteral("errorMessage"));
    QVERIFY(message);
    // Several lines, the card inside the window and centred in it.
    QTRY_VERIFY(message->height() > 2 * message->fontMetrics().height());
    const QRect card = QRect(page.error->mapTo(&page.page, QPoint()), page.error->size());
    QVERIFY(QRect(QPoint(), page.page.size()).contains(card));
    // Eight pixels of slack allow for rounding in the centring.
    QVERIFY(qAbs(card.center().x() - page.page.rect().center().x()) <= 8);
    QCOMPARE(message->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);

    // A short text takes one line and a card only as wide as it needs.
    page.error->setMessage(QStringLiteral("分析失败"));
    // Narrower than 450 pixels shows the card shrinks to its text rather than filling the column.
    QTRY_VERIFY(page.error->width() < page.page.width() / 2);
}

void AnalysisPageTest::headerBadgesKeepARowsDefaultSpacing()
{
    AnalysisHeader header(QStringLiteral("title"), QStringLiteral("subtitle"),
                          {{QStringLiteral("MACD"), QStringLiteral("a")},
                           {QStringLiteral("StochRSI"), QStringLiteral("b")},
                           {QStringLiteral("数据量: 500"), QStringLiteral("c")}});
    // The full 900-pixel width lets the three badges fit in one row at their natural size.
    header.resize(900, header.sizeHint().height());
    header.show();
    QVERIFY(QTest::qWaitForWindowExposed(&header));
    const QList<InfoBadge *> badges = header.findChildren<InfoBadge *>();
    QCOMPARE(badges.size(), 3);
    // The first badge starts 24 pixels in from the header's left edge.
    QCOMPARE(badges[0]->x(), 24);
    for (qsizetype i = 1; i < badges.size(); ++i) {
        // QRect::right() is x + width - 1, so the gap is the next x minus (right + 1). A gap of 8
        // is the row's default spacing, and the same y confirms one row.
        QCOMPARE(badges[i]->x() - badges[i - 1]->geometry().right() - 1, 8);
        QCOMPARE(badges[i]->y(), badges[0]->y());
    }
}

void AnalysisPageTest::figuresThatAreNotFiniteReadAsADash_data()
{
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");

    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();
    // printf-style formats. The rows check precision, a literal percent sign written as %%, and
    // that -0.000049 rounds to -0.0000 with its minus sign kept.
    QTest::newRow("four places") << "%.4f" << -0.01234 << "-0.0123";
    QTest::newRow("percent") << "%.2f%%" << 12.34 << "12.34%";
    QTest::newRow("rounded to zero keeps its sign") << "%.4f" << -0.000049 << "-0.0000";
    // NaN and both infinities give an em dash whatever the format.
    QTest::newRow("nan") << "%.4f" << nan << "—";
    QTest::newRow("infinity") << "%.2f%%" << inf << "—";
    QTest::newRow("minus infinity") << "%.3f" << -inf << "—";
}

void AnalysisPageTest::figuresThatAreNotFiniteReadAsADash()
{
    QFETCH(QString, format);
    QFETCH(double, value);
    QFETCH(QString, text);
    // figureText takes a C format string, so the QString goes through Latin-1; every format here
    // is plain ASCII.
    QCOMPARE(figureText(format.toLatin1().constData(), value), text);
}

VANTOREL_TEST(AnalysisPageTest)
#include "AnalysisPageTest.moc"
