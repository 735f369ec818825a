#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class QWidget;
class QWindow;

// Calls back once a shown window is first exposed (mapped on the screen), as
// the expose event comes and before the window draws what it shows, or
// after a second for a window that is never exposed (on another desktop,
// minimized). A window exposed already calls back nobody: nothing is
// pending.
class CFirstExpose : public QObject
{
public:
    CFirstExpose(QWidget& window, std::function<void()> exposed, QObject* parent = nullptr);

    // Whether the call back is still to come.
    bool Pending() const { return mPending; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Exposed();

    QPointer<QWindow> mWindow;
    std::function<void()> mExposed;
    QTimer mGiveUp;
    bool mPending = false;
};
