/*
 * Assembles the settings screen. Two toggle rows go in a notifications card and five label/value
 * rows in an about card, stacked in a content widget that sits in a vertical-only scroll area. The
 * view paints its own background behind it all. The toggles' signals write the two bool fields the
 * accessors return. Those fields start at the same values the rows are created with, and nothing
 * else in the class writes them.
 */
#include "SettingsView.h"

#include "AppInfo.h"
#include "SettingsCategoryView.h"
#include "SettingsInfoRow.h"
#include "SettingsToggleView.h"
#include "kit/DesignSystem.h"

#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using namespace DesignSystem;

SettingsView::SettingsView(QWidget *parent)
    : QWidget(parent),
      m_notifications(new SettingsToggleView(QStringLiteral("推送通知"), QStringLiteral("发现机会时接收提醒"), true,
                                             Colors::primary())),
      m_soundAlerts(new SettingsToggleView(QStringLiteral("声音提醒"), QStringLiteral("检测到新机会时播放声音"),
                                           false, Colors::warning())),
      m_scrollArea(new QScrollArea)
{
    setObjectName(QStringLiteral("settingsView"));
    // The lambdas use this as their context object, so Qt drops the connections when the view is
    // destroyed.
    connect(m_notifications, &SettingsToggleView::toggled, this, [this](bool on) { m_enableNotifications = on; });
    connect(m_soundAlerts, &SettingsToggleView::toggled, this, [this](bool on) { m_enableSoundAlerts = on; });

    auto *notifications = new QWidget;
    auto *toggles = new QVBoxLayout(notifications);
    toggles->setContentsMargins(0, 0, 0, 0);
    toggles->setSpacing(int(Spacing::lg));
    toggles->addWidget(m_notifications);
    toggles->addWidget(m_soundAlerts);

    auto *about = new QWidget;
    auto *rows = new QVBoxLayout(about);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(int(Spacing::md));
    const std::pair<QString, QString> lines[] = {
        {QStringLiteral("版本"), QStringLiteral("1.0.0")},
        {QStringLiteral("构建"), QStringLiteral("2025-2026.01")},
        {QStringLiteral("数据来源"), QStringLiteral("Binance API")},
        {QStringLiteral("更新频率"), QStringLiteral("实时")},
        {QStringLiteral("开发者"), QString::fromUtf8(AppInfo::kMakerWebAddress)},
    };
    // Rows are appended in table order, so infoRows() index 0 is the version line and the last
    // entry is the developer line.
    for (const auto &[label, value] : lines) {
        auto *row = new SettingsInfoRow(label, value);
        rows->addWidget(row);
        m_infoRows.append(row);
    }

    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("settingsContent"));
    auto *cards = new QVBoxLayout(content);
    cards->setContentsMargins(int(Spacing::xl), int(Spacing::lg), int(Spacing::xl), int(Spacing::lg));
    cards->setSpacing(int(Spacing::xl));
    cards->addWidget(new SettingsCategoryView(QStringLiteral("通知和提醒"), "bell.circle.fill", notifications));
    cards->addWidget(new SettingsCategoryView(QStringLiteral("关于"), "info.circle.fill", about));
    cards->addStretch(1);

    m_scrollArea->setObjectName(QStringLiteral("settingsScroll"));
    m_scrollArea->setFrameShape(QFrame::NoFrame);
    // A resizable widget with no horizontal bar is stretched to the viewport width, so the content
    // only ever scrolls vertically.
    m_scrollArea->setWidgetResizable(true);
    m_scrollArea->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scrollArea->setWidget(content);
    // The screen's own background shows through the scrolled content.
    m_scrollArea->viewport()->setAutoFillBackground(false);
    content->setAutoFillBackground(false);

    auto *column = new QVBoxLayout(this);
    // Zero margins let the scroll area cover the whole view edge to edge.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(int(Spacing::xl));
    column->addWidget(m_scrollArea);
}

void SettingsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The whole rect is filled on every paint. Because the viewport and content fill nothing
    // themselves, this colour shows between and around the cards.
    painter.fillRect(rect(), Colors::background());
}
