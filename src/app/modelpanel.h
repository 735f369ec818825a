#pragma once

#include <QObject>
#include <QString>

#include "base/vyrtypes.h"
#include "catalogue/moduletypeid.h"
#include "protocol/cmdengine.h"

class CConfigBlockIF;
class MainWindow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QWidget;

// The base of every control panel the main window shows. A panel builds its
// Designer form into the container the window gives it (in its constructor),
// and the window calls the five operations below by the connected converter's
// model. What every panel does alike lives here once: the Update and Info
// pages, the Info Set and Recall buttons, the run-mode rule and the Debug-page
// rule. The Edit menu acts on the focused line edit, so panels connect nothing
// to it.
//
// A model panel:
//   class Pav3gPanel : public ModelPanel {
//     Pav3gPanel(MainWindow& w, QWidget* c) : ModelPanel(w, c) { mUi.setupUi(c); }
//     void InitUi() override { ...connect the controls...; InitCommonUi(CommonWidgetsOf(mUi)); }
//     void UpdateUi() override { UpdateCommonPanes(); if (auto* b = Block<CPav>()) ...; }
//     ...
//   };
// and one row in the models' table (models/modelpanels.cpp).
class ModelPanel : public QObject
{
    Q_OBJECT

public:
    // The widgets of the pages every form has, under the names the forms give them.
    struct CommonWidgets
    {
        QTabWidget* mGroupBox = nullptr;
        // Update page
        QLineEdit* mUpdateCurrVersionLineEdit = nullptr;
        QLineEdit* mUpdateNewVersionLineEdit = nullptr;
        QProgressBar* mUpdateProgressProgressBar = nullptr;
        QPushButton* mUpdatePushButton = nullptr;
        QLabel* mUpdateProgressMessageLabel = nullptr;
        // Info page
        QLineEdit* mInfoNameLineEdit = nullptr;
        QLineEdit* mInfoTypeLineEdit = nullptr;
        QLineEdit* mInfoAssemblyLineEdit = nullptr;
        QLineEdit* mInfoSnLineEdit = nullptr;
        QPushButton* mInfoSetNamePushButton = nullptr;
        QPushButton* mInfoSetTypePushButton = nullptr;
        QPushButton* mInfoSetAssemblyPushButton = nullptr;
        QPushButton* mInfoSetSnPushButton = nullptr;
        QPushButton* mInfoRecallNamePushButton = nullptr;
        QPushButton* mInfoRecallTypePushButton = nullptr;
        QPushButton* mInfoRecallAssemblyPushButton = nullptr;
        QPushButton* mInfoRecallSnPushButton = nullptr;
        // the summary under the picture
        QLabel* mImageSerialNumberLabel = nullptr;
    };

    // Fills CommonWidgets from any generated form class that uses the common names.
    template <class Form>
    static CommonWidgets CommonWidgetsOf(Form& ui)
    {
        CommonWidgets w;
        w.mGroupBox = ui.mGroupBox;
        w.mUpdateCurrVersionLineEdit = ui.mUpdateCurrVersionLineEdit;
        w.mUpdateNewVersionLineEdit = ui.mUpdateNewVersionLineEdit;
        w.mUpdateProgressProgressBar = ui.mUpdateProgressProgressBar;
        w.mUpdatePushButton = ui.mUpdatePushButton;
        w.mUpdateProgressMessageLabel = ui.mUpdateProgressMessageLabel;
        w.mInfoNameLineEdit = ui.mInfoNameLineEdit;
        w.mInfoTypeLineEdit = ui.mInfoTypeLineEdit;
        w.mInfoAssemblyLineEdit = ui.mInfoAssemblyLineEdit;
        w.mInfoSnLineEdit = ui.mInfoSnLineEdit;
        w.mInfoSetNamePushButton = ui.mInfoSetNamePushButton;
        w.mInfoSetTypePushButton = ui.mInfoSetTypePushButton;
        w.mInfoSetAssemblyPushButton = ui.mInfoSetAssemblyPushButton;
        w.mInfoSetSnPushButton = ui.mInfoSetSnPushButton;
        w.mInfoRecallNamePushButton = ui.mInfoRecallNamePushButton;
        w.mInfoRecallTypePushButton = ui.mInfoRecallTypePushButton;
        w.mInfoRecallAssemblyPushButton = ui.mInfoRecallAssemblyPushButton;
        w.mInfoRecallSnPushButton = ui.mInfoRecallSnPushButton;
        w.mImageSerialNumberLabel = ui.mImageSerialNumberLabel;
        return w;
    }

    // container is the main form's widget for this model (mPavWidget, ...).
    // The window owns the panel; it goes before the widgets it points into.
    ModelPanel(MainWindow& window, QWidget* container);
    ~ModelPanel() override;

    ModelPanel(const ModelPanel&) = delete;
    ModelPanel& operator=(const ModelPanel&) = delete;

    // --- what the window dispatches to ---
    // Once, right after the form was built: connections, run-mode and Debug-page rules.
    virtual void InitUi() = 0;
    // Every MainWindow::UpdateUi while this panel is shown: panes, controls, enable state.
    virtual void UpdateUi() = 0;
    // By the refresh, and with (false, false) when a firmware update starts.
    virtual void SetEnableState(bool enable, bool show) = 0;
    // Reads the model's status registers into the window's register cache.
    virtual CCmdEngine::ResultCode LoadRegisters() = 0;
    // Decodes the register cache into the status labels.
    virtual void UpdateStatusUi() = 0;
    // Tear-down before a reconnect or a factory reset (region pickers, LUT
    // dialogs); most panels have nothing to do.
    virtual void TerminateUi() {}

    QWidget* Container() const { return mContainer; }
    // The Update and Info widgets, set by InitCommonUi; null members before it.
    const CommonWidgets& Common() const { return mCommon; }

public slots:
    // The Update button: the firmware update of this panel's versions.
    virtual void UpdatePushButtonChanged();
    // The four Info Set buttons, by sender.
    void InfoSetPushButtonChanged();
    // The four Info Recall buttons, by sender.
    void InfoRecallPushButtonChanged();
    // The tab widget's page change: remembered for every panel's next start.
    void GroupBoxChanged(int index);

protected:
    // The shared part of a panel's InitUi, after the model's own controls are
    // connected: Update button, Info Set and Recall, the message label cleared,
    // the remembered tab selected, and the run-mode rule (below manufacturing
    // mode only the name can be edited and set). trackTab connects the tab
    // widget's page change to GroupBoxChanged.
    void InitCommonUi(const CommonWidgets& widgets, bool trackTab = true);

    // Removes the Debug page below developer mode; returns the page's index
    // in the tab widget, -1 when removed or absent. Keep it for IsDebugPageShown.
    int ApplyDebugPageRule(QWidget* debugPage);
    // The status refresh updates the Debug page only while this holds.
    bool IsDebugPageShown(int debugPageIndex) const;

    // Update pane, Info pane and summary label, as every refresh starts.
    void UpdateCommonPanes();

    // --- the window's services, for short panel code ---
    CCmdEngine* Engine() const;
    bool IsConnected() const;
    // True when the last UpdateUi read every block back.
    bool ConfigEnabled() const;
    // The connected model's block when it is a T; null otherwise (no
    // converter, another model, or a block of another class).
    template <class T>
    T* Block() const
    {
        return dynamic_cast<T*>(ConfigBlock());
    }
    CConfigBlockIF* ConfigBlock() const;
    uint8 ReadRegister(uint8 index, uint8 mask, uint8 shift) const;
    // Reads count status registers from address into the register cache at
    // the same positions; a run past register 255 is cut short.
    CCmdEngine::ResultCode LoadRegisterRun(uint8 address, uint8 count);
    // Writes the block with its own ids and refreshes the window: the end of
    // every control slot.
    void SetBlockAndUpdate(CConfigBlockIF& block);

    MainWindow& mMainWindow;
    QWidget* mContainer;
    CommonWidgets mCommon;
};
