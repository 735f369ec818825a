#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

// One application object for the widget tests (offscreen).
inline void EnsureWidgetApp()
{
    static int argc = 1;
    static char name[] = "test_widgets";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// A mouse event at a widget position, with the global position mapped from
// it; moves carry the left button while dragging is meant.
inline void SendMouse(QWidget& widget, QEvent::Type type, QPoint local,
                      Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons buttons =
        type == QEvent::MouseButtonRelease ? Qt::MouseButtons() : Qt::MouseButtons(Qt::LeftButton);
    QMouseEvent event(type, local, local, widget.mapToGlobal(local), button, buttons, modifiers);
    QApplication::sendEvent(&widget, &event);
}

inline void SendKey(QWidget& widget, QEvent::Type type, int key,
                    Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QKeyEvent event(type, key, modifiers);
    QApplication::sendEvent(&widget, &event);
}

#include "widgets/screenproxy.h"

// Counts a picker's four signals and keeps the last region it reported.
struct ProxySignals
{
    explicit ProxySignals(ScreenProxy* proxy)
    {
        QObject::connect(proxy, &ScreenProxy::MouseDown, [this] { ++down; });
        QObject::connect(proxy, &ScreenProxy::MouseUp, [this] { ++up; });
        QObject::connect(proxy, &ScreenProxy::Done, [this] { ++done; });
        QObject::connect(proxy, &ScreenProxy::RoiChanged,
                         [this](const QRect& rect)
                         {
                             ++changed;
                             last = rect;
                         });
    }
    int down = 0;
    int up = 0;
    int done = 0;
    int changed = 0;
    QRect last;
};
