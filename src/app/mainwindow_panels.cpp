// MainWindow: building the panels and dispatching to the one shown.
#include "app/mainwindow.h"

#include <QDateTime>
#include <QDebug>
#include <QGroupBox>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMetaType>
#include <QPushButton>

#include <algorithm>

#include "app/layoutpixels.h"
#include "app/modelpanel.h"
#include "app/programicon.h"
#include "app/taborder.h"
#include "app/unknownpanel.h"
#include "base/log/logcategories.h"
#include "catalogue/discoverthread.h"
#include "platform/runmode.h"
#include "ui_mainwindowui.h"
#include "widgets/vyrcombobox.h"

namespace
{
// The order the panels are built in; a panel's set-up can change the tab
// the panels after it open on (the Debug-page rule).
const int kPanelBuildOrder[] = {
    kPav3DModuleType,     kMub2ModuleType,     kFsWispModuleType,    kMub3ModuleType,
    kPav3GModuleType,     kZebModuleType,      kZeb4KModuleType,     kKivModuleType,
    kPav4KModuleType,     kPav4KPlusModuleType, kPav12GModuleType,   kRuk12GModuleType,
    kTulvaModuleType,     kQ9DigitalModuleType, kQ9AnalogModuleType, kRukPlusModuleType,
    kPavPlusModuleType,   kDyeBinModuleType,   k3GOxaModuleType,     k12GOxaModuleType,
    k12GOxModuleType,     kKivDpModuleType,    k3GOxModuleType,      kOg3GOxModuleType,
    kRuk4KModuleType,     kVuzadeZModuleType,  kFenwix4ModuleType,   kKivDviModuleType,
    kKivHdmiModuleType,   kKivSdiModuleType,   kJxRSdiModuleType,    kJxTSdiModuleType,
    kUnknownModuleType, // the panel for unrecognised converters
    kRukFiberModuleType,  kPavFiberModuleType, kZuntModuleType,      kZuntFullModuleType,
    kPelkModuleType,
};

int BuildRank(const ModelPanelRow& row)
{
    const int id = row.ids.empty() ? -1 : row.ids.front();
    const auto* end = std::end(kPanelBuildOrder);
    const auto* it = std::find(std::begin(kPanelBuildOrder), end, id);
    return it == end ? int(std::size(kPanelBuildOrder)) : int(it - std::begin(kPanelBuildOrder));
}
} // namespace

void MainWindow::InitUi()
{
    auto* central = new QWidget(this);
    setCentralWidget(central);
    mUi->setupUi(central);
    setWindowTitle(central->windowTitle());
    setWindowIcon(ProgramIcon());
    mGlobalStatusLabel = mUi->mGlobalStatusLabel;
    mGlobalOfflineStatusLabel = mUi->mGlobalOfflineStatusLabel;
    mGlobalDeviceComboBox = mUi->mGlobalDeviceComboBox;
    mAutoUpdateCheckBox = mUi->mAutoUpdateCheckBox;

    connect(mGlobalDeviceComboBox, QOverload<int>::of(&QComboBox::activated), this,
            &MainWindow::MainWindowDeviceSelect);

    qRegisterMetaType<QString>("QString");
    qRegisterMetaType<QIntList>("QIntList");
    connect(mDiscoverThread, &DiscoverThread::PostAppStatusMessage, this,
            &MainWindow::PostAppStatusMessage);
    connect(mDiscoverThread, &DiscoverThread::PostDeviceAddedList, this,
            &MainWindow::PostDeviceAddedList);
    connect(mDiscoverThread, &QThread::finished, this, &MainWindow::DiscoverModuleComplete);

    // Every container of the form; exactly one is shown at a time.
    for (QWidget* child : central->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
        if (child->objectName().endsWith(QLatin1String("Widget")) &&
            child->metaObject() == &QWidget::staticMetaObject)
            mContainers.push_back(child);

    // The rows in build order, the unrecognised-converter panel among them.
    std::vector<const ModelPanelRow*> rows;
    for (const ModelPanelRow& row : mPanelTable)
        if (!row.ids.empty() && row.makePanel)
            rows.push_back(&row);
    ModelPanelRow unknownRow;
    unknownRow.ids = {kUnknownModuleType};
    rows.push_back(&unknownRow);
    std::stable_sort(rows.begin(), rows.end(), [](const ModelPanelRow* a, const ModelPanelRow* b) {
        return BuildRank(*a) < BuildRank(*b);
    });

    for (const ModelPanelRow* row : rows)
    {
        if (row == &unknownRow)
        {
            auto panel = std::make_unique<UnknownPanel>(*this, mUi->mUnknownWidget);
            panel->InitUi();
            mUnknownPanel = panel.get();
            mPanels.push_back(std::move(panel));
            continue;
        }
        QWidget* container = central->findChild<QWidget*>(QLatin1String(row->container));
        if (!container)
        {
            qCWarning(lcWindow) << "InitUi: no container" << row->container << "for module type"
                                << row->ids.front();
            continue;
        }
        std::unique_ptr<ModelPanel> panel = row->makePanel(*this, container);
        if (!panel)
            continue;
        panel->InitUi();
        for (ModuleTypeID id : row->ids)
        {
            mPanelById[id] = panel.get();
            mContainerById[id] = container;
        }
        mPanels.push_back(std::move(panel));
    }

    mGlobalOfflineStatusLabel->setStyleSheet(QStringLiteral("color: rgb(153,0,0)"));
    mGlobalOfflineStatusLabel->hide();

    // The register panel opens with the registers last used.
    if (sUserRunMode >= kDeveloperMode)
        InitPokeUi();
    ChainTabOrder(mGlobalDeviceComboBox, central);
    UseLayoutPixels(central);
    mExtendedDebugMode = false;
    UpdateUserRunModeUi(0);
}

ModelPanel* MainWindow::PanelFor(int id) const
{
    const auto it = mPanelById.find(id);
    return it != mPanelById.end() ? it->second : mUnknownPanel;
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
    const auto it = mContainerById.find(id);
    QWidget* shown = it != mContainerById.end() ? it->second : mUi->mUnknownWidget;
    for (QWidget* container : mContainers)
        container->setVisible(container == shown);
    const ModelPanel* panel = PanelFor(id);
    const bool lut = panel && panel->HasLutMenus();
    if (mLut1DMenu)
        mLut1DMenu->menuAction()->setVisible(lut);
    if (mLut3DMenu)
        mLut3DMenu->menuAction()->setVisible(lut);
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
    // The link is free only when no discovery and no job works on it.
    if (mCmdEngine && mCmdEngine->isConnected() && !IsDiscovering() && !IsJobRunning())
    {
        mConfigEnabled = mCmdEngine->GetConfigData() == 0;
        mCmdEngine->UpdateModuleName();
    }
    else if (!mCmdEngine || !mCmdEngine->isConnected() || mUpdateInProgress)
    {
        // During a firmware update the controls stay off, also once the
        // converter is back after its reset: a control's write would cut
        // into the image transfers that follow.
        mConfigEnabled = false;
    }
    const QString now = QDateTime::currentDateTime().toString(Qt::ISODate);
    qCDebug(lcWindow) << "!@!@! mUpdateUi::mConfigEnabled:" << now
                      << (mConfigEnabled ? "true" : "false");
    qCDebug(lcWindow) << "!@!@! mUpdateUi::mCurrentDeviceUi:" << now << mCurrentDeviceUi;
    if (ModelPanel* panel = CurrentPanel())
        panel->UpdateUi();
    UpdateStatusUi();
}

void MainWindow::UpdateUserRunModeUi(int extraHeight)
{
    const bool developer = mUserRunModeUi == kDeveloperMode;
    for (QWidget* widget : {static_cast<QWidget*>(mUi->mRegisterGroupBox),
                            static_cast<QWidget*>(mUi->mRegisterGroupBox_Enhanced),
                            static_cast<QWidget*>(mUi->mUpdateAllButton),
                            static_cast<QWidget*>(mAutoUpdateCheckBox)})
        widget->setVisible(developer);
    const int width = developer && mExtendedDebugMode ? 1170 : 709;
    const int height = (developer ? 667 : 537) + extraHeight;
    // The menu bar sits inside the window here, above the form.
    const int menuHeight = menuBar()->isNativeMenuBar() ? 0 : menuBar()->sizeHint().height();
    if (QWidget* central = centralWidget())
    {
        central->setMaximumSize(width, height);
        central->setFixedSize(width, height);
    }
    setFixedSize(width, height + menuHeight);
    adjustSize();
    if (mUserModeAction)
        mUserModeAction->setChecked(mUserRunModeUi < kManufacturingMode);
    if (mManufacturingModeAction)
        mManufacturingModeAction->setChecked(mUserRunModeUi == kManufacturingMode);
    if (mDeveloperModeAction)
        mDeveloperModeAction->setChecked(mUserRunModeUi == kDeveloperMode);
}

void MainWindow::SetExtendedDebugMode()
{
    mExtendedDebugMode = !mExtendedDebugMode;
    mUi->mSetExtendedDebugModeButton->setText(mExtendedDebugMode
                                                  ? QStringLiteral("S\nH\nR\nI\nN\nK")
                                                  : QStringLiteral("E\nX\nT\nE\nN\nD"));
    UpdateUserRunModeUi(0);
}
