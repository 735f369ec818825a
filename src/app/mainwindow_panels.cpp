// MainWindow: building the panels and dispatching to the one shown.
#include "app/mainwindow.h"

#include <QApplication>
#include <QDateTime>
#include <QDebug>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenuBar>
#include <QScrollArea>
#include <QStyle>

#include <algorithm>
#include <optional>

#include "app/answeringstate.h"
#include "app/layoutpixels.h"
#include "app/modelpanel.h"
#include "app/paneldoor.h"
#include "app/panelshelf.h"
#include "app/programicon.h"
#include "app/taborder.h"
#include "app/unknownpanel.h"
#include "app/windowplacement.h"
#include "base/log/logcategories.h"
#include "platform/runmode.h"
#include "protocol/commprotocol.h"
#include "ui_mainwindowui.h"
#include "widgets/vyrcombobox.h"

void MainWindow::InitUi()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    mUi->setupUi(central);
    // The register panels: only a developer run can show them (its Mode
    // menu). They stand below and beside every panel, so Tab, which reads
    // the window in order, comes to them after the panel; they overlap none
    // of its widgets.
    if (sUserRunMode >= kDeveloperMode)
        BuildRegisterPanelForm(central);
    setWindowTitle(central->windowTitle());
    setWindowIcon(ProgramIcon());
    mGlobalStatusLabel = mUi->mGlobalStatusLabel;
    mStatusLineRight = mGlobalStatusLabel->geometry().right();
    mGlobalOfflineStatusLabel = mUi->mGlobalOfflineStatusLabel;
    mGlobalDeviceComboBox = mUi->mGlobalDeviceComboBox;

    connect(mGlobalDeviceComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &MainWindow::MainWindowDeviceSelect);

    // Every container of the form; exactly one is shown at a time.
    for (QWidget* child : central->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().endsWith(QLatin1String("Widget")) &&
            child->metaObject() == &QWidget::staticMetaObject)
            mContainers.push_back(child);

    // The panels are built when first shown (PanelFor); until then a
    // container stays empty.
    mPanels =
        std::make_unique<CPanelShelf>(*this, [this](ModelPanel& panel) { SetUpPanel(panel); });
    for (const ModelPanelRow& row : mPanelTable)
    {
        if (row.ids.empty() || !row.makePanel)
            continue;
        QWidget* container = central->findChild<QWidget*>(QLatin1String(row.container));
        if (!container)
        {
            // A model newer than the main form: its container is made like the
            // form's, on the rectangle every panel shares.
            container = new QWidget(central);
            container->setObjectName(QLatin1String(row.container));
            container->setGeometry(mUi->mUnknownWidget->geometry());
            container->hide();
            mContainers.push_back(container);
        }
        mPanels->Add(row, container);
    }
    ModelPanelRow unknownRow;
    unknownRow.ids = {kUnknownModuleType};
    unknownRow.makePanel = [](MainWindow& window, QWidget* container) -> std::unique_ptr<ModelPanel>
    { return std::make_unique<UnknownPanel>(window, container); };
    mPanels->SetFallback(unknownRow, mUi->mUnknownWidget);
    // The no-device panel is shown first: built with the main form, it is
    // polished with it once, rather than restyled under the polished window.
    PanelFor(kUnknownModuleType);

    mGlobalOfflineStatusLabel->setStyleSheet(QStringLiteral("color: rgb(153,0,0)"));
    mGlobalOfflineStatusLabel->hide();

    // The register panel opens with the registers last used.
    if (sUserRunMode >= kDeveloperMode)
        InitPokeUi();
    ChainTabOrder(mGlobalDeviceComboBox, central);
    UseLayoutPixels(central);
    UpdateUserRunModeUi(0);
}

void MainWindow::SetUpPanel(ModelPanel& panel)
{
    panel.InitUi();
    UseLayoutPixels(panel.Container());
    ChainTabOrder(mGlobalDeviceComboBox, centralWidget());
}

ModelPanel* MainWindow::PanelFor(int id)
{
    return mPanels ? mPanels->Panel(id) : nullptr;
}

ModelPanel* MainWindow::CurrentPanel() const
{
    return mPanels ? mPanels->MadePanel(mCurrentDeviceUi) : nullptr;
}

ModelPanel* MainWindow::ModelPanelShown() const
{
    return mPanels ? mPanels->MadeModelPanel(mCurrentDeviceUi) : nullptr;
}

const ModelPanelRow* MainWindow::RowFor(int id) const
{
    for (const ModelPanelRow& row : mPanelTable)
        if (std::find(row.ids.begin(), row.ids.end(), id) != row.ids.end())
            return &row;
    return nullptr;
}

void MainWindow::SelectDeviceUi(int id)
{
    if (id == mCurrentDeviceUi)
        return;
    // The panel is built before its container is first shown.
    const ModelPanel* panel = PanelFor(id);
    QWidget* shown = mPanels->ContainerFor(id);
    for (QWidget* container : mContainers)
        container->setVisible(container == shown);
    ShowLutMenus(panel && panel->HasLutMenus());
    mCurrentDeviceUi = id;
}

void MainWindow::UpdateUi()
{
    qCDebug(lcWindow) << "!@!@! UpdateUi";
    if (mCmdEngine)
    {
        qCDebug(lcWindow) << "!@!@! UpdateUi::mCmdEngine->isConnected(): "
                          << (mCmdEngine->isConnected() ? "true" : "false");
    }
    // A converter that failed a read since the last act (a control's write,
    // a panel's own timer) is not asked again by this refresh, and one that
    // stops answering during it costs it one time-out: the status poll finds
    // it again. One the status poll already found not answering is tried,
    // its versions read too: the user's refresh is how it is seen to be back.
    const ConverterAct act(*this, ActKind::kRefresh);
    // A try asks first who answers: another converter on the port is
    // connected anew, and this refresh shows none; one whose answer was not
    // whole is read no further.
    bool identified = true;
    if (act.BeganTry() && mCmdEngine->isConnected())
    {
        identified = SameConverterAnswers();
        if (identified)
            mCmdEngine->checkFPGAReleaseVersion();
        else if (mAnotherConverterAnswers)
            mAnswering->ConverterLeft(); // not the converter named coming back
    }
    // The link is free only when no discovery and no job works on it.
    if (!identified)
        mConfigEnabled = false;
    else if (mCmdEngine && mCmdEngine->isConnected() && !IsDiscovering() && !IsJobRunning())
    {
        // Nothing is asked of a converter not answering outside a try. A
        // converter that gave its settings since its connection and refuses
        // them now fails the exchange as a silent one does: said, and tried
        // again until the controls can show what it runs. (One that never
        // gave them is connected with its configuration disabled.)
        {
            std::optional<CRefusalWithholdsReading> withheld;
            if (mSettingsRead)
                withheld.emplace(mCmdEngine->mProtocol);
            mConfigEnabled = act.MaySend() && mCmdEngine->GetConfigData() == 0;
            mSettingsRead = mSettingsRead || mConfigEnabled;
        }
        if (act.MaySend())
            mCmdEngine->UpdateModuleName();
        // What the converter keeps now settles a store it may have taken.
        if (ModelPanel* panel = CurrentPanel(); panel && mConfigEnabled)
            panel->Door().SettleStoreInDoubt();
    }
    else if (!mCmdEngine || !mCmdEngine->isConnected() || mUpdateInProgress)
    {
        // During a firmware update the controls stay off, also once the
        // converter is back after its reset: a control's write would cut
        // into the image transfers that follow.
        mConfigEnabled = false;
    }
    // The poll's try that met the converter not answering again has nothing
    // new for the panel, which shows it so already.
    if (mAnswering->IsTrying() && !act.BeganTry() && act.SoFar().Failed())
        return;
    // The time is read and formatted only for a trace that is written.
    if (lcWindow().isDebugEnabled())
    {
        const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
        qCDebug(lcWindow) << "!@!@! mUpdateUi::mConfigEnabled:" << now
                          << (mConfigEnabled ? "true" : "false");
        qCDebug(lcWindow) << "!@!@! mUpdateUi::mCurrentDeviceUi:" << now << mCurrentDeviceUi;
    }
    if (ModelPanel* panel = CurrentPanel())
        panel->UpdateUi();
    UpdateStatusUi();
}

void MainWindow::UpdateUserRunModeUi(int extraHeight)
{
    const bool developer = mUserRunModeUi == kDeveloperMode;
    ShowRegisterPanel(developer);
    FitStatusLine();
    const int width = developer && IsRegisterGridShown() ? 1170 : 709;
    const int height = (developer ? 667 : 537) + extraHeight;
    // The menu bar sits inside the window here, above the form.
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    const QSize formSize(width, height);
    QWidget* central = centralWidget();
    auto* scroller = qobject_cast<QScrollArea*>(central);
    QWidget* form = scroller ? scroller->widget() : central;
    if (form)
    {
        form->setMaximumSize(formSize);
        form->setFixedSize(formSize);
    }
    // On a screen too small for the window at 100 % (a developer run's
    // register panel on 800 x 600) the form scrolls in a window that fits,
    // its texts at their own sizes.
    const QSize view = FormViewSize(formSize, menuHeight, screen()->availableGeometry().size(),
                                    style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    if (form && view != formSize && !scroller)
    {
        takeCentralWidget();
        scroller = new QScrollArea(this);
        scroller->setFrameShape(QFrame::NoFrame);
        scroller->setFocusPolicy(Qt::NoFocus);
        scroller->setWidget(form);
        setCentralWidget(scroller);
        // What Tab comes to is brought into view whole (ensureWidgetVisible
        // would bring a text box's cursor only).
        connect(qApp, &QApplication::focusChanged, scroller,
                [scroller](QWidget*, QWidget* now)
                {
                    QWidget* shown = scroller->widget();
                    if (!now || !shown || !shown->isAncestorOf(now))
                        return;
                    const QRect box(now->mapTo(shown, QPoint(0, 0)), now->size());
                    scroller->ensureVisible(box.center().x(), box.center().y(), box.width() / 2 + 4,
                                            box.height() / 2 + 4);
                });
    }
    else if (view == formSize && scroller)
    {
        setCentralWidget(scroller->takeWidget());
        scroller = nullptr;
    }
    if (scroller)
        scroller->setFixedSize(view);
    setFixedSize(view.width(), view.height() + menuHeight);
    adjustSize();
    // Grown (the register grid), the window stays on the screen.
    if (isVisible())
        KeepOnScreen();
    CheckModeActions();
}
