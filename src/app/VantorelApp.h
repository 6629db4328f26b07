#pragma once

#include "DataManager.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

#include <memory>

class ContentView;

// The application: one DataManager for the whole run, made before the first window, and
// its windows, each a ContentView of its own that shares it. Each window answers the standard
// window keys: Ctrl+N ("New Window") opens another window, Ctrl+W ("Close Window") closes it
// (the program ends with the last one) and Ctrl+Q ("Quit") ends the program. Main thread.
class VantorelApp : public QObject
{
    Q_OBJECT

public:
    explicit VantorelApp(DataManager::Options options, QObject *parent = nullptr);
    ~VantorelApp() override;

    // The look every window shares: organisation and name for the preferences store, the
    // neutral widget style with the kit's dark palette, and the default text font.
    static void setUpApplication();

    // Opens a new window at the default size, showing the market overview.
    ContentView *openWindow();

    // Closes every window and ends the event loop.
    void quit();

    DataManager &dataManager() const { return *m_dataManager; }
    // The windows still open, oldest first.
    QList<ContentView *> windows() const;

    static constexpr QSize kMinimumSize{1000, 800};
    static constexpr QSize kDefaultSize{1200, 900};

private:
    std::unique_ptr<DataManager> m_dataManager;
    QList<QPointer<ContentView>> m_windows;
};
