#include "VantorelApp.h"

#include "ContentView.h"

#include "kit/DesignSystem.h"

#include <QAction>
#include <QApplication>
#include <QStyleFactory>
#include <QKeySequence>

VantorelApp::VantorelApp(DataManager::Options options, QObject *parent)
    : QObject(parent), m_dataManager(std::make_unique<DataManager>(std::move(options)))
{
}

VantorelApp::~VantorelApp()
{
    // Windows go before the models they show.
    for (const QPointer<ContentView> &window : m_windows)
        delete window.data();
}

void VantorelApp::setUpApplication()
{
    QApplication::setOrganizationName(QStringLiteral("Vantorel"));
    QApplication::setApplicationName(QStringLiteral("Vantorel"));
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    QApplication::setPalette(DesignSystem::palette());
    QApplication::setFont(DesignSystem::systemFont(13));
    // Slim scroll bars without arrows that stay out of the content's way, as on the original
    // platform.
    const QColor handle = DesignSystem::Colors::withOpacity(DesignSystem::Colors::textTertiary(), 0.6);
    qApp->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: transparent; width: 10px; margin: 0; }"
        "QScrollBar:horizontal { background: transparent; height: 10px; margin: 0; }"
        "QScrollBar::handle { background: rgba(%1, %2, %3, %4); border-radius: 3px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 32px; }"
        "QScrollBar::handle:horizontal { min-width: 32px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                            .arg(handle.red())
                            .arg(handle.green())
                            .arg(handle.blue())
                            .arg(handle.alpha()));
}

ContentView *VantorelApp::openWindow()
{
    auto *window = new ContentView(*m_dataManager);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Vantorel"));
    window->setMinimumSize(kMinimumSize);
    window->resize(kDefaultSize);

    auto *newWindow = new QAction(QStringLiteral("New Window"), window);
    newWindow->setObjectName(QStringLiteral("newWindowAction"));
    newWindow->setShortcut(QKeySequence::New);
    newWindow->setShortcutContext(Qt::WindowShortcut);
    connect(newWindow, &QAction::triggered, this, [this] { openWindow()->show(); });
    window->addAction(newWindow);

    m_windows.removeAll(nullptr);
    m_windows.append(window);
    return window;
}

QList<ContentView *> VantorelApp::windows() const
{
    QList<ContentView *> open;
    for (const QPointer<ContentView> &window : m_windows) {
        if (window)
            open.append(window);
    }
    return open;
}
