#pragma once

#include <QPointer>
#include <QSize>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

// A screen inside a window of its own, filling it as the shell's content area does; the
// window owns the screen. Main thread.
template <typename View>
struct ScreenWindow
{
    // The content area of the application's window at its default size.
    static constexpr QSize kContentSize{920, 820};

    explicit ScreenWindow(View *screen, QSize size = kContentSize) : view(screen)
    {
        auto *layout = new QVBoxLayout(&frame);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(screen);
        frame.resize(size);
    }

    bool show()
    {
        frame.show();
        return QTest::qWaitForWindowExposed(&frame);
    }

    bool activate()
    {
        frame.activateWindow();
        return QTest::qWaitForWindowActive(&frame);
    }

    QWidget frame;
    QPointer<View> view;
};
