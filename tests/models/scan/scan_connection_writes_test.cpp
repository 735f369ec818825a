// What the scan panels write at a connection, in the real window over two of
// each model's simulated converters: a converter whose settings are all away
// from the factory's (every control the panel writes moved once) and a blank
// one. Showing a converter's settings writes none of them back; what remains
// is the block stored once by the first refresh of a converter that keeps a
// region mode and a fit for its input, and the KIV-SDI's live write, once,
// which makes the timing it measures the timing it keeps.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QTimer>

#include "controlmoves.h"
#include "models/modelpanels.h"
#include "models/scan/scanshared.h"
#include "panelrig.h"
#include "simupdate.h"
#include "doorprobe.h"

namespace
{
struct ConnectedModel
{
    ModuleTypeID type;
    // The block written live at a connection to the blank converter, whose
    // kept timing is not the one it measures: once on the KIV-SDI, which
    // keeps the timing it measures (the refresh after the connection's finds
    // it written). The other converter keeps it already.
    size_t blankLive;
};

const ConnectedModel kConnectedModels[] = {
    {kKivModuleType, 0},     {kKivDpModuleType, 0},  {kKivDviModuleType, 0},
    {kKivHdmiModuleType, 0}, {kKivSdiModuleType, 1},
};

// The settings writes a converter received since its frames were cleared.
struct ConnectionWrites
{
    size_t stored = 0;  // the block into the stored settings
    size_t live = 0;    // the block into the FPGA's registers
    size_t commits = 0; // the commit byte that follows either
    size_t other = 0;   // any other register write

    static ConnectionWrites Of(const CSimConverter& sim)
    {
        ConnectionWrites w;
        for (const Bytes& f : sim.Frames())
        {
            if (f[0] == SimCode::kWriteConfigData)
                ++w.stored;
            else if (f[0] == SimCode::kWriteDeviceDataImmediate)
            {
                const uint8 address = f.size() > 8 ? f[8] : 0;
                (address == 3 ? w.live : address == 23 ? w.commits : w.other)++;
            }
        }
        return w;
    }
};

class ScanConnectionWritesTest : public PanelRig,
                                 public ::testing::WithParamInterface<ConnectedModel>
{
protected:
    // The window over both converters, connected to the first (port 0).
    void OpenWindow(ModuleTypeID type)
    {
        CSimWindowSetup setup;
        setup.resources = mResources;
        setup.makeLink = [this]
        {
            auto* link = new CSimPortsLink(2);
            link->Attach(0, &mConverter);
            link->Attach(1, &mBlank);
            return link;
        };
        mWindow = OpenSimWindow(ModelPanels(), setup);
        WaitForDiscovery(*mWindow);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == type; }));
        ASSERT_EQ(OpenPort(), 0);
    }
    // Two converters of the model as they leave the factory; the first with
    // every control moved, each check box and radio button clicked as well.
    void MoveAwayFromFactory(ModuleTypeID type)
    {
        for (CSimConverter* sim : {&mConverter, &mBlank})
        {
            ASSERT_TRUE(SetUpModelConverter(*sim, type));
            ASSERT_TRUE(AttachSimModel(*sim, type));
        }
        mBlank.SetSerialID("SN000043");
        sUserRunMode = kEndUserMode;
        ClearPreferences();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(type));
        Poll();
        for (const CControlMove& c : MovableControls(Panel()))
            c.Move(Panel().Common().mGroupBox);
        QTabWidget* tabs = Panel().Common().mGroupBox;
        for (int page = 0; page < tabs->count(); ++page)
            for (QAbstractButton* box : tabs->widget(page)->findChildren<QAbstractButton*>())
            {
                const bool choice = qobject_cast<QCheckBox*>(box) ||
                                    (qobject_cast<QRadioButton*>(box) && !box->isChecked());
                if (choice && box->isEnabled() && box->isVisibleTo(tabs->widget(page)))
                    box->click();
            }
        Settle();
    }
    int OpenPort() const { return Probe().CmdEngine()->SerialIF()->GetOpenPortIndex(); }
    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
    // A status tick, then whatever waits for its pause written now, twice.
    void Settle()
    {
        for (int i = 0; i < 2; ++i)
        {
            Poll();
            DoorOf(Panel()).FlushPendingWrites();
            QCoreApplication::processEvents();
        }
    }
    // Picks the converter on port, and what it received until it settled.
    ConnectionWrites Pick(CSimConverter& sim, int port)
    {
        sim.ClearFrames();
        mWindow->SelectDevice(port);
        EXPECT_TRUE(SpinUntil([&] { return Connected() && OpenPort() == port; }));
        Settle();
        return ConnectionWrites::Of(sim);
    }

    CSimConverter mBlank;
    CModalBoxCloser mBoxes;
};

// Each write, stored or live, is followed by the commit of its image.
void ExpectWrites(const ConnectionWrites& w, size_t stored, size_t live)
{
    EXPECT_EQ(w.stored, stored);
    EXPECT_EQ(w.live, live);
    EXPECT_EQ(w.commits, stored + live);
    EXPECT_EQ(w.other, 0u);
}
} // namespace

TEST_P(ScanConnectionWritesTest, AConnectionWritesNoneOfTheSettingsItShows)
{
    const ConnectedModel& model = GetParam();
    ASSERT_NO_FATAL_FAILURE(MoveAwayFromFactory(model.type));
    {
        SCOPED_TRACE("the blank converter picked");
        ExpectWrites(Pick(mBlank, 1), 0, model.blankLive);
    }
    {
        SCOPED_TRACE("the converter away from the factory picked again");
        ExpectWrites(Pick(mConverter, 0), 0, 0);
    }
    {
        // The first refresh of a converter that keeps a region mode and a
        // fit for its input stores the block once, with its commit, though
        // its FPGA runs that block already.
        SCOPED_TRACE("the converter away from the factory connected at start");
        mWindow.reset();
        mConverter.ClearFrames();
        ASSERT_NO_FATAL_FAILURE(OpenWindow(model.type));
        Settle();
        ExpectWrites(ConnectionWrites::Of(mConverter), 1, 0);
    }
}

// A fit chosen twice within the throttle's pause holds the second back: it
// goes to the converter it was chosen for when another is picked, however
// long the throttle stays closed, and the converter picked gets none of it.
TEST_P(ScanConnectionWritesTest, AChangeTheThrottleHoldsGoesToItsOwnConverter)
{
    ASSERT_NO_FATAL_FAILURE(MoveAwayFromFactory(GetParam().type));
    auto* fits = static_cast<QComboBox*>(PanelWidget("mOutFitComboBox"));
    QTimer* throttle = ScanShared::Instance().mAllowResize->findChild<QTimer*>();
    ASSERT_NE(fits, nullptr);
    ASSERT_NE(throttle, nullptr);
    const int first = fits->currentIndex() % 4 + 1;
    const int last = first % 4 + 1;
    Choose(fits, first);
    Choose(fits, last);
    // Closed for as long as the switches take.
    throttle->stop();
    ExpectWrites(Pick(mBlank, 1), 0, GetParam().blankLive);
    Pick(mConverter, 0);
    EXPECT_EQ(fits->currentIndex(), last) << "the fit chosen last never went";
    throttle->start();
}

INSTANTIATE_TEST_SUITE_P(ScanModels, ScanConnectionWritesTest,
                         ::testing::ValuesIn(kConnectedModels),
                         [](const ::testing::TestParamInfo<ConnectedModel>& info)
                         { return ModelTestName(info.param.type); });
