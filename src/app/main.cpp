// Starts the application: one window on the market overview, more with Ctrl+N.
#include "ContentView.h"
#include "VantorelApp.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    VantorelApp::setUpApplication();
    VantorelApp app;
    app.openWindow()->show();
    return application.exec();
}
