#pragma once

// The real MainWindow, offscreen, with model panels in its table, connected
// over the in-process link to a simulated converter made from the program's
// own resource files: the panel as the program shows it, driven by a test.
// PanelRig takes the table and the model to connect; ModelPanelRig is one
// model's row with the panel's widgets found by name. Both run the tables a
// model's tests keep: ExpectEachControlWrites (every control writes these
// bytes), ExpectStatusRows (these registers show these texts and colours) and
// ExpectPresetValuesLoadAsSaved (preset values the panel does not offer).

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLoggingCategory>
#include <QPixmap>
#include <QSettings>
#include <QStringList>
#include <QTemporaryDir>

#include <cctype>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "app/mainwindow.h"
#include "app/modelpanel.h"
#include "app/modelpaneltable.h"
#include "apphelpers.h"
#include "blockrig.h"
#include "catalogue/moduletype.h"
#include "models/common/modelimages.h"
#include "platform/runmode.h"
#include "simmodels.h"
#include "simwindow.h"
#include "testhost.h"

// Debug lines written while a test runs. Worker threads (discovery) write
// debug lines too, so the list is locked.
class CDebugCapture
{
public:
    static CDebugCapture& Instance()
    {
        static CDebugCapture capture;
        return capture;
    }
    void Add(const QString& line)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.push_back(line);
    }
    void Clear()
    {
        std::lock_guard<std::mutex> lock(mMutex);
        mLines.clear();
    }
    int CountStartingWith(const QString& prefix)
    {
        std::lock_guard<std::mutex> lock(mMutex);
        int count = 0;
        for (const QString& line : mLines)
            count += line.startsWith(prefix) ? 1 : 0;
        return count;
    }

private:
    std::mutex mMutex;
    std::vector<QString> mLines;
};

// The application object, with the debug lines going to the capture.
inline void EnsurePanelApp()
{
    EnsureApp();
    static std::once_flag capturing;
    std::call_once(capturing,
                   []
                   {
                       // The panels trace in their category, quiet by default.
                       QLoggingCategory::setFilterRules(QStringLiteral("vyr.panel.debug=true"));
                       qInstallMessageHandler(
                           [](QtMsgType type, const QMessageLogContext&, const QString& text)
                           {
                               if (type == QtDebugMsg)
                                   CDebugCapture::Instance().Add(text);
                           });
                   });
}

// Same picture as the resource image of that name (":/media/images/<name>.png").
inline bool ShowsImage(const QLabel* label, const char* name)
{
    const QPixmap expected = ModelImage(QLatin1String(name));
    const QPixmap shown = label->pixmap(Qt::ReturnByValue);
    return !expected.isNull() && !shown.isNull() && shown.toImage() == expected.toImage();
}

// The style rules SetStatusColor paints.
inline QString Blue()
{
    return QStringLiteral("color: rgb(0,0,220)");
}
inline QString DarkRed()
{
    return QStringLiteral("color: rgb(153,0,0)");
}
inline QString Black()
{
    return QStringLiteral("color: black");
}

// A model's name as a test's name takes it: its letters and digits.
inline std::string ModelTestName(ModuleTypeID type)
{
    std::string name;
    for (const char c : std::string(CModuleType::ModuleTypeRowOf(type).mModuleName))
        if (std::isalnum(static_cast<unsigned char>(c)))
            name += c;
    return name;
}

// Every model the simulator gives a behaviour of its own.
inline std::vector<ModuleTypeID> SimulatedModels()
{
    return {
#define SIM_MODEL(type, follow) type,
#include "simmodellist.h"
#undef SIM_MODEL
    };
}

class PanelRig : public ::testing::Test
{
protected:
    PanelRig() { EnsurePanelApp(); }

    ~PanelRig() override
    {
        mWindow.reset();
        sUserRunMode = mSavedRunMode;
    }

    // The window with the table, connected to a converter of the type as the
    // resource files describe it.
    void Start(ModelPanelTable table, ModuleTypeID id, UserRunMode mode = kEndUserMode)
    {
        ASSERT_TRUE(SetUpModelConverter(mConverter, id));
        OpenWindow(std::move(table), mode);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == id; }));
        QCoreApplication::processEvents();
        mConverter.ClearFrames();
        CDebugCapture::Instance().Clear();
    }

    // The same over a converter that behaves as the model's simulator does
    // (tests/sim/models/): status that answers the settings, switch 1 as
    // given; then one status poll.
    void StartSimulated(ModelPanelTable table, ModuleTypeID id,
                        const CSimSwitches& switches = CSimSwitches())
    {
        ASSERT_TRUE(SetUpModelConverter(mConverter, id));
        ASSERT_TRUE(AttachSimModel(mConverter, id, switches)) << "the model has no simulator";
        OpenWindow(std::move(table), kEndUserMode);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == id; }));
        Poll();
    }

    // The window with the table over the converter as it stands, once its
    // discovery has ended.
    void OpenWindow(ModelPanelTable table, UserRunMode mode)
    {
        sUserRunMode = mode;
        ClearPreferences();
        CSimWindowSetup setup;
        setup.resources = mResources;
        setup.makeLink = [this] { return mLink = new CSimSerialLink(mConverter); };
        mWindow = OpenSimWindow(std::move(table), setup);
        WaitForDiscovery(*mWindow);
    }

    // The window's private state, by name.
    CWindowProbe Probe() const { return CWindowProbe(*mWindow); }
    bool Connected() const { return Probe().CmdEngine() && Probe().CmdEngine()->isConnected(); }
    Bytes Stored() const { return mConverter.ConfigBlock(0, 0); }
    size_t BlockWrites() const
    {
        return mConverter.FramesWithCode(SimCode::kWriteConfigData).size();
    }
    void SetRegister(uint32 address, uint8 value)
    {
        mConverter.SetRegister(kSPIControl, 0, address, value);
    }
    // One status poll, as the timer runs it.
    void Poll() { mWindow->UpdateStatusUi(); }
    // The status image of the panel shown, as its loader left it.
    CStatusImage& ShownImage() const { return mWindow->CurrentPanel()->StatusImage(); }
    // Status registers first to end - 1 as the poll finds them (the rest of
    // them 0), then one poll.
    void PollRegisterImage(uint32 first, uint32 end,
                           const std::vector<std::pair<uint32, uint8>>& registers)
    {
        for (uint32 address = first; address < end; ++address)
            SetRegister(address, 0);
        for (const auto& [address, value] : registers)
            SetRegister(address, value);
        Poll();
    }
    // The same for status registers 0 to 15.
    void Poll(const std::vector<std::pair<uint32, uint8>>& registers)
    {
        PollRegisterImage(0, 16, registers);
    }
    // The user picks item index of the combo box.
    static void Choose(QComboBox* combo, int index)
    {
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    }
    // Debug lines that start with the prefix.
    static int DebugLines(const QString& prefix)
    {
        return CDebugCapture::Instance().CountStartingWith(prefix);
    }

    // One row of "every control writes these bytes": a user's pick of a
    // control of the panel shown, and the whole block it writes.
    struct ControlWrite
    {
        // The control by its object name; the trace names it and the index.
        ControlWrite(const char* name, int index, Bytes wire, size_t writes = 1)
            : name(name), index(index), wire(std::move(wire)), writes(writes),
              what(std::string(name) + " " + std::to_string(index))
        {
        }
        ControlWrite(std::string what, QWidget* control, int index, Bytes wire)
            : control(control), index(index), wire(std::move(wire)), what(std::move(what))
        {
        }

        const char* name = nullptr;
        QWidget* control = nullptr;
        int index = 0; // the item picked in a combo box; -1 clicks a check box
        Bytes wire;
        size_t writes = 1; // whole-block writes the pick makes
        std::string what;
    };

    // Each row from the blank block, read back into the panel: the pick
    // writes the whole block as often as the row says (once, unless it says
    // more), ending with exactly the row's bytes, and the control shows the
    // pick; then after checks whatever else the row does.
    void ExpectEachControlWrites(const std::vector<ControlWrite>& rows, const Bytes& blank,
                                 const std::function<void(const ControlWrite&)>& after = {})
    {
        for (const ControlWrite& row : rows)
        {
            SCOPED_TRACE(row.what);
            ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, blank));
            mWindow->UpdateUi();
            QWidget* control = row.control != nullptr ? row.control : PanelWidget(row.name);
            ASSERT_NE(control, nullptr);
            const size_t writes = BlockWrites();
            if (auto* combo = qobject_cast<QComboBox*>(control))
            {
                Choose(combo, row.index);
                EXPECT_EQ(combo->currentIndex(), row.index);
            }
            else if (auto* box = qobject_cast<QCheckBox*>(control))
            {
                const bool before = box->isChecked();
                box->click();
                EXPECT_NE(box->isChecked(), before);
            }
            else
                FAIL() << "neither a combo box nor a check box";
            EXPECT_EQ(BlockWrites(), writes + row.writes);
            EXPECT_EQ(Stored(), row.wire);
            if (after)
                after(row);
        }
    }

    // The same for the rows a family shares, then the model's own.
    void ExpectEachControlWrites(std::vector<ControlWrite> shared,
                                 const std::vector<ControlWrite>& own, const Bytes& blank)
    {
        shared.insert(shared.end(), own.begin(), own.end());
        ExpectEachControlWrites(shared, blank);
    }

    // File > Save and File > Open take path; each question before a load is
    // kept in mPresetQuestions and answered Apply.
    void AnswerPresetDialogs(const QString& path)
    {
        Probe().Desktop().getSaveFileName = [path](QWidget*, const QString&, const QString&)
        { return path; };
        Probe().Desktop().getOpenFileName = [path](QWidget*, const QString&, const QString&)
        { return path; };
        Probe().Desktop().applyOrCancel = [this](QWidget*, const QString&, const QString& text)
        {
            mPresetQuestions << text;
            return true;
        };
    }

    // File > Revert to Factory Settings, its question answered Apply.
    bool RevertToFactorySettings()
    {
        auto& ask = Probe().Desktop().applyOrCancel;
        const auto kept = ask;
        ask = [](QWidget*, const QString&, const QString&) { return true; };
        const bool reverted = mWindow->Revert();
        ask = kept;
        return reverted;
    }

    // File > Open of the preset the dialogs answer; the blocks the converter
    // received.
    std::vector<Bytes> OpenPreset()
    {
        mPresetQuestions.clear();
        std::vector<Bytes> written;
        mConverter.SetBlockWriteHook([&written](CSimConverter& sim, uint8 fpga, uint8 block)
                                     { written.push_back(sim.ConfigBlock(fpga, block)); });
        mWindow->Open();
        mConverter.SetBlockWriteHook({});
        return written;
    }

    // The converter's settings saved as a preset, then each row's value (one
    // the panel does not offer) in place of its key's alone: Open counts it
    // in its question, Apply writes the saved settings into a converter that
    // held other, the converter receives no other, and no combo box of the
    // panel is left blank.
    void ExpectPresetValuesLoadAsSaved(const std::vector<std::pair<const char*, int>>& rows,
                                       const Bytes& other)
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("preset.ini"));
        AnswerPresetDialogs(path);
        const Bytes saved = Stored();
        ASSERT_TRUE(mWindow->Save());
        const QStringList groups = QSettings(path, QSettings::IniFormat).childGroups();
        ASSERT_EQ(groups.size(), 1);
        for (const auto& [key, value] : rows)
        {
            SCOPED_TRACE(std::string(key) + "=" + std::to_string(value));
            const QString name = groups[0] + '/' + QLatin1String(key);
            const QVariant kept = QSettings(path, QSettings::IniFormat).value(name);
            ASSERT_TRUE(kept.isValid());
            QSettings(path, QSettings::IniFormat).setValue(name, value);
            ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, other));
            const std::vector<Bytes> written = OpenPreset();
            EXPECT_EQ(mPresetQuestions.size(), 1);
            if (!mPresetQuestions.isEmpty())
            {
                EXPECT_TRUE(mPresetQuestions[0].startsWith(QStringLiteral("1 of ")))
                    << mPresetQuestions[0].toStdString();
            }
            // What the refresh after the load writes back too.
            EXPECT_FALSE(written.empty());
            for (const Bytes& block : written)
                EXPECT_EQ(block, saved);
            for (const QComboBox* combo :
                 mWindow->CurrentPanel()->Container()->findChildren<QComboBox*>())
                EXPECT_NE(combo->currentIndex(), -1) << combo->objectName().toStdString();
            QSettings(path, QSettings::IniFormat).setValue(name, kept);
        }
    }

    // A widget of the panel shown, by object name (twin panels share names).
    QWidget* PanelWidget(const char* name) const
    {
        ModelPanel* panel = mWindow->CurrentPanel();
        return panel == nullptr ? nullptr
                                : panel->Container()->findChild<QWidget*>(QLatin1String(name));
    }

    // The resource folder the window's host names: the program's own unless
    // a test sets another before the window opens.
    QString mResources = ProgramResources();
    CSimConverter mConverter;
    CSimSerialLink* mLink = nullptr; // the engine's
    std::unique_ptr<MainWindow> mWindow;
    UserRunMode mSavedRunMode = sUserRunMode;
    QStringList mPresetQuestions; // asked before loads, see AnswerPresetDialogs
};

// Panel and Block make the model's row. The converter is made at once, so
// that a test can change it before Start().
template <class Panel, class Block> class ModelPanelRig : public PanelRig
{
protected:
    ModelPanelRig(ModuleTypeID type, const char* container) : mType(type), mContainerName(container)
    {
        EXPECT_TRUE(SetUpModelConverter(mConverter, type));
    }

    // Builds the window with the model's row, in run mode runMode; whether it
    // connected is for Ready() to say.
    template <class RowBlock = Block> void Start(UserRunMode runMode = kEndUserMode)
    {
        ModelPanelTable table;
        table.push_back(MakeModelPanelRow<Panel, RowBlock>({mType}, mContainerName));
        OpenWindow(std::move(table), runMode);
        mPanel = dynamic_cast<Panel*>(mWindow->PanelFor(mType));
        ASSERT_NE(mPanel, nullptr);
    }

    // Start, and the window connected with the block read.
    void StartReady(UserRunMode runMode = kEndUserMode)
    {
        Start(runMode);
        ASSERT_TRUE(Ready());
    }

    // Builds the window over a converter that holds block, connected and
    // with no frames yet.
    void StartOn(const Bytes& block, UserRunMode runMode = kEndUserMode)
    {
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, block));
        Start(runMode);
        ASSERT_TRUE(Ready());
        mConverter.ClearFrames();
    }

    ::testing::AssertionResult Ready() const
    {
        if (!Probe().CmdEngine()->isConnected())
            return ::testing::AssertionFailure()
                   << "not connected: " << Probe().LastErrorMessage().toStdString();
        if (!Probe().ConfigEnabled())
            return ::testing::AssertionFailure() << "the block did not read back";
        if (Probe().CurrentDeviceUi() != mType)
            return ::testing::AssertionFailure()
                   << "panel " << Probe().CurrentDeviceUi() << " shown";
        return ::testing::AssertionSuccess();
    }

    template <class T = QWidget> T* Find(const char* name) const
    {
        T* widget = mPanel->Container()->template findChild<T*>(QLatin1String(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }

    QLabel* Label(const char* name) const { return Find<QLabel>(name); }
    int Index(const char* combo) const { return Find<QComboBox>(combo)->currentIndex(); }
    // Each named combo box shows its item.
    void ExpectComboIndices(const std::vector<std::pair<const char*, int>>& expected) const
    {
        for (const auto& [combo, index] : expected)
            EXPECT_EQ(Index(combo), index) << combo;
    }

    using PanelRig::Choose;
    // What a user's pick of item index in the named combo box does.
    void Choose(const char* combo, int index) { Choose(Find<QComboBox>(combo), index); }

    Block* ConnectedBlock() const { return dynamic_cast<Block*>(Probe().ConfigBlock()); }

    // The converter refuses every block read from now on; the refresh that
    // follows finds no block and turns the settings off.
    void RefreshWithTheBlockReadRefused()
    {
        mConverter.FailWithStatus(SimCode::kReadConfigData, SimCode::kStatusInvalidConfigData,
                                  kSimForever);
        mWindow->UpdateUi();
        EXPECT_FALSE(Probe().ConfigEnabled());
    }

    // A label's text and, unless style is empty, its colour.
    struct LabelExpect
    {
        const char* label;
        const char* text;
        QString style;
    };
    void ExpectLabels(const std::vector<LabelExpect>& expect) const
    {
        for (const LabelExpect& e : expect)
        {
            EXPECT_EQ(Label(e.label)->text(), QLatin1String(e.text)) << e.label;
            if (!e.style.isEmpty())
            {
                EXPECT_EQ(Label(e.label)->styleSheet(), e.style) << e.label;
            }
        }
    }

    using Registers = std::vector<std::pair<uint32, uint8>>;

    // "These registers show these texts and colours": each row (with a
    // name, registers, settings that change the block and the labels it
    // expects) starts from the factory settings changed by its settings,
    // then one poll over its registers (passed through adjust, when given)
    // and its labels; more checks whatever else the row says.
    template <class Row, size_t N>
    void ExpectStatusRows(const Row (&rows)[N], const std::function<void(const Row&)>& more = {},
                          const std::function<Registers(const Registers&)>& adjust = {})
    {
        for (const Row& row : rows)
        {
            SCOPED_TRACE(row.name);
            Block* block = ConnectedBlock();
            ASSERT_NE(block, nullptr);
            block->ClearToFactoryDefaults();
            row.settings(*block);
            Poll(adjust ? adjust(row.registers) : row.registers);
            ExpectLabels(row.expect);
            if (more)
                more(row);
        }
    }

    ModuleTypeID mType;
    const char* mContainerName;
    Panel* mPanel = nullptr;
};
