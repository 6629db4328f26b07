/*
 * Renders two specimen pages of the kit's widgets into the output directory as kit-gallery-1.png
 * and kit-gallery-2.png. Each Page is a column of titled sections, and each section is a row of
 * widgets with a caption under each one naming its state. A page is shown off screen, two buttons
 * on the first page receive a synthetic enter event, and a local event loop then runs for a fixed
 * time so animations and counters advance. Only after that is the page grabbed. render writes the
 * pages in order and stops at the first that fails.
 */
#include "KitGallery.h"

#include "kit/AnimatedCounterView.h"
#include "kit/CircleEmblem.h"
#include "kit/DesignSystem.h"
#include "kit/DotsLoadingView.h"
#include "kit/GradientScanButton.h"
#include "kit/InfoBadge.h"
#include "kit/LinearProgressView.h"
#include "kit/LoadingIndicatorView.h"
#include "kit/ProgressRingView.h"
#include "kit/PulseLoadingView.h"
#include "kit/RadarScanningView.h"
#include "kit/ResultCardFrame.h"
#include "kit/ResultRowFrame.h"
#include "kit/RotateLoadingView.h"
#include "kit/ScanProgressView.h"
#include "kit/StatCardView.h"
#include "kit/StatisticItem.h"
#include "kit/StatusBadgeView.h"
#include "kit/SymbolButton.h"
#include "kit/SymbolImage.h"
#include "kit/TechButton.h"
#include "kit/TechCard.h"
#include "kit/TechStyle.h"
#include "kit/TextLabel.h"
#include "kit/ToggleSwitch.h"
#include "kit/WaveLoadingView.h"

#include <QCoreApplication>
#include <QEnterEvent>
#include <QEventLoop>
#include <QHBoxLayout>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>

#include <cstdio>
#include <functional>
#include <vector>

using namespace DesignSystem;

namespace {

constexpr int kPageWidth = 1200;

// A page on the theme's background.
class Page : public QWidget
{
public:
    // WA_DontShowOnScreen lets show() lay out, polish and start animations without a window ever
    // appearing, which is all grab() needs.
    Page()
    {
        setAttribute(Qt::WA_DontShowOnScreen);
        m_column = new QVBoxLayout(this);
        m_column->setContentsMargins(int(Spacing::xl), int(Spacing::xl), int(Spacing::xl), int(Spacing::xl));
        m_column->setSpacing(int(Spacing::lg));
    }

    // A titled row of specimens, each with its state written under it.
    void addSection(const QString &title, const std::vector<std::pair<QWidget *, QString>> &specimens)
    {
        // The title goes into the column directly, and the specimens follow in a row layout of
        // their own beneath it.
        m_column->addWidget(new TextLabel(title, Typography::subheadline(), Colors::textSecondary()));
        auto *row = new QHBoxLayout;
        row->setSpacing(int(Spacing::xl));
        for (const auto &[widget, state] : specimens) {
            auto *cell = new QVBoxLayout;
            cell->setSpacing(int(Spacing::sm));
            // The stretch above each widget and the bottom alignment make specimens of different
            // heights share one baseline, so their captions line up.
            cell->addStretch(1);
            cell->addWidget(widget, 0, Qt::AlignHCenter | Qt::AlignBottom);
            cell->addWidget(new TextLabel(state, Typography::caption2(), Colors::textTertiary()), 0, Qt::AlignHCenter);
            row->addLayout(cell);
        }
        // The trailing stretch packs the cells to the left instead of spreading them across the
        // page width.
        row->addStretch(1);
        m_column->addLayout(row);
    }

    // Call after the last addSection; the stretch keeps sections packed at the top when the page
    // is taller than its content.
    void finish() { m_column->addStretch(1); }

protected:
    // A plain QWidget does not paint the theme background, so the grab would otherwise show the
    // default window colour.
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.fillRect(rect(), Colors::background());
    }

private:
    // Created with the page as its parent widget and owned by it; every section's widgets and
    // layouts end up under it.
    QVBoxLayout *m_column;
};

// Lets animations run, as a person would see them after a moment.
void settle(int milliseconds)
{
    // Blocks the caller for the given time while still running the event loop, so animation timers
    // keep firing and widgets repaint.
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

void hover(QWidget *widget)
{
    // A synthetic enter event at the widget's centre, sent straight to it; no real cursor moves,
    // so the widget reacts just as on a pointer entering. mapToGlobal is only meaningful once the
    // widget is shown, so this must be called after show().
    const QPointF centre = QRectF(widget->rect()).center();
    QEnterEvent enter(centre, centre, widget->mapToGlobal(centre));
    QCoreApplication::sendEvent(widget, &enter);
}

// A widget that holds another at a fixed size, so grown or scaled drawings have room.
QWidget *framed(QWidget *content, QSize size)
{
    auto *frame = new QWidget;
    frame->setFixedSize(size);
    auto *layout = new QVBoxLayout(frame);
    // Zero margins give the content the whole fixed size to grow into while it stays centred.
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content, 0, Qt::AlignCenter);
    return frame;
}

QWidget *techCard()
{
    auto *card = new TechCard;
    auto *layout = new QVBoxLayout(card);
    layout->setContentsMargins(int(Spacing::lg), int(Spacing::lg), int(Spacing::lg), int(Spacing::lg));
    layout->addWidget(new TextLabel(QStringLiteral("techCard"), Typography::title3(), Colors::textPrimary()));
    layout->addWidget(new TextLabel(QStringLiteral("卡片渐变 · 16 圆角"), Typography::caption(), Colors::textSecondary()));
    return card;
}

TechButton *techButton(bool enabled)
{
    // The 1.05 hover scale is what the hovered specimen shows; framed gives it a 130×70 cell so
    // the scaled drawing is not clipped.
    auto *button = new TechButton(QStringLiteral("扫描"), Typography::subheadline());
    button->setSymbol("arrow.clockwise", 16, QFont::Medium);
    button->setPadding(QMarginsF(Spacing::lg, Spacing::md, Spacing::lg, Spacing::md));
    button->setHoverScale(1.05);
    button->setEnabled(enabled);
    return button;
}

QWidget *glowLogo()
{
    auto *logo = new CircleEmblem("chart.line.uptrend.xyaxis", 60, 28, QFont::Bold);
    // The glowing logo is placed in a 100×100 framed cell at the call site so the glow drawn
    // around the 60-point emblem has room.
    TechStyle::glowEffect(logo);
    return logo;
}

ToggleSwitch *toggle(bool on, bool enabled)
{
    auto *toggle = new ToggleSwitch(Colors::success());
    toggle->setChecked(on);
    toggle->setEnabled(enabled);
    return toggle;
}

// A result card with two sample rows on the shared row frame.
class SampleCard : public ResultCardFrame
{
public:
    SampleCard() : ResultCardFrame(QStringLiteral("当日涨幅榜"), QStringLiteral("当日涨幅前6的合约"), "chart.line.uptrend.xyaxis")
    {
        // The fixed width of 520 keeps the card from stretching across the row beside the emblems
        // next to it.
        setFixedWidth(520);
        contentLayout()->setSpacing(int(Spacing::sm));
        for (const char *symbol : {"BTCUSDT", "ETHUSDT"})
            contentLayout()->addWidget(new Row(QString::fromLatin1(symbol)));
    }

private:
    class Row : public ResultRowFrame
    {
    public:
        // The stretch between the symbol and the percentage pushes the percentage to the row's
        // right edge.
        explicit Row(const QString &symbol)
        {
            rowLayout()->addWidget(new TextLabel(symbol, withWeight(Typography::subheadline(), QFont::DemiBold),
                                                 Colors::textPrimary()));
            rowLayout()->addStretch(1);
            rowLayout()->addWidget(new TextLabel(QStringLiteral("+7.50%"), withWeight(Typography::callout(), QFont::Bold),
                                                 Colors::success()));
        }
    };
};

QWidget *flatEmblem()
{
    auto *emblem = new CircleEmblem("magnifyingglass", 120, 48, QFont::Light);
    // The colours replace the emblem's default look; the page sets this beside the default
    // 120-point emblem captioned "gradient".
    emblem->setColors(Colors::surfaceElevated(), Colors::textTertiary());
    return emblem;
}

GradientScanButton *scanButton(bool enabled)
{
    auto *button = new GradientScanButton(QStringLiteral("立即扫描"), "magnifyingglass");
    button->setEnabled(enabled);
    return button;
}

GradientScanButton *headerScanButton()
{
    // The Look shrinks the symbol, font and padding compared with the welcome button; the caption
    // notes that this one is not hovered.
    GradientScanButton::Look look;
    look.symbolPointSize = 16;
    look.font = Typography::subheadline();
    look.spacing = Spacing::sm;
    look.padding = QMarginsF(Spacing::lg, Spacing::sm, Spacing::lg, Spacing::sm);
    look.cornerRadius = CornerRadius::md;
    return new GradientScanButton(QStringLiteral("立即扫描"), "magnifyingglass", look);
}

// A symbol drawn as a path, at the sizes the screens use it: a 20-point medium card icon, a
// 40-point light one, and on a 60-point gradient emblem.
QWidget *drawnSymbol(SymbolName name)
{
    // The three sizes sit side by side in one cell, so one caption names the symbol for all three
    // drawings.
    auto *cell = new QWidget;
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(int(Spacing::sm));
    row->addWidget(new SymbolImage(name, 20, QFont::Medium, Colors::primary()), 0, Qt::AlignVCenter);
    row->addWidget(new SymbolImage(name, 40, QFont::Light, Colors::textPrimary()), 0, Qt::AlignVCenter);
    row->addWidget(new CircleEmblem(name, 60, 24, QFont::Medium), 0, Qt::AlignVCenter);
    return cell;
}

bool save(QWidget &page, const QDir &output, const QString &name)
{
    // The file is name + ".png" in the output directory. On success the path is printed to stdout,
    // otherwise a message goes to stderr and false is returned.
    const QString path = output.filePath(name + QStringLiteral(".png"));
    if (!page.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s\n", qPrintable(path));
    return true;
}

bool firstPage(const QDir &output)
{
    Page page;
    // These two buttons are kept by pointer because hover() needs them after the page is shown.
    // The page's layouts take ownership once they are added.
    TechButton *hoveredTech = techButton(true);
    GradientScanButton *hoveredScan = scanButton(true);
    page.addSection(QStringLiteral("techCard · techButton · glowEffect"),
                    {{techCard(), QStringLiteral("card")},
                     {techButton(true), QStringLiteral("button")},
                     {framed(hoveredTech, QSize(130, 70)), QStringLiteral("button, hovered ×1.05")},
                     {techButton(false), QStringLiteral("button, disabled")},
                     {framed(glowLogo(), QSize(100, 100)), QStringLiteral("glow")}});
    page.addSection(QStringLiteral("StatCardView · InfoBadge · StatisticItem"),
                    {{new StatCardView(QStringLiteral("扫描进度"), QStringLiteral("37/412"),
                                       QStringLiteral("正在扫描市场..."), "radar", Colors::warning(), true),
                      QStringLiteral("animated (pulsing)")},
                     {new StatCardView(QStringLiteral("发现机会"), QStringLiteral("12"), QStringLiteral("符合条件的合约"),
                                       "target", Colors::primary()),
                      QStringLiteral("still")},
                     {new InfoBadge(QStringLiteral("IC"), QStringLiteral("信息系数")), QStringLiteral("badge")},
                     {new StatisticItem(QStringLiteral("样本数"), QStringLiteral("120")), QStringLiteral("item")}});
    page.addSection(QStringLiteral("ToggleSwitch · SymbolButton"),
                    {{toggle(true, true), QStringLiteral("on")},
                     {toggle(false, true), QStringLiteral("off")},
                     {toggle(true, false), QStringLiteral("on, disabled")},
                     {new SymbolButton("arrow.clockwise", 12, QFont::Medium, Colors::textSecondary()),
                      QStringLiteral("symbol button")}});
    page.addSection(QStringLiteral("ResultCardFrame · ResultRowFrame · CircleEmblem"),
                    {{new SampleCard, QStringLiteral("card with rows")},
                     {new CircleEmblem("chart.bar.xaxis", 120, 48, QFont::Light), QStringLiteral("gradient, 120")},
                     {flatEmblem(), QStringLiteral("flat, 120")},
                     {new CircleEmblem("chart.pie", 40, 18, QFont::DemiBold), QStringLiteral("gradient, 40")}});
    page.addSection(QStringLiteral("RadarScanningView"), {{new RadarScanningView, QStringLiteral("turning")}});
    page.addSection(QStringLiteral("GradientScanButton"),
                    {{scanButton(true), QStringLiteral("welcome")},
                     {hoveredScan, QStringLiteral("welcome, hovered ×1.05")},
                     {scanButton(false), QStringLiteral("welcome, disabled")},
                     {headerScanButton(), QStringLiteral("header look, no hover")}});
    page.finish();
    page.setFixedWidth(kPageWidth);
    page.show();
    // The hover events are sent after show() so that mapToGlobal and the widgets' hover animations
    // work on laid-out, visible widgets.
    hover(hoveredTech);
    hover(hoveredScan);
    // 600 ms lets the 1.05 hover scale play out and the pulsing card and turning radar move away
    // from their first frame.
    settle(600);
    return save(page, output, QStringLiteral("kit-gallery-1"));
}

bool secondPage(const QDir &output)
{
    using Style = LoadingIndicatorView::LoadingStyle;
    Page page;
    // A 64×64 cell leaves room around the 40-point indicators for pulse and wave drawings that
    // extend past their nominal size.
    const QSize cell(64, 64);
    page.addSection(QStringLiteral("LoadingIndicatorView at rest (40)"),
                    {{framed(new PulseLoadingView(Colors::primary(), 40), cell), QStringLiteral("pulse")},
                     {framed(new RotateLoadingView(Colors::primary(), 40), cell), QStringLiteral("rotate")},
                     {framed(new DotsLoadingView(Colors::primary(), 40), cell), QStringLiteral("dots")},
                     {framed(new WaveLoadingView(Colors::primary(), 40), cell), QStringLiteral("wave")}});
    // This section passes no explicit colour or size for the first four indicators; the title and
    // the 20-point warning ones describe them by contrast with the "at rest" row above.
    page.addSection(QStringLiteral("LoadingIndicatorView moving (40, and 20 in warning)"),
                    {{framed(new LoadingIndicatorView(Style::pulse), cell), QStringLiteral("pulse")},
                     {framed(new LoadingIndicatorView(Style::rotate), cell), QStringLiteral("rotate")},
                     {framed(new LoadingIndicatorView(Style::dots), cell), QStringLiteral("dots")},
                     {framed(new LoadingIndicatorView(Style::wave), cell), QStringLiteral("wave")},
                     {framed(new LoadingIndicatorView(Style::pulse, Colors::warning(), 20), cell),
                      QStringLiteral("pulse 20")},
                     {framed(new LoadingIndicatorView(Style::rotate, Colors::warning(), 20), cell),
                      QStringLiteral("rotate 20")},
                     {framed(new LoadingIndicatorView(Style::dots, Colors::warning(), 20), cell),
                      QStringLiteral("dots 20")},
                     {framed(new LoadingIndicatorView(Style::wave, Colors::warning(), 20), cell),
                      QStringLiteral("wave 20")}});
    page.addSection(QStringLiteral("ProgressRingView"),
                    {{new ProgressRingView(0), QStringLiteral("0")},
                     {new ProgressRingView(0.25), QStringLiteral("0.25")},
                     {new ProgressRingView(0.5), QStringLiteral("0.5")},
                     {new ProgressRingView(1), QStringLiteral("1")},
                     {new ProgressRingView(0.7, Colors::success(), 10, 80), QStringLiteral("0.7, success, 10 wide, 80")}});
    auto *bars = new QWidget;
    // All four progress bars stack in one specimen cell at a fixed 420-pixel width, because a bare
    // bar would otherwise shrink to its size hint.
    bars->setFixedWidth(420);
    auto *barColumn = new QVBoxLayout(bars);
    barColumn->setSpacing(int(Spacing::md));
    for (double progress : {0.0, 0.5, 1.0})
        barColumn->addWidget(new LinearProgressView(progress));
    barColumn->addWidget(new LinearProgressView(0.3, Colors::warning(), 8));
    page.addSection(QStringLiteral("LinearProgressView (0, 0.5, 1; 0.3 in warning, 8 high)"),
                    {{bars, QStringLiteral("bars")}});
    using Status = StatusBadgeView::StatusType;
    page.addSection(QStringLiteral("StatusBadgeView"),
                    {{new StatusBadgeView(Status::success, QStringLiteral("已连接")), QStringLiteral("success")},
                     {new StatusBadgeView(Status::warning, QStringLiteral("检查中")), QStringLiteral("warning")},
                     {new StatusBadgeView(Status::error, QStringLiteral("连接失败")), QStringLiteral("error")},
                     {new StatusBadgeView(Status::info, QStringLiteral("Info")), QStringLiteral("info")},
                     {new StatusBadgeView(Status::neutral, QStringLiteral("Idle")), QStringLiteral("neutral")}});
    page.addSection(QStringLiteral("AnimatedCounterView (at rest)"),
                    {{new AnimatedCounterView(100), QStringLiteral("100")},
                     {new AnimatedCounterView(-50), QStringLiteral("-50")},
                     {new AnimatedCounterView(12345, Typography::title1(), Colors::success()),
                      QStringLiteral("12345, title1, success")}});
    // The two progress views are fixed at 360 pixels, so the idle and running states are drawn at
    // the same width and can be compared.
    auto *idle = new ScanProgressView(0, 0, false);
    idle->setFixedWidth(360);
    auto *running = new ScanProgressView(30, 120, true);
    running->setFixedWidth(360);
    page.addSection(QStringLiteral("ScanProgressView"),
                    {{idle, QStringLiteral("0/0, not scanning")}, {running, QStringLiteral("30/120, scanning")}});
    // Four to a row, so the longer names fit the page.
    std::vector<std::vector<std::pair<QWidget *, QString>>> pathRows(1);
    // pathRows starts with one empty row, so back() is always valid. Entries without a drawn path
    // are skipped, and a new row opens once the current one holds four. For example, nine drawn
    // symbols give rows of 4, 4 and 1.
    for (const SymbolTable::Entry &entry : SymbolName::all()) {
        if (entry.path == SymbolPath::none)
            continue;
        if (pathRows.back().size() == 4)
            pathRows.emplace_back();
        // The symbol text is passed with its size, so it is copied by length and not read up to a
        // terminator.
        pathRows.back().push_back({drawnSymbol(*SymbolName::fromString(entry.symbol)),
                                   QString::fromLatin1(entry.symbol.data(), qsizetype(entry.symbol.size()))});
    }
    // Each row becomes its own section under the same title, because addSection lays out one
    // horizontal row per call.
    for (const auto &row : pathRows)
        page.addSection(QStringLiteral("SymbolImage drawn as paths (20 medium, 40 light, on a 60 emblem)"), row);
    page.finish();
    page.setFixedWidth(kPageWidth);
    page.show();
    // Long enough for every counter to come to rest.
    settle(1500);
    return save(page, output, QStringLiteral("kit-gallery-2"));
}

} // namespace

namespace KitGallery {

// Returns the number of pages written, 2, or -1 when either page fails. The second page is not
// rendered when the first fails, because the || short-circuits.
int render(const QDir &output)
{
    if (!firstPage(output) || !secondPage(output))
        return -1;
    return 2;
}

} // namespace KitGallery
