#pragma once

#include <memory>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class Ui_RegisterPanelsUi;

// The developer's register panel (mainwindow_poke.cpp): its form, built in
// developer runs only; the rows' addresses and values kept with the
// preferences; its rows in row order; the grid's cells with cell (c, r) at
// 8c + r, and how long each keeps the mark of a change.
struct CRegisterPanel
{
    CRegisterPanel();
    ~CRegisterPanel();
    CRegisterPanel(const CRegisterPanel&) = delete;
    CRegisterPanel& operator=(const CRegisterPanel&) = delete;

    std::unique_ptr<Ui_RegisterPanelsUi> mRegisterUi;
    QCheckBox* mAutoUpdateCheckBox = nullptr; // the form's, when built
    // The grid is shown beside the rows.
    bool mExtendedDebugMode = false;
    int mRegAddress[16] = {};
    int mRegValue[16] = {};
    QPushButton* mPokePushButtons[16] = {};
    QLineEdit* mAddressLineEdits[16] = {};
    QLineEdit* mPokeValueLineEdits[16] = {};
    QLabel* mPeekValueLabels[16] = {};
    QLineEdit* mExAddressLineEdits[64] = {};
    QLabel* mExPeekValueLabels[64] = {};
    int mHighlightDecay = 0;
    int mHighlightCountdown[64] = {};
    // Set once InitPokeUi found the panel's widgets.
    bool mPokeUiReady = false;
};
