#pragma once

#include <QList>

class QAction;
class QMenu;

// The menu bar's menus and actions (mainwindow_menus.cpp), all children of
// the window. The Mode menu exists in developer runs only.
struct CWindowMenus
{
    QMenu* mFileMenu = nullptr;
    QMenu* mEditMenu = nullptr;
    QMenu* mLut1DMenu = nullptr;
    QMenu* mLut3DMenu = nullptr;
    QMenu* mModeMenu = nullptr;
    QMenu* mHelpMenu = nullptr;

    QAction* mOpenAction = nullptr;
    QAction* mSaveAction = nullptr;
    QAction* mRevertAction = nullptr;
    QAction* mRefreshAction = nullptr;
    QAction* mQuitAction = nullptr;
    QAction* mCutAction = nullptr;
    QAction* mCopyAction = nullptr;
    QAction* mPasteAction = nullptr;
    // Write to slot A, B, read from slot A, B: the 1D-LUT's, then the 3D-LUT's.
    QList<QAction*> mLutActions;
    QAction* mUserModeAction = nullptr;
    QAction* mManufacturingModeAction = nullptr;
    QAction* mDeveloperModeAction = nullptr;
    QAction* mAboutAction = nullptr;
    QAction* mManualAction = nullptr;
    QAction* mConverterAccessAction = nullptr;
};
