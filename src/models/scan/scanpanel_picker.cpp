// ScanPanel: the Screen Picker, a frameless window over the monitor that
// shows the input, on which the input region is dragged as on the input
// picture while the main window hides.
#include "models/scan/scanpanel.h"

#include <QEvent>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTimer>

#include <functional>

#include "widgets/screenpixels.h"

namespace
{

// Shows and hides the main window again whenever the picker window goes.
class PickerWatcher : public QObject
{
public:
    PickerWatcher(QObject* parent, std::function<void()> gone)
        : QObject(parent), mGone(std::move(gone))
    {
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The callback waits for the event loop, so the window is not taken down while it is still
        // handling its own event. By then it is also clear whether a close really hid it. The
        // watcher is the timer's context, so the callback is dropped if the watcher is destroyed
        // first.
        if (event->type() == QEvent::Hide || event->type() == QEvent::Close)
            QTimer::singleShot(0, this, [gone = mGone] { gone(); });
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> mGone;
};

} // namespace

// ---------------------------------------------------------------- Screen Picker

ScanScreens ScanPanel::CurrentScreens() const
{
    // A supplied source of screens takes the place of the real monitors.
    if (mScreens)
        return mScreens();
    ScanScreens screens;
    const QList<QScreen*> all = QGuiApplication::screens();
    const QScreen* shown = Window()->screen();
    for (int i = 0; i < all.size(); ++i)
    {
        screens.mGeometries << all[i]->geometry();
        screens.mScales << all[i]->devicePixelRatio();
        if (all[i] == shown)
            screens.mMainWindowScreen = i;
    }
    return screens;
}

void ScanPanel::PickScreenButtonChanged()
{
    if (!ScanBlock() || !IsConnected() || mScreenPickerWindow)
        return;
    if (RegionOfCode(CurrentRegionCode()).x() == kRoiConstrain_None && !AskToLeaveAuto())
        return;
    // The question ran its own event loop and the region choice was applied after it, so block and
    // connection are checked again.
    if (!ScanBlock() || !IsConnected())
        return;

    const int inputW = mInProxy->mScreenWidth;
    const int inputH = mInProxy->mScreenHeight;
    const ScanScreens screens = CurrentScreens();
    // The input raster is in device pixels, as the monitor's own size.
    auto fits = [&screens, inputW, inputH](int i)
    {
        const QRect& g = screens.mGeometries[i];
        // One matching side is enough: a 1920x1200 monitor at scale 1 fits a 1920x1080 input by
        // its width. Geometry is in logical pixels, so 1280 at scale 1.5 stands for 1920.
        const qreal scale = screens.ScaleOf(i);
        return ShowsDeviceLength(g.width(), scale, inputW) ||
               ShowsDeviceLength(g.height(), scale, inputH);
    };
    int found = -1;
    // The main window's own monitor is preferred; failing that, the first fitting one in list
    // order is taken. The index is checked because it need not name a listed screen.
    if (screens.mMainWindowScreen >= 0 && screens.mMainWindowScreen < screens.mGeometries.size() &&
        fits(screens.mMainWindowScreen))
        found = screens.mMainWindowScreen;
    for (int i = 0; found < 0 && i < screens.mGeometries.size(); ++i)
        if (fits(i))
            found = i;

    if (found < 0)
    {
        QString lines;
        for (int i = 0; i < screens.mGeometries.size(); ++i)
        {
            // Listed in device pixels, to compare directly with the input size in the same
            // message.
            const QSize pixels = DevicePixelSize(screens.mGeometries[i].size(), screens.ScaleOf(i));
            lines += QStringLiteral("\tMonitor %1: size %2x%3\n")
                         .arg(i + 1)
                         .arg(pixels.width())
                         .arg(pixels.height());
        }
        QMessageBox box(QMessageBox::Warning, QString(),
                        tr(mModel.mPickerMismatchText).arg(lines).arg(inputW).arg(inputH),
                        QMessageBox::Ok);
        box.setInformativeText(tr(mModel.mPickerMismatchInformative));
        box.setDefaultButton(QMessageBox::Ok);
        RunMessageBox(box);
        return;
    }

    const QRect geometry = screens.mGeometries[found];
    // A window of its own that the main window outlives.
    mScreenPickerWindow = new QWidget(Window(), Qt::Window | Qt::FramelessWindowHint);
    mScreenPickerWindow->setGeometry(geometry);
    int aspectW = 0;
    int aspectH = 0;
    const RoiConstrain mode = mInProxy->GetContrain(&aspectW, &aspectH);
    Window()->hide();

    // The picker is placed relative to its window, so it starts at 0,0 even when the monitor
    // itself starts at 1920,0 on the desktop.
    auto* picker = new ScreenProxy(mScreenPickerWindow, QRect(QPoint(0, 0), geometry.size()));
    picker->setObjectName(QStringLiteral("mScreenPickerProxy"));
    // The picker counts in input pixels whatever its size on the monitor, as RegionDragged stores
    // the reported rectangle without scaling.
    picker->SetScreenSize(inputW, inputH);
    // The picker opens with the same corner but three quarters of the size: 1920x1080 starts as
    // 1440x810. The block keeps the old region until a change is reported.
    picker->SetRoiGeometry(mInProxy->mRoiX, mInProxy->mRoiY, int(mInProxy->mRoiWidth * 0.75),
                           int(mInProxy->mRoiHeight * 0.75));
    picker->SetContrain(mode, aspectW, aspectH);
    picker->mScreenColor = mInProxy->mScreenColor;
    picker->mScreenTextColor = mInProxy->mScreenTextColor;
    picker->mRoiColor = mInProxy->mRoiColor;
    picker->mRoiTextColor = mInProxy->mRoiTextColor;
    picker->mFrameColor = mInProxy->mFrameColor;
    picker->mInteractive = true;
    mScreenPickerWindow->setWindowOpacity(0.5);

    // Connected after the set-up above, so the starting region is not reported as a drag. From
    // here the handlers are those for a drag on the input region.
    connect(picker, &ScreenProxy::MouseDown, this, &ScanPanel::InScreenProxyMouseDown);
    connect(picker, &ScreenProxy::MouseUp, this, &ScanPanel::InScreenProxyMouseUp);
    connect(picker, &ScreenProxy::RoiChanged, this, &ScanPanel::InScreenProxyRoiChanged);
    connect(picker, &ScreenProxy::Done, this, &ScanPanel::ScreenInputDone);
    // However the window goes, the main window comes back.
    const QPointer<ScanPanel> self(this);
    mScreenPickerWindow->installEventFilter(new PickerWatcher(
        mScreenPickerWindow,
        [self]
        {
            // ScreenInputDone clears the pointer before it hides the window, so the watcher's late
            // call does nothing after a normal end. A window still visible is left alone.
            if (self && self->mScreenPickerWindow && !self->mScreenPickerWindow->isVisible())
                self->ScreenInputDone();
        }));

    mScreenPickerWindow->show();
    picker->setFocus();
}

void ScanPanel::ScreenInputDone()
{
    QWidget* window = mScreenPickerWindow;
    // Cleared before the hide below, which wakes the watcher, and so that the picker can be opened
    // again.
    mScreenPickerWindow = nullptr;
    if (window)
    {
        window->hide();
        // The call can come from the picker's own Done signal, and the picker is a child of this
        // window. Deleting at once would destroy the sender while it is still emitting.
        window->deleteLater();
    }
    Window()->show();
}
