/*
 * Owns the one DataManager and opens ContentView windows that all share it, keeping each window in
 * a QPointer list that drops to null once the window is deleted. Windows delete themselves on
 * close, and windows() returns only the live ones. setUpApplication sets the program-wide names,
 * style, palette, font and scroll-bar style sheet, and is separate from window creation. Each
 * window carries its own new, close and quit actions.
 */
#include "VantorelApp.h"

#include "ContentView.h"

#include "kit/DesignSystem.h"
#include "kit/StandardShortcuts.h"

#include <QAction>
#include <QApplication>
#include <QStyleFactory>
#include <QKeySequence>

// The DataManager is made once here, with the options moved in, and lives as long as this object.
VantorelApp::VantorelApp(DataManager::Options options, QObject *parent)
    : QObject(parent), m_dataManager(std::make_unique<DataManager>(std::move(options)))
{
}

// The body runs before the m_dataManager member is destroyed; for a window already closed data()
// is null, and deleting null does nothing.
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
    // Slim scroll bars without arrows, drawn over the content's own background, so a scrolled
    // screen keeps its look and loses no width to a trough.
    const auto rgba = [](const QColor &color) {
        // Qt style-sheet colours take the alpha as a 0–255 integer, which QColor::alpha() gives.
        return QStringLiteral("rgba(%1, %2, %3, %4)")
            .arg(color.red())
            .arg(color.green())
            .arg(color.blue())
            .arg(color.alpha());
    };
    const QString track = rgba(DesignSystem::Colors::clear());
    const QString handle = rgba(DesignSystem::Colors::withOpacity(DesignSystem::Colors::textTertiary(), 0.6));
    // %1 is the clear track and %2 the handle; a 2px margin inside a 10px bar leaves a 6px handle,
    // and the zero-sized add-line and sub-line remove the arrow buttons.
    qApp->setStyleSheet(QStringLiteral(
        "QScrollBar:vertical { background: %1; width: 10px; margin: 0; }"
        "QScrollBar:horizontal { background: %1; height: 10px; margin: 0; }"
        "QScrollBar::handle { background: %2; border-radius: 3px; margin: 2px; }"
        "QScrollBar::handle:vertical { min-height: 32px; }"
        "QScrollBar::handle:horizontal { min-width: 32px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; background: none; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }")
                            .arg(track, handle));
}

ContentView *VantorelApp::openWindow()
{
    // Every window gets a reference to the same DataManager, so all windows show the same
    // long-lived models.
    auto *window = new ContentView(*m_dataManager);
    // Closing deletes the window, which turns its QPointer in m_windows null.
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowTitle(QStringLiteral("Vantorel"));
    window->setMinimumSize(kMinimumSize);
    window->resize(kDefaultSize);

    // The keys every window answers, only while it is the active one.
    const auto addWindowAction = [window](const char *name, const QString &text, QKeySequence::StandardKey key,
                                          const QKeySequence &always) {
        auto *action = new QAction(text, window);
        action->setObjectName(QLatin1String(name));
        action->setShortcuts(standardShortcuts(key, {always}));
        // WindowShortcut makes the keys fire only for the active window, so three windows never
        // each act on one key press.
        action->setShortcutContext(Qt::WindowShortcut);
        window->addAction(action);
        return action;
    };
    connect(addWindowAction("newWindowAction", QStringLiteral("New Window"), QKeySequence::New,
                            QKeySequence(Qt::CTRL | Qt::Key_N)),
            &QAction::triggered, this, [this] { openWindow()->show(); });
    // The program ends with its last window.
    connect(addWindowAction("closeWindowAction", QStringLiteral("Close Window"), QKeySequence::Close,
                            QKeySequence(Qt::CTRL | Qt::Key_W)),
            &QAction::triggered, window, &QWidget::close);
    connect(addWindowAction("quitAction", QStringLiteral("Quit"), QKeySequence::Quit,
                            QKeySequence(Qt::CTRL | Qt::Key_Q)),
            &QAction::triggered, this, &VantorelApp::quit);

    // Entries whose windows were deleted are pruned before adding, so the list does not grow with
    // closed windows.
    m_windows.removeAll(nullptr);
    m_windows.append(window);
    return window;
}

void VantorelApp::quit()
{
    // Every window goes at once; nothing here waits for a scan, whose worker lets go of its
    // model when it ends.
    for (ContentView *window : windows())
        window->close();
    // Ends the event loop once every window has been asked to close.
    QCoreApplication::quit();
}

QList<ContentView *> VantorelApp::windows() const
{
    QList<ContentView *> open;
    // Windows deleted after closing read as null here and are left out.
    for (const QPointer<ContentView> &window : m_windows) {
        if (window)
            open.append(window);
    }
    return open;
}
