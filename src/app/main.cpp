// Starts the application: one window on the market overview, more with Ctrl+N; it ends with
// its last window or with Ctrl+Q.
#include "ContentView.h"
#include "VantorelApp.h"
#include "client/BinanceAPI.h"
#include "client/UrlSession.h"

#include <QApplication>

#include <cstdio>
#include <memory>
#include <stdexcept>

int main(int argc, char *argv[])
{
    // An exchange address that cannot be used stops the program before anything is sent:
    // requests must never go to a place the user did not mean.
    DataManager::Options options;
    try {
        options.client = std::make_shared<BinanceAPI>(BinanceAPI::environmentBaseURL());
    } catch (const std::invalid_argument &error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 2;
    }
    // Outlives the application object, whose end joins every request thread.
    const UrlSessionScope session;
    QApplication application(argc, argv);
    VantorelApp::setUpApplication();
    VantorelApp app(std::move(options));
    app.openWindow()->show();
    return application.exec();
}
