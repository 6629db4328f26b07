/*
 * Tests for the design-system widgets: the easing curve, animations tied to visibility, the shadow
 * and glow effect, buttons, cards, badges, the scroll page, the radar, the toggle and the palette.
 * Each slot builds its widget on its own, often inside a throwaway host, and checks geometry,
 * signals or rendered pixels. Two helpers serve the pixel checks: one renders a widget tree onto a
 * clear image at a chosen device pixel ratio, and the other measures how far drawing reaches out
 * from an edge, so shadow reach can be compared across ratios. Each slot ending in _data supplies
 * the rows for the slot of the same name.
 */
#include "kit/DesignSystem.h"
#include "support/QtTestRun.h"
#include "kit/GradientScanButton.h"
#include "kit/InfoBadge.h"
#include "kit/Motion.h"
#include "kit/RadarScanningView.h"
#include "kit/RepeatingAnimation.h"
#include "kit/ScrollPage.h"
#include "kit/StatCardView.h"
#include "kit/StatisticItem.h"
#include "kit/TechButton.h"
#include "kit/TechCard.h"
#include "kit/TechShadowEffect.h"
#include "kit/TechStyle.h"
#include "kit/SymbolButton.h"
#include "kit/TextLabel.h"
#include "kit/ToggleSwitch.h"

#include <QFontMetricsF>
#include <QEnterEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QScrollBar>
#include <QSignalSpy>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <memory>

using namespace DesignSystem;

namespace {

// `widget` drawn with its children onto a clear image of `ratio` device pixels per point.
QImage renderAt(QWidget &widget, qreal ratio, const QTransform &transform = {})
{
    // The image is sized in device pixels, rounding the scaled size, while the ratio set on it
    // lets the painter keep working in points: a 260x200 host at ratio 1.5 gives a 390x300 image.
    QImage image((QSizeF(widget.size()) * ratio).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    // Starting transparent lets alpha tell drawn pixels from untouched ones, which drawnReach
    // relies on.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // The transform is set before rendering so the whole tree, effects included, is drawn through
    // it; the default is the identity and changes nothing.
    painter.setTransform(transform);
    widget.render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

// How far, in points, something is drawn on `image` from the point `edge` on in the direction
// `step` (one of the four unit steps): up to the last device pixel whose alpha is above a trace.
double drawnReach(const QImage &image, QPointF edge, QPoint step)
{
    const qreal ratio = image.devicePixelRatio();
    // The starting point is turned into device pixels and rounded; the walk then moves one device
    // pixel at a time.
    const QPoint pixel = (edge * ratio).toPoint();
    int reach = 0;
    // The walk only ends at the image border and keeps the farthest hit rather than stopping at
    // the first gap, so a faint pixel beyond a clear one still counts.
    for (int i = 1; image.rect().contains(pixel + step * i); ++i) {
        // An alpha of 2 or less out of 255 counts as nothing, so near-invisible traces do not
        // stretch the reach.
        if (qAlpha(image.pixel(pixel + step * i)) > 2)
            reach = i;
    }
    // Dividing by the ratio turns device pixels back into points: 15 pixels at ratio 1.5 is 10
    // points.
    return reach / ratio;
}

} // namespace

// QtTest runs each private slot as one test, calling a slot's _data companion first and running
// the slot once per row.
class KitWidgetsTest : public QObject
{
    Q_OBJECT

private slots:
    void easeInOutIsTheStandardCurve();
    void repeatingAnimationRunsOnlyWhileShown();
    void techCardAddsNoSizeAndShadowsDownward();
    void glowSpreadsEvenly();
    void shadowIsBlurredAgainOnlyWhenTheShapeChanges();
    void shadowsKeepTheirReachInPointsAtEveryPixelRatio_data();
    void shadowsKeepTheirReachInPointsAtEveryPixelRatio();
    void grownButtonIsDrawnAtItsSizeNotStretched_data();
    void grownButtonIsDrawnAtItsSizeNotStretched();
    void techButtonIgnoresClicksWhileDisabled();
    void techButtonGrowsWhileHovered();
    void scanButtonWithoutHoverScaleStaysStill();
    void scrollPagePacksItsColumnToTheTop();
    void statCardGrowsDownwardsOnlyToHoldItsTexts_data();
    void statCardGrowsDownwardsOnlyToHoldItsTexts();
    void statCardPulse_data();
    void statCardPulse();
    void infoBadgeLooks_data();
    void infoBadgeLooks();
    void statisticItemShowsValueAboveLabel();
    void radarKeepsItsSizeAndAnimatesWhileShown();
    void toggleSwitchFlipsAndSlides();
    void symbolButtonIgnoresClicksWhileDisabled();
    void paletteDarkensTheControls();
};

// The curve is pinned at fixed points: both ends, the middle, and one value a quarter in.
void KitWidgetsTest::easeInOutIsTheStandardCurve()
{
    const QEasingCurve curve = Motion::easeInOut();
    QCOMPARE(curve.valueForProgress(0.0), 0.0);
    QCOMPARE(curve.valueForProgress(1.0), 1.0);
    QVERIFY(qAbs(curve.valueForProgress(0.5) - 0.5) < 1e-3);
    // cubic-bezier(0.42, 0, 0.58, 1) at a quarter of the time.
    QVERIFY(qAbs(curve.valueForProgress(0.25) - 0.1291) < 5e-3);
    // Values at t and 1 - t summing to 1 means the curve is point-symmetric about (0.5, 0.5).
    QVERIFY(qAbs(curve.valueForProgress(0.25) + curve.valueForProgress(0.75) - 1.0) < 1e-3);
}

void KitWidgetsTest::repeatingAnimationRunsOnlyWhileShown()
{
    QWidget widget;
    // Runs from 0 to 10 over 200 ms with the shared ease-in-out curve, tied to the widget.
    RepeatingAnimation animation(&widget, 0.0, 10.0, 200, Motion::easeInOut(), true);
    animation.start();
    QVERIFY(animation.isStarted());
    // Started but not running: the widget has not been shown yet, so start only records that it
    // should run.
    QVERIFY(!animation.isRunning());

    widget.show();
    QVERIFY(animation.isRunning());
    QSignalSpy values(&animation, &RepeatingAnimation::valueChanged);
    // wait returns true once a valueChanged arrives within QSignalSpy's default timeout, so frames
    // are really produced.
    QVERIFY(values.wait());
    QVERIFY(animation.value() >= 0.0 && animation.value() <= 10.0);

    widget.hide();
    // Hiding pauses the run without forgetting it was started, since the show that follows resumes
    // it without another start.
    QVERIFY(!animation.isRunning());
    widget.show();
    QVERIFY(animation.isRunning());

    animation.stop();
    QVERIFY(!animation.isRunning());
    // After stop the value is back at its start, 0.
    QCOMPARE(animation.value(), 0.0);
}

void KitWidgetsTest::techCardAddsNoSizeAndShadowsDownward()
{
    // A card around a fixed 150x70 child with zero margins must come out exactly 150x70: the
    // shadow is drawn outside the widget and adds no size.
    TechCard card;
    auto *layout = new QVBoxLayout(&card);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *content = new QWidget;
    content->setFixedSize(150, 70);
    layout->addWidget(content);
    card.adjustSize();
    QCOMPARE(card.size(), QSize(150, 70));

    // The cast gives null for any other kind of effect, which fails the check.
    auto *effect = qobject_cast<TechShadowEffect *>(card.graphicsEffect());
    QVERIFY(effect);
    QCOMPARE(effect->offset(), QPointF(0, 4));
    QCOMPARE(effect->shadowRadius(), 8.0);
    QCOMPARE(effect->color(), Colors::withOpacity(Qt::black, 0.3));
    QCOMPARE(effect->outlineColor(), std::optional<QColor>(Colors::withOpacity(Colors::primary(), 0.2)));
    // The outline lies on the card's edge, so the drawn area reaches past it on every side,
    // while the shadow reaches further down than up.
    const QRectF bounds = effect->boundingRectFor(QRectF(0, 0, 150, 70));
    QVERIFY(bounds.left() < 0 && bounds.top() < 0);
    // Downward reach, the part of the bottom beyond 70, must exceed upward reach, which the
    // 4-point downward offset brings about.
    QVERIFY(bounds.bottom() - 70 > -bounds.top());
    // No horizontal offset, so the reach is the same to the left and the right.
    QCOMPARE(bounds.right() - 150, -bounds.left());
}

void KitWidgetsTest::glowSpreadsEvenly()
{
    QWidget logo;
    // The helper installs a centred glow with no outline on the widget and returns it; with zero
    // offset its reach is equal on opposite sides.
    TechShadowEffect *effect = TechStyle::glowEffect(&logo);
    QCOMPARE(logo.graphicsEffect(), effect);
    QCOMPARE(effect->offset(), QPointF(0, 0));
    QCOMPARE(effect->shadowRadius(), 10.0);
    QCOMPARE(effect->color(), Colors::withOpacity(Colors::primary(), 0.3));
    QVERIFY(!effect->outlineColor().has_value());
    const QRectF bounds = effect->boundingRectFor(QRectF(0, 0, 60, 60));
    QCOMPARE(-bounds.top(), bounds.bottom() - 60);
    QCOMPARE(-bounds.left(), bounds.right() - 60);
}

void KitWidgetsTest::shadowIsBlurredAgainOnlyWhenTheShapeChanges()
{
    QWidget host;
    host.resize(260, 200);
    auto *card = new TechCard(&host);
    card->setGeometry(40, 40, 150, 70);
    auto *effect = qobject_cast<TechShadowEffect *>(card->graphicsEffect());
    QVERIFY(effect);
    // shadowsMade counts blurs; the first grab paints the card and makes the shadow once.
    const QImage first = host.grab().toImage();
    QCOMPARE(effect->shadowsMade(), 1);
    // Painting the same card again, as every frame of an animation does, reuses the shadow.
    QCOMPARE(host.grab().toImage(), first);
    QCOMPARE(effect->shadowsMade(), 1);
    // A new height changes the shape, so the next paint must blur again and the count goes to 2.
    card->resize(150, 90);
    host.grab();
    QCOMPARE(effect->shadowsMade(), 2);
}

void KitWidgetsTest::shadowsKeepTheirReachInPointsAtEveryPixelRatio_data()
{
    QTest::addColumn<bool>("card"); // the card's shadow, 4 points down; else a button's glow
    QTest::addColumn<QPoint>("step");
    QTest::addColumn<qreal>("ratio");
    // Each row measures itself against ratio 1 in the test, so only the fractional and the double
    // ratio appear as rows.
    for (const qreal ratio : {1.5, 2.0}) {
        const QByteArray at = " at " + QByteArray::number(ratio);
        QTest::newRow("glow to the right" + at) << false << QPoint(1, 0) << ratio;
        QTest::newRow("glow above" + at) << false << QPoint(0, -1) << ratio;
        QTest::newRow("card shadow below" + at) << true << QPoint(0, 1) << ratio;
        QTest::newRow("card shadow above" + at) << true << QPoint(0, -1) << ratio;
        QTest::newRow("card shadow to the left" + at) << true << QPoint(-1, 0) << ratio;
    }
}

void KitWidgetsTest::shadowsKeepTheirReachInPointsAtEveryPixelRatio()
{
    QFETCH(bool, card);
    QFETCH(QPoint, step);
    QFETCH(qreal, ratio);
    QWidget host;
    host.resize(260, 200);
    QWidget *widget = nullptr;
    if (card)
        widget = new TechCard(&host);
    else
        widget = new TechButton(QStringLiteral("扫描"), Typography::subheadline(), &host);
    // The widget sits 60 points in from the left, top and right of the 260x200 host and 60 above
    // its bottom, leaving room for the spread on every side.
    widget->setGeometry(60, 60, 140, 80);
    // From the middle of the edge the step leads out of.
    const QRectF box(widget->geometry());
    // For step (0, 1) on the 60,60 140x80 box the centre is 130,100 and the edge point is 130,140,
    // the middle of the bottom edge.
    const QPointF edge = box.center() + QPointF(step.x() * box.width() / 2, step.y() * box.height() / 2);

    // The reach at ratio 1 is the reference, in points.
    const double reachAtOne = drawnReach(renderAt(host, 1), edge, step);
    // The blur reaches further than its radius (8 or 10 points), even against its offset.
    QVERIFY2(reachAtOne > 8, qPrintable(QString::number(reachAtOne)));
    const double reach = drawnReach(renderAt(host, ratio), edge, step);
    // At any ratio the reach in points may differ from the reference by one point at most; a blur
    // whose radius were kept in device pixels would reach about half as far at 2 and fail.
    QVERIFY2(qAbs(reach - reachAtOne) <= 1.0,
             qPrintable(QStringLiteral("%1 points at ratio %2, %3 at 1").arg(reach).arg(ratio).arg(reachAtOne)));
}

void KitWidgetsTest::grownButtonIsDrawnAtItsSizeNotStretched_data()
{
    QTest::addColumn<qreal>("ratio");
    QTest::newRow("1") << 1.0;
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// A hovered button grown to 1.05 is compared with the same button drawn through a painter scaled
// 1.05 about its centre; a button drawn at its own size and then stretched would blur the label
// and differ.
void KitWidgetsTest::grownButtonIsDrawnAtItsSizeNotStretched()
{
    QFETCH(qreal, ratio);
    const QRect place(50, 40, 120, 50);
    // Both hosts get an identical button from this lambda, so only the way of growing differs.
    const auto button = [&](QWidget *host) {
        auto *made = new TechButton(QStringLiteral("扫描"), Typography::subheadline(), host);
        made->setSymbol("arrow.clockwise", 16, QFont::Medium);
        made->setGeometry(place);
        return made;
    };
    QWidget host;
    host.resize(220, 130);
    TechButton *hovered = button(&host);
    // The scale is set before the enter event so that hovering starts the growth.
    hovered->setHoverScale(1.05);
    host.show();
    const QPointF inside(hovered->rect().center());
    // An enter event sent directly marks the button hovered without a real pointer.
    QEnterEvent enter(inside, inside, hovered->mapToGlobal(inside));
    QCoreApplication::sendEvent(hovered, &enter);
    // QTRY_COMPARE waits for the hover animation to settle at the full scale.
    QTRY_COMPARE(hovered->currentScale(), 1.05);
    const QImage grown = renderAt(host, ratio);

    // The same button without its glow, painted straight through a painter grown about its
    // centre: what the label looks like rasterised at the grown size.
    QWidget directHost;
    directHost.resize(host.size());
    button(&directHost)->graphicsEffect()->setEnabled(false);
    const QPointF centre = QRectF(place).center();
    // The centre is moved to the origin, scaled, then moved back, so it stays put: with centre
    // 110,65, the corner 50,40 goes to 47,38.75.
    const QTransform growth =
        QTransform::fromTranslate(-centre.x(), -centre.y()) * QTransform::fromScale(1.05, 1.05)
        * QTransform::fromTranslate(centre.x(), centre.y());
    const QImage direct = renderAt(directHost, ratio, growth);

    // Across the grown button's fill, out past its still edge and clear of the rounded corners
    // (where the glow would show): label and fill match, and nothing is cut off.
    const QRectF compared = growth.mapRect(QRectF(place)).adjusted(2, 14, -2, -14);
    // Turned into device pixels for pixel access; toRect rounds the edges.
    const QRect inner = QRectF(compared.topLeft() * ratio, compared.bottomRight() * ratio).toRect();
    int worst = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y) {
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QRgb a = grown.pixel(x, y);
            const QRgb b = direct.pixel(x, y);
            // Only colour channels are compared, keeping the largest difference found anywhere in
            // the area.
            worst = std::max({worst, qAbs(qRed(a) - qRed(b)), qAbs(qGreen(a) - qGreen(b)), qAbs(qBlue(a) - qBlue(b))});
        }
    }
    // Up to 8 out of 255 is allowed for antialiasing differences between the two ways of drawing.
    QVERIFY2(worst <= 8, qPrintable(QStringLiteral("a channel differs by %1").arg(worst)));
}

void KitWidgetsTest::techButtonIgnoresClicksWhileDisabled()
{
    TechButton button(QStringLiteral("扫描"), Typography::subheadline());
    button.setSymbol("arrow.clockwise", 16, QFont::Medium);
    button.setPadding(QMarginsF(24, 16, 24, 16));
    button.show();
    const QFontMetricsF metrics(Typography::subheadline());
    // The height hint is the taller of the text line and 19 points, plus 16 points of padding
    // above and 16 below, rounded.
    QCOMPARE(button.sizeHint().height(), qRound(std::max(metrics.height(), 19.0) + 32));
    QVERIFY(qobject_cast<TechShadowEffect *>(button.graphicsEffect()));

    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setEnabled(false);
    // mouseClick presses and releases at the widget's centre; while disabled no clicked signal may
    // come.
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void KitWidgetsTest::techButtonGrowsWhileHovered()
{
    QWidget host;
    // The button shares a row with a fixed neighbour, so any change to the layout would show as a
    // moved neighbour.
    auto *row = new QHBoxLayout(&host);
    auto *button = new TechButton(QStringLiteral("扫描"), Typography::subheadline());
    auto *neighbour = new QWidget;
    neighbour->setFixedSize(40, 40);
    row->addWidget(button);
    row->addWidget(neighbour);
    host.show();
    const QRect before = button->geometry();
    const QRect neighbourBefore = neighbour->geometry();
    QCOMPARE(button->currentScale(), 1.0);

    // Without a hover scale, hovering changes nothing.
    const QPointF inside(button->rect().center());
    QEnterEvent enter(inside, inside, button->mapToGlobal(inside));
    QCoreApplication::sendEvent(button, &enter);
    QVERIFY(button->isHovered());
    QCOMPARE(button->currentScale(), 1.0);

    // Set while already hovered, the scale starts growing at once.
    button->setHoverScale(1.05);
    QTRY_COMPARE(button->currentScale(), 1.05);
    // Growing is only drawn: neither the button's geometry nor its neighbour's place changes.
    QCOMPARE(button->geometry(), before);
    QCOMPARE(neighbour->geometry(), neighbourBefore);
    // Drawn larger than the widget, shadow included, about its centre.
    const QRectF drawn = button->glow()->boundingRectFor(QRectF(button->rect()));
    const QRectF still = TechShadowEffect(Qt::black, 10, QPointF(0, 0)).boundingRectFor(QRectF(button->rect()));
    QVERIFY(drawn.width() > still.width() && drawn.height() > still.height());
    QVERIFY(qAbs(drawn.center().x() - still.center().x()) < 1e-9);

    // A bare Leave event ends the hover, and the scale eases back to 1.
    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(button, &leave);
    QVERIFY(!button->isHovered());
    QTRY_COMPARE(button->currentScale(), 1.0);
}

void KitWidgetsTest::scanButtonWithoutHoverScaleStaysStill()
{
    // A header-sized look that does not react to the pointer.
    GradientScanButton::Look look;
    look.symbolPointSize = 16;
    look.font = Typography::subheadline();
    look.spacing = Spacing::sm;
    look.padding = QMarginsF(Spacing::lg, Spacing::sm, Spacing::lg, Spacing::sm);
    look.cornerRadius = CornerRadius::md;
    GradientScanButton button(QStringLiteral("立即扫描"), "magnifyingglass", look);
    button.show();
    // With no hover scale in the look, the button carries no graphics effect.
    QVERIFY(!button.graphicsEffect());
    // No room kept for growing: the widget is the button.
    QCOMPARE(QSizeF(button.size()), button.buttonRect().size().toSize().toSizeF());
    const QPointF centre = button.buttonRect().center();
    QEnterEvent enter(centre, centre, button.mapToGlobal(centre));
    QCoreApplication::sendEvent(&button, &enter);
    QVERIFY(button.isHovered());
    // Hovered, yet the scale stays 1, since the look sets no hover scale.
    QCOMPARE(button.scale(), 1.0);

    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setEnabled(false);
    // Clicks are aimed at the centre of the button's own rect rather than at the widget's centre.
    QTest::mouseClick(&button, Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(clicks.count(), 0);
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton, {}, centre.toPoint());
    QCOMPARE(clicks.count(), 1);
}

void KitWidgetsTest::scrollPagePacksItsColumnToTheTop()
{
    // Side and bottom margins of 32, none at the top, and 8 points between children.
    ScrollPage page(QMargins(32, 0, 32, 32), 8);
    auto *first = new QWidget;
    first->setFixedHeight(40);
    auto *second = new QWidget;
    second->setFixedHeight(40);
    page.addWidget(first);
    page.addWidget(second);
    page.resize(500, 400);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    // Each child spans the viewport width less both 32-point side margins and starts at the top,
    // as the top margin is 0.
    QCOMPARE(first->geometry(), QRect(32, 0, page.viewport()->width() - 64, 40));
    // The first child's 40 points plus 8 of spacing put the second at y 48.
    QCOMPARE(second->y(), 48);

    // Taller than the viewport, it scrolls down but never sideways.
    auto *tall = new QWidget;
    tall->setFixedHeight(1000);
    page.addWidget(tall);
    // The scroll range follows the new layout only later, hence QTRY_VERIFY.
    QTRY_VERIFY(page.verticalScrollBar()->maximum() > 0);
    // Children take the viewport's width, so no horizontal range appears and the tall child is as
    // wide as the others.
    QCOMPARE(page.horizontalScrollBar()->maximum(), 0);
    QCOMPARE(tall->width(), page.viewport()->width() - 64);
}

void KitWidgetsTest::statCardGrowsDownwardsOnlyToHoldItsTexts_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("subtitle");
    QTest::addColumn<bool>("grows");
    // Eighty repeated wide characters, far more than one line of a 200-point card holds.
    const QString longText(80, QChar(u'长'));
    QTest::newRow("short texts") << QStringLiteral("3/10") << QStringLiteral("正在扫描市场...") << false;
    QTest::newRow("empty texts") << QString() << QString() << false;
    QTest::newRow("long value") << longText << QStringLiteral("正在扫描市场...") << true;
    QTest::newRow("long remark") << QStringLiteral("3/10") << longText << true;
}

void KitWidgetsTest::statCardGrowsDownwardsOnlyToHoldItsTexts()
{
    QFETCH(QString, value);
    QFETCH(QString, subtitle);
    QFETCH(bool, grows);
    QWidget host;
    auto *layout = new QHBoxLayout(&host);
    auto *card = new StatCardView(QStringLiteral("扫描进度"), QStringLiteral("1"), QStringLiteral("符合条件的合约"),
                                  "radar", Colors::success());
    layout->addWidget(card);
    host.resize(900, 900);
    host.show();
    // In a 900x900 host the card keeps its own 200x120 instead of stretching.
    QCOMPARE(card->size(), QSize(200, 120));

    card->setValue(value);
    card->setSubtitle(subtitle);
    QCOMPARE(card->width(), 200);
    // The width never changes; the height rises only when the texts need it.
    QCOMPARE(card->height() > 120, grows);
    if (!grows)
        QCOMPARE(card->height(), 120);
    // layout() gives where the icon, value and subtitle are placed; each must stay inside the
    // card, grown or not.
    const StatCardView::Layout parts = card->layout();
    for (const QRectF &part : {parts.icon, parts.value, parts.subtitle})
        QVERIFY(QRectF(card->rect()).contains(part));

    // Short texts again: back to the card's own size.
    card->setValue(QStringLiteral("1"));
    card->setSubtitle(QStringLiteral("符合条件的合约"));
    QCOMPARE(card->size(), QSize(200, 120));
}

void KitWidgetsTest::statCardPulse_data()
{
    QTest::addColumn<bool>("animatedOnAppear");
    QTest::addColumn<bool>("animatedLater");
    QTest::addColumn<bool>("pulsesAfter");
    // 1.0 means the icon must rest at exactly 1; -1 has the test watch it rise and fall instead.
    QTest::addColumn<double>("scaleAfter"); // negative: moving between 1.0 and 1.1
    QTest::newRow("never animated") << false << false << false << 1.0;
    QTest::newRow("animated only after appearing") << false << true << false << 1.0;
    QTest::newRow("animated on appearing, kept") << true << true << true << -1.0;
    QTest::newRow("animated on appearing, then cleared") << true << false << false << 1.0;
}

void KitWidgetsTest::statCardPulse()
{
    QFETCH(bool, animatedOnAppear);
    QFETCH(bool, animatedLater);
    QFETCH(bool, pulsesAfter);
    QFETCH(double, scaleAfter);

    StatCardView card(QStringLiteral("扫描进度"), QStringLiteral("3/10"), QStringLiteral("正在扫描市场..."), "radar",
                      Colors::warning(), animatedOnAppear);
    QCOMPARE(card.iconScale(), 1.0);
    card.show();
    // animationTrigger keeps the flag given at construction and does not follow setAnimated
    // afterwards.
    QCOMPARE(card.animationTrigger(), animatedOnAppear);
    if (animatedOnAppear)
        QTRY_VERIFY(card.iconScale() > 1.0);

    // The pulse follows the flag the card appeared with: turning it on later does not start it,
    // while turning it off stops a running one.
    card.setAnimated(animatedLater);
    QCOMPARE(card.animationTrigger(), animatedOnAppear);
    QCOMPARE(card.isPulsing(), pulsesAfter);
    if (scaleAfter > 0) {
        QCOMPARE(card.iconScale(), scaleAfter);
    } else {
        // Waiting first for more than 1.05 and then for less than 1.02 proves the icon goes up and
        // comes back down.
        QTRY_VERIFY(card.iconScale() > 1.05);
        QTRY_VERIFY(card.iconScale() < 1.02);
        // Off screen it stops moving.
        card.hide();
        QVERIFY(!card.isPulsing());
        card.show();
        QVERIFY(card.isPulsing());
    }
}

void KitWidgetsTest::infoBadgeLooks_data()
{
    QTest::addColumn<bool>("isTag");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<QSizeF>("padding");
    QTest::addColumn<double>("fillOpacity");
    // The tag row builds its badge from the text and help text alone, so its padding and opacity
    // here are what that constructor must produce.
    QTest::newRow("header tag") << true << Colors::primary() << QSizeF(8, 4) << 0.1;
    QTest::newRow("card badge") << false << Colors::warning() << QSizeF(6, 2) << 0.2;
}

void KitWidgetsTest::infoBadgeLooks()
{
    QFETCH(bool, isTag);
    QFETCH(QColor, color);
    QFETCH(QSizeF, padding);
    QFETCH(double, fillOpacity);
    const QString text = QStringLiteral("IC");
    const InfoBadge::Look look{color, QMarginsF(padding.width(), padding.height(), padding.width(), padding.height()),
                               3, fillOpacity};
    const std::unique_ptr<InfoBadge> badge = isTag ? std::make_unique<InfoBadge>(text, QStringLiteral("信息系数"))
                                                   : std::make_unique<InfoBadge>(text, look);
    QCOMPARE(badge->text(), text);
    QCOMPARE(badge->color(), color);
    // Only the tag has hover help.
    QCOMPARE(badge->toolTip(), isTag ? QStringLiteral("信息系数") : QString());
    QCOMPARE(badge->font(), Typography::caption2());
    const QFontMetricsF metrics(Typography::caption2());
    // The hint is the text advance plus both side paddings and the line height plus both vertical
    // paddings, each rounded up; the tag adds 8 twice across and 4 twice down.
    QCOMPARE(badge->sizeHint(), QSize(int(std::ceil(metrics.horizontalAdvance(text) + 2 * padding.width())),
                                      int(std::ceil(metrics.height() + 2 * padding.height()))));

    // The fill, the colour at its opacity, shows beside the text.
    badge->resize(badge->sizeHint());
    // Drawn over black in RGB32, the fill of a colour at opacity a reads as the colour times a: a
    // red of 255 at 0.2 reads about 51.
    QImage image(badge->size(), QImage::Format_RGB32);
    image.fill(Qt::black);
    badge->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    // Two pixels in from the left at mid-height lies in the padding, on the fill and clear of the
    // text.
    const QColor edge = image.pixelColor(2, image.height() / 2);
    QVERIFY(qAbs(edge.redF() - color.redF() * fillOpacity) < 0.01);
    QVERIFY(qAbs(edge.greenF() - color.greenF() * fillOpacity) < 0.01);
    QVERIFY(qAbs(edge.blueF() - color.blueF() * fillOpacity) < 0.01);
}

void KitWidgetsTest::statisticItemShowsValueAboveLabel()
{
    // In a cell far larger than the two texts, as in a result card's grid.
    QWidget cell;
    auto *layout = new QVBoxLayout(&cell);
    auto *item = new StatisticItem(QStringLiteral("样本数"), QStringLiteral("120"));
    layout->addWidget(item);
    cell.resize(300, 300);
    cell.show();
    QVERIFY(QTest::qWaitForWindowExposed(&cell));
    // In a 300x300 cell the item keeps its size hint instead of filling the cell.
    QCOMPARE(item->size(), item->sizeHint());
    // The two texts are found by object name, so renaming them breaks this test.
    auto *value = item->findChild<TextLabel *>(QStringLiteral("statisticValue"));
    auto *label = item->findChild<TextLabel *>(QStringLiteral("statisticLabel"));
    QVERIFY(value && label);
    QCOMPARE(value->text(), QStringLiteral("120"));
    QCOMPARE(label->text(), QStringLiteral("样本数"));
    QVERIFY(value->geometry().bottom() < label->geometry().top());
    // geometry().bottom() is the last row inside the rect, so top minus bottom minus 1 is the gap
    // between the texts: 2 points.
    QCOMPARE(label->geometry().top() - value->geometry().bottom() - 1, 2);
    QCOMPARE(value->color(), Colors::textPrimary());
    QCOMPARE(label->color(), Colors::textSecondary());
    QCOMPARE(value->font().pixelSize(), 12);
    QCOMPARE(label->font().pixelSize(), 11);
}

void KitWidgetsTest::radarKeepsItsSizeAndAnimatesWhileShown()
{
    QWidget host;
    auto *layout = new QVBoxLayout(&host);
    auto *radar = new RadarScanningView;
    layout->addWidget(radar);
    host.resize(1000, 900);
    QCOMPARE(radar->rotationAngle(), 0.0);
    QCOMPARE(radar->pulseScale(), 1.0);
    QVERIFY(!radar->isAnimating());

    host.show();
    // In a 1000x900 host the radar still takes exactly 400x400.
    QCOMPARE(radar->size(), QSize(400, 400));
    QVERIFY(radar->isAnimating());
    QTRY_VERIFY(radar->rotationAngle() > 0.0);
    QTRY_VERIFY(radar->pulseScale() > 1.0);
    // The pulse grows but never past 1.1.
    QVERIFY(radar->pulseScale() <= 1.1);

    host.hide();
    QVERIFY(!radar->isAnimating());
}

void KitWidgetsTest::toggleSwitchFlipsAndSlides()
{
    ToggleSwitch toggle(Colors::warning());
    toggle.setChecked(true);
    // Set before it is shown, it stands at once where it belongs.
    QCOMPARE(toggle.knobPosition(), 1.0);
    toggle.show();
    QSignalSpy flips(&toggle, &QAbstractButton::toggled);
    QTest::mouseClick(&toggle, Qt::LeftButton);
    QVERIFY(!toggle.isChecked());
    QCOMPARE(flips.count(), 1);
    QTRY_COMPARE(toggle.knobPosition(), 0.0);
    // keyClick delivers Space straight to the toggle, which flips it back on as a keyboard press
    // would.
    QTest::keyClick(&toggle, Qt::Key_Space);
    QVERIFY(toggle.isChecked());
    QTRY_COMPARE(toggle.knobPosition(), 1.0);
    QCOMPARE(toggle.tint(), Colors::warning());
}

void KitWidgetsTest::symbolButtonIgnoresClicksWhileDisabled()
{
    SymbolButton button("arrow.clockwise", 12, QFont::Medium, Colors::textSecondary());
    button.show();
    // The hint is a square whose side is SymbolName::boxSize for the 12-point symbol.
    QCOMPARE(button.sizeHint(), QSize(SymbolName::boxSize(12), SymbolName::boxSize(12)));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.setEnabled(false);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 0);
    button.setEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(clicks.count(), 1);
}

void KitWidgetsTest::paletteDarkensTheControls()
{
    // The palette maps the window, text and highlight roles to the design colours, and disabled
    // text to the tertiary text colour.
    const QPalette palette = DesignSystem::palette();
    QCOMPARE(palette.color(QPalette::Active, QPalette::Window), Colors::background());
    QCOMPARE(palette.color(QPalette::Active, QPalette::WindowText), Colors::textPrimary());
    QCOMPARE(palette.color(QPalette::Active, QPalette::Highlight), Colors::primary());
    QCOMPARE(palette.color(QPalette::Disabled, QPalette::Text), Colors::textTertiary());
}

VANTOREL_TEST(KitWidgetsTest)
#include "KitWidgetsTest.moc"
