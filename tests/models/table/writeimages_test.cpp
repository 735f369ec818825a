// Every simulated model, one control for each shape of change its panel
// sends (the settings commands and their targets, before and after the
// pause), and each fault (refused, busy for ever, garbled, silent) at each
// exchange of that change alone: once the pause has passed and the
// converter answers again, what the converter runs, what it keeps and what
// the window shows agree, or the status line said the change was not
// taken. The same for a silence first met by a status read, a store whose
// last answer was lost, and a converter let go (a Refresh, a switch) or
// another answering in its place while a write is owed to it. The
// converter's side comes from the simulator (SimRunningImage, SimKeptImage),
// never from the panel.
#include "panelrig.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "controlmoves.h"
#include "models/modelpanels.h"
#include "simimages.h"
#include "simupdate.h"
#include "twoports.h"
#include "writefaults.h"
#include "doorprobe.h"

namespace
{
// What the status line says of a change that did not go through: the
// converter refused a step of it, or left one unanswered.
const QString kNotTaken = QStringLiteral("The converter did not take the change");
const QString kNotWritten = QStringLiteral("The change was not written");

std::string Hex(uint32 value)
{
    char text[12];
    std::snprintf(text, sizeof text, "%02X", value);
    return text;
}

// One exchange of a change that carries settings, and how to hit it alone.
struct CExchange
{
    uint8 code = 0;
    int skip = 0; // frames with the code before it, whatever they carried
    std::string what;
    bool withMove = false; // sent by the move itself, before the pause
};

// The control bus's registers 0 to 255 of device 0, as a change found them.
using RegisterSpace = std::vector<uint8>;

// A register write's target, "9D@address+count", starred when it changes
// a register the change found otherwise: which of a model's register
// writes carries a change tells its shapes apart.
std::string RegisterWriteOf(const Bytes& frame, const RegisterSpace& before)
{
    const uint32 address =
        uint32(frame[5]) << 24 | uint32(frame[6]) << 16 | uint32(frame[7]) << 8 | frame[8];
    const uint32 count = frame[9];
    bool changes = false;
    if (frame[3] == kSPIControl && frame[4] == 0 && frame.size() >= 10 + count)
        for (uint32 i = 0; i < count && address + i < before.size(); ++i)
            changes = changes || frame[10 + i] != before[address + i];
    return Hex(frame[0]) + "@" + std::to_string(address) + "+" + std::to_string(count) +
           (changes ? "*" : "");
}

// The settings exchanges among frames, in order; movedUntil frames came
// with the move, the rest after the pause. A transfer's packets and its
// close carry settings when the transfer writes a block.
std::vector<CExchange> ExchangesOf(const std::vector<Bytes>& frames, size_t movedUntil,
                                   const RegisterSpace& before)
{
    std::vector<CExchange> exchanges;
    std::map<uint8, int> seen;
    bool writing = false;
    for (size_t i = 0; i < frames.size(); ++i)
    {
        const Bytes& frame = frames[i];
        const uint8 code = frame[0];
        if (code == SimCode::kWriteConfigData || code == SimCode::kWriteDeviceData)
            writing = true;
        else if (code == SimCode::kReadConfigData || code == SimCode::kReadDeviceData)
            writing = false;
        const bool carries =
            code == SimCode::kWriteConfigData || code == SimCode::kWriteDeviceData ||
            code == SimCode::kWriteConfigParameter || code == SimCode::kWriteDeviceDataImmediate ||
            (writing && (code == SimCode::kSendData || code == SimCode::kTransferComplete));
        if (carries)
        {
            const bool registers = code == SimCode::kWriteDeviceDataImmediate && frame.size() >= 10;
            exchanges.push_back(CExchange{code, seen[code],
                                          registers ? RegisterWriteOf(frame, before) : Hex(code),
                                          i < movedUntil});
        }
        if (code == SimCode::kTransferComplete)
            writing = false;
        ++seen[code];
    }
    return exchanges;
}

// What a change sends, as one line: the exchanges of the move, then those
// after the pause.
std::string ShapeOf(const std::vector<CExchange>& exchanges)
{
    std::string shape;
    bool paused = false;
    for (const CExchange& e : exchanges)
    {
        if (!e.withMove && !paused)
        {
            shape += shape.empty() ? "| " : " | ";
            paused = true;
        }
        else if (!shape.empty())
            shape += " ";
        shape += e.what;
    }
    return shape;
}

// The bytes in which two images differ.
std::string Diff(const char* first, const Bytes& a, const char* second, const Bytes& b)
{
    if (a.size() != b.size())
        return std::to_string(a.size()) + " bytes " + first + ", " + std::to_string(b.size()) +
               " " + second;
    std::string diff;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i])
            diff += (diff.empty() ? "" : ", ") + std::string("byte ") + std::to_string(i) + " " +
                    first + " " + Hex(a[i]) + " " + second + " " + Hex(b[i]);
    return diff;
}

// Whether two images hold the same bytes at the places given.
bool SameAt(const Bytes& a, const Bytes& b, const std::vector<size_t>& at)
{
    return a.size() == b.size() &&
           std::all_of(at.begin(), at.end(), [&](size_t i) { return a[i] == b[i]; });
}

bool Says(const QStringList& said, const QString& text)
{
    return std::any_of(said.begin(), said.end(),
                       [&text](const QString& line) { return line.startsWith(text); });
}

// A change that runs while its store was not taken, said as such: refused
// (or never sent), "Mute Delay 2 runs but is not kept"; left unanswered,
// "... runs but may not be kept". Each case names the one it must give.
const QString kRunsNotKept = QStringLiteral(" runs but is not kept");
const QString kRunsMayNotBeKept = QStringLiteral(" runs but may not be kept");

// What a change came to: the converter's two images, what the control
// shows, and the status line after the move, after the pause and at the
// end.
struct COutcome
{
    Bytes kept;
    Bytes running;
    QString shown;
    QStringList said;
};

// A control's change on a converter that answers everything: the
// settings it starts from (where a first change of the control left the
// converter, so that what the panel adds of its own to any change is there
// already), what it sends and where it ends.
struct CCleanChange
{
    CControlMove control;
    Bytes base;
    Bytes baseRunning;
    QString before; // what the control shows on the base
    std::vector<CExchange> exchanges;
    std::string shape;
    COutcome outcome;
    std::vector<size_t> bytes; // the block bytes the change is
};

class WriteImagesTest : public ModelWriteRig
{
protected:
    ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }
    Bytes Kept() const { return SimKeptImage(mConverter); }
    Bytes Running() const { return SimRunningImage(mConverter, GetParam()); }
    std::string Model() const { return ModelTestName(GetParam()); }

    // The window open on its converter, its own writes of the connection
    // made.
    void OpenSettled()
    {
        Open();
        mWindow->FlushPendingWrites();
        Poll();
        mOpened = Kept();
        ASSERT_FALSE(mOpened.empty()) << "no settings block";
    }

    // The converter started again on the settings, answering all, the
    // window's reading of it whole, and nothing on the status line.
    void StartFrom(const Bytes& settings)
    {
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.DiscardOutput();
        ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, settings));
        AttachSimModel(mConverter, GetParam());
        SimRestart(mConverter, GetParam());
        mWindow->UpdateUi();
        mWindow->FlushPendingWrites();
        Poll();
        mWindow->PostAppStatusMessage(QString());
        mConverter.ClearFrames();
    }

    // The user's change of the control, its pause passed; then the
    // converter answers again, is read whole by the poll's tick after the
    // next, and is written what is owed to it.
    COutcome Change(const CControlMove& control)
    {
        COutcome outcome;
        for (uint32 address = 0; address < mRegistersBefore.size(); ++address)
            mRegistersBefore[address] = mConverter.Register(kSPIControl, 0, address);
        control.Move(Panel().Common().mGroupBox);
        outcome.said << mWindow->StatusText();
        mMovedUntil = mConverter.FrameCount();
        mWindow->FlushPendingWrites();
        outcome.said << mWindow->StatusText();
        mFrames = mConverter.Frames();
        mConverter.ClearFaults();
        mConverter.DiscardOutput();
        Poll();
        Poll();
        mWindow->FlushPendingWrites();
        Poll();
        outcome.said << mWindow->StatusText();
        outcome.kept = Kept();
        outcome.running = Running();
        outcome.shown = control.Shown();
        return outcome;
    }

    // A clean change that does not end with the converter running and
    // keeping it, or that is said not taken.
    static std::string CleanFailure(const COutcome& o)
    {
        if (o.running != o.kept)
            return "the converter runs what it does not keep: " +
                   Diff("runs", o.running, "keeps", o.kept);
        if (Says(o.said, kNotTaken) || Says(o.said, kNotWritten))
            return "said not taken: " + o.said.join(" / ").toStdString();
        return std::string();
    }

    // One control per shape of change, each changed twice on a converter
    // that answers everything: the first settles the panel's own part, the
    // second is the change the faults are tried on. Up to most of them.
    std::vector<CCleanChange> CleanChanges(size_t most = SIZE_MAX)
    {
        std::vector<CCleanChange> changes;
        std::set<std::string> shapes;
        for (const CControlMove& control : MovableControls(Panel()))
        {
            if (changes.size() >= most)
                break;
            StartFrom(mOpened);
            const COutcome first = Change(control);
            if (ExchangesOf(mFrames, mMovedUntil, mRegistersBefore).empty())
                continue;
            if (const std::string failure = CleanFailure(first); !failure.empty())
            {
                Fail(Model() + " " + control.name + ", no fault: " + failure);
                continue;
            }
            StartFrom(first.kept);
            CCleanChange change;
            change.control = control;
            change.base = Kept();
            change.baseRunning = Running();
            change.before = control.Shown();
            change.outcome = Change(control);
            change.exchanges = ExchangesOf(mFrames, mMovedUntil, mRegistersBefore);
            const COutcome& o = change.outcome;
            for (size_t i = 0; i < change.base.size() && i < o.kept.size() && i < o.running.size();
                 ++i)
                if (o.kept[i] != change.base[i] || o.running[i] != change.baseRunning[i])
                    change.bytes.push_back(i);
            if (change.exchanges.empty() || change.bytes.empty())
                continue;
            change.shape = ShapeOf(change.exchanges);
            if (!shapes.insert(change.shape).second)
                continue;
            if (change.base != change.baseRunning)
                Fail(Model() + " " + control.name + ": started again, the converter runs " +
                     Diff("runs", change.baseRunning, "keeps", change.base));
            else if (const std::string failure = CleanFailure(o); !failure.empty())
                Fail(Model() + " " + control.name + " [" + change.shape +
                     "], no fault: " + failure);
            else
                changes.push_back(change);
        }
        return changes;
    }

    // The outcome of the change with a fault against the clean one's: what
    // is wrong with it, each finding once, or nothing.
    // runs: what is said of a change that runs while its store failed, in
    // this case (kRunsNotKept or kRunsMayNotBeKept).
    std::vector<std::string> Findings(const CCleanChange& change, const COutcome& o,
                                      const QString& runs) const
    {
        std::vector<std::string> findings;
        const bool refusedSaid = Says(o.said, kNotTaken);
        const bool notTakenSaid =
            refusedSaid || Says(o.said, kNotWritten) ||
            std::any_of(o.said.begin(), o.said.end(),
                        [&runs](const QString& line) { return line.contains(runs); });
        const QString end = o.said.back();
        const bool endSaysNotTaken =
            end.startsWith(kNotTaken) || end.startsWith(kNotWritten) || end.contains(runs);
        const bool keepsOld = SameAt(o.kept, change.base, change.bytes);
        const bool keepsNew = SameAt(o.kept, change.outcome.kept, change.bytes);
        const bool runsOld = SameAt(o.running, change.baseRunning, change.bytes);

        if (o.running != o.kept)
            findings.push_back("the converter runs what it does not keep: " +
                               Diff("runs", o.running, "keeps", o.kept));
        else if (refusedSaid && !keepsOld)
            findings.push_back("said the converter did not take the change, yet it runs and "
                               "keeps it: " +
                               Diff("keeps", o.kept, "before", change.base));
        if (!keepsOld && !keepsNew)
            findings.push_back("the converter keeps neither its settings before nor the change: " +
                               Diff("keeps", o.kept, "change", change.outcome.kept));
        else if (const QString expected = keepsNew ? change.outcome.shown : change.before;
                 o.shown != expected && !(endSaysNotTaken && keepsOld))
            findings.push_back("the window shows \"" + o.shown.toStdString() +
                               "\" where the converter keeps " +
                               (keepsNew ? "the change" : "its settings before") + " (\"" +
                               expected.toStdString() + "\")");
        if (keepsOld && runsOld && !notTakenSaid)
            findings.push_back("the change was not made and nothing said so");
        return findings;
    }

    void Judge(const CCleanChange& change, const COutcome& o, const std::string& where,
               const QString& runs = kRunsMayNotBeKept)
    {
        const std::vector<std::string> findings = Findings(change, o, runs);
        if (findings.empty())
            return;
        std::string failure = where + ":";
        for (const std::string& finding : findings)
            failure += " " + finding + ";";
        Fail(failure + " said \"" + o.said.join("\" / \"").toStdString() + "\"");
    }

    void Fail(const std::string& failure) { mFailures.push_back(failure); }

    // --- a converter let go, or another in its place, while a write is owed ---

    // The window over two converters of the model, the first (port 0, serial
    // SN000042) connected and settled, a second (port 1, SN000043) to switch
    // to; port 0 takes another converter in the first's place.
    void OpenOnTwoPorts()
    {
        mWindow = ::OpenOnTwoPorts(mConverter, mSecond, GetParam(), mResources, mPorts);
        ASSERT_TRUE(mWindow);
        ASSERT_TRUE(SpinUntil([&] { return ConnectedTo("SN000042"); }));
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += kStepMs; });
        Poll();
        mWindow->FlushPendingWrites();
        Poll();
        mOpened = Kept();
        ASSERT_FALSE(mOpened.empty()) << "no settings block";
    }
    // A model other than the one under test, for a converter put in its place.
    ModuleTypeID OtherModel() const
    {
        return GetParam() == kPav3GModuleType ? kKivModuleType : kPav3GModuleType;
    }
    bool ConnectedTo(const char* serial) const
    {
        return Connected() && Probe().CmdEngine()->mModuleType.mSerialID == QLatin1String(serial) &&
               Probe().CurrentDeviceUi() == Probe().CmdEngine()->mModuleType.mModuleTypeID;
    }
    // The connected converter answers again (or one is picked) and is read
    // whole, and what the window queued after that has run.
    void Settle()
    {
        Poll();
        Poll();
        QCoreApplication::processEvents();
        mWindow->FlushPendingWrites();
        Poll();
        QCoreApplication::processEvents();
    }
    // The user picks the device list's entry for port.
    void Pick(int port)
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "MainWindowDeviceSelect",
                                              Qt::DirectConnection, Q_ARG(int, port)));
    }
    // Settings that reached a converter: its block stored, or a register
    // write into its block's image.
    static size_t SettingsWrites(const CSimConverter& sim)
    {
        return sim.FramesWithCode(SimCode::kWriteConfigData).size() +
               sim.FramesWithCode(SimCode::kWriteConfigParameter).size();
    }
    // Whether another converter put in the first's place was written
    // anything before it was connected as a new converter, or settings
    // since, or keeps other settings than it came with.
    static bool WrittenWhatTheFirstWasOwed(const CSimConverter& other, const Bytes& otherKept)
    {
        const std::vector<Bytes> frames = other.Frames();
        const auto connection =
            std::find_if(frames.begin(), frames.end(),
                         [](const Bytes& f) { return f[0] == SimCode::kReadProtocolVersion; });
        const bool writtenBefore = std::any_of(
            frames.begin(), connection,
            [](const Bytes& f)
            {
                return f[0] == SimCode::kWriteConfigData || f[0] == SimCode::kSendData ||
                       f[0] == SimCode::kWriteConfigParameter ||
                       f[0] == SimCode::kWriteDeviceData ||
                       f[0] == SimCode::kWriteDeviceDataImmediate;
            });
        return writtenBefore || SettingsWrites(other) != 0 || SimKeptImage(other) != otherKept;
    }
    // Another converter (type, serial), put on port 0, is connected as new.
    void ConnectedInTheFirstsPlace(ModuleTypeID type, const char* serial, const std::string& where)
    {
        EXPECT_TRUE(SpinUntil(
            [&]
            {
                Poll();
                return Connected() && Probe().CurrentDeviceUi() == type &&
                       Probe().CmdEngine()->mModuleType.mSerialID == QLatin1String(serial);
            }))
            << where;
        Settle();
    }
    // The other falls silent and the first takes port 0 again; then the
    // window connects the first.
    void TheFirstBackInItsPlace(CSimConverter& other)
    {
        other.StopAnswering();
        mWindow->ReloadDevice();
        mPorts->ReplaceConverter(0, &mConverter);
    }
    void TheFirstConnectedAgain(const std::string& where)
    {
        EXPECT_TRUE(SpinUntil(
            [&]
            {
                Poll();
                return ConnectedTo("SN000042");
            }))
            << where;
    }

    // The user's change of the control with what the converter and the
    // window do about it: afterMove right after the move (before the
    // pause), letGo once the pause has passed (the flush), back to have the
    // first converter answer again, connected, read whole and written its
    // due. What came of it on that converter and in the window.
    COutcome ChangeThrough(const CControlMove& control, const std::function<void()>& afterMove,
                           const std::function<void()>& letGo, const std::function<void()>& back)
    {
        COutcome outcome;
        control.Move(Panel().Common().mGroupBox);
        outcome.said << mWindow->StatusText();
        if (afterMove)
            afterMove();
        mWindow->FlushPendingWrites();
        outcome.said << mWindow->StatusText();
        if (letGo)
            letGo();
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
        mConverter.DiscardOutput();
        if (back)
            back();
        Settle();
        outcome.said << mWindow->StatusText();
        outcome.kept = Kept();
        outcome.running = Running();
        outcome.shown = control.Shown();
        return outcome;
    }

    // The first change of the model's that carries settings.
    bool FirstChange(CCleanChange& found)
    {
        const std::vector<CCleanChange> changes = CleanChanges(1);
        if (changes.empty())
            return false;
        found = changes.front();
        return true;
    }
    static bool StoresAfterThePause(const CCleanChange& change)
    {
        return std::any_of(change.exchanges.begin(), change.exchanges.end(),
                           [](const CExchange& e) { return !e.withMove; });
    }
    // The converter stops answering at the change's store: the first
    // exchange after the pause, or the change's first where it has none.
    void SilentAtTheStore(const CCleanChange& change)
    {
        const auto after = std::find_if(change.exchanges.begin(), change.exchanges.end(),
                                        [](const CExchange& e) { return !e.withMove; });
        const CExchange& store =
            after != change.exchanges.end() ? *after : change.exchanges.front();
        mConverter.AddFault(CSimFault::On(store.code, CSimFault::kStopAnswering, 0, store.skip, 1));
    }
    // The converter swallows the change's store (no answer, not carried
    // out) and answers again after it: its registers run what it does not
    // keep, a put-back owed to it.
    void SwallowsTheStore(const CCleanChange& change)
    {
        const auto after = std::find_if(change.exchanges.begin(), change.exchanges.end(),
                                        [](const CExchange& e) { return !e.withMove; });
        const CExchange& store =
            after != change.exchanges.end() ? *after : change.exchanges.front();
        mConverter.AddFault(CSimFault::On(store.code, CSimFault::kNoAnswer, 0, store.skip, 1));
    }

    CSimConverter mSecond;
    CSimPortsLink* mPorts = nullptr; // the engine's

    CModalBoxCloser mBoxes;
    Bytes mOpened;              // what the converter keeps once the window opened on it
    std::vector<Bytes> mFrames; // of the last change, up to its pause's end
    size_t mMovedUntil = 0;
    RegisterSpace mRegistersBefore = RegisterSpace(256);
    std::vector<std::string> mFailures;
};
} // namespace

TEST_P(WriteImagesTest, AFaultAtAnyExchangeOfAChangeEndsWithTheConverterAndTheWindowAgreeing)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettled());
    const std::vector<CCleanChange> changes = CleanChanges();
    for (const CCleanChange& change : changes)
        for (size_t i = 0; i < change.exchanges.size(); ++i)
        {
            const CExchange& e = change.exchanges[i];
            for (const CWriteFault& fault : kWriteFaults)
            {
                StartFrom(change.base);
                mConverter.AddFault(fault.Once(e.code, e.skip));
                const COutcome outcome = Change(change.control);
                Judge(change, outcome,
                      Model() + " " + change.control.name + ", exchange " + std::to_string(i + 1) +
                          " of " + std::to_string(change.exchanges.size()) + " (" + e.what +
                          (e.withMove ? ", with the move" : ", after the pause") + ") " +
                          fault.what,
                      fault.refused ? kRunsNotKept : kRunsMayNotBeKept);
            }
        }

    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// The converter falls silent right after the change's move: a status read,
// not the store, is the first exchange left unanswered. Once it answers,
// what it runs, what it keeps and what the window shows agree.
TEST_P(WriteImagesTest, ASilenceFirstMetByAStatusReadEndsWithTheConverterAndTheWindowAgreeing)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettled());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    if (!StoresAfterThePause(change))
        GTEST_SKIP() << Model() << ": the change goes whole with the move";
    StartFrom(change.base);
    const COutcome o = ChangeThrough(
        change.control,
        [this]
        {
            mConverter.StopAnswering();
            Poll();
        },
        nullptr, nullptr);
    Judge(change, o, Model() + " " + change.control.name + ", silent from the status read on");
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// A store the converter took, whose last answer was lost or garbled on the
// way: once it answers again, the read-back settles it, and the line says
// the change was written, not that it was not.
TEST_P(WriteImagesTest, AStoreTakenWhoseLastAnswerIsLostIsSaidWritten)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettled());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    const CExchange& last = change.exchanges.back();
    for (const auto& [how, kind] :
         {std::pair<const char*, CSimFault::Kind>{"lost", CSimFault::kAnswerLost},
          {"garbled", CSimFault::kGarble}})
    {
        StartFrom(change.base);
        mConverter.AddFault(CSimFault::On(last.code, kind, 0, last.skip, 1));
        const COutcome o = ChangeThrough(change.control, nullptr, nullptr, nullptr);
        const std::string where =
            Model() + " " + change.control.name + ", the answer to " + last.what + " " + how;
        Judge(change, o, where);
        const QString end = o.said.back();
        if (SameAt(o.kept, change.outcome.kept, change.bytes) &&
            (end.startsWith(kNotTaken) || end.startsWith(kNotWritten)))
            Fail(where + ": the converter keeps the change, yet the line says \"" +
                 end.toStdString() + "\"");
    }
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// A change whose store the converter leaves unanswered runs, and may or may
// not be kept: said so, and still so after a Refresh while the converter is
// silent (nothing was learned of it), on the line and in what is owed.
TEST_P(WriteImagesTest, AStoreLeftUnansweredIsSaidMayNotBeKeptUntilTheConverterIsRead)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettled());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    if (!StoresAfterThePause(change))
        GTEST_SKIP() << Model() << ": the change goes whole with the move";
    StartFrom(change.base);
    SilentAtTheStore(change);
    change.control.Move(Panel().Common().mGroupBox);
    mWindow->FlushPendingWrites();
    const QString said = mWindow->StatusText();
    mWindow->Refresh();
    WaitForDiscovery(*mWindow);
    const std::string where = Model() + " " + change.control.name;
    for (const QString& line : {said, mWindow->StatusText()})
        EXPECT_FALSE(line.contains(kRunsNotKept)) << where << ": " << line.toStdString();
    for (const auto& to : DoorOf(Panel()).EveryOwedWrite())
        for (const QString& owed : to.writes)
            EXPECT_FALSE(owed.contains(kRunsNotKept)) << where << ": " << owed.toStdString();
}

// The store left unanswered, then the converter let go while it is silent,
// by a Refresh or a switch to another converter and back: what it is owed
// is written once it is connected again, and the other gets none of it.
TEST_P(WriteImagesTest, AWriteOwedAcrossARefreshOrASwitchIsWrittenOnceTheConverterIsBack)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnTwoPorts());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";

    StartFrom(change.base);
    SilentAtTheStore(change);
    COutcome o = ChangeThrough(
        change.control, nullptr,
        [this]
        {
            mWindow->Refresh();
            WaitForDiscovery(*mWindow);
        },
        [this]
        {
            // The other converter answers on its port all along: the
            // Refresh in the silence connected it, and this one does again.
            mWindow->Refresh();
            WaitForDiscovery(*mWindow);
            Pick(0);
            EXPECT_TRUE(SpinUntil([&] { return ConnectedTo("SN000042"); }));
        });
    Judge(change, o, Model() + " " + change.control.name + ", a Refresh while owed");

    StartFrom(change.base);
    const Bytes secondKept = SimKeptImage(mSecond);
    const size_t secondWrites = SettingsWrites(mSecond);
    SilentAtTheStore(change);
    o = ChangeThrough(
        change.control, nullptr,
        [this]
        {
            Pick(1);
            EXPECT_TRUE(SpinUntil([&] { return ConnectedTo("SN000043"); }));
            Settle();
        },
        [this]
        {
            Pick(0);
            EXPECT_TRUE(SpinUntil([&] { return ConnectedTo("SN000042"); }));
        });
    Judge(change, o, Model() + " " + change.control.name + ", a switch and back while owed");
    if (SimKeptImage(mSecond) != secondKept || SettingsWrites(mSecond) != secondWrites)
    {
        std::string codes;
        for (const Bytes& f : mSecond.Frames())
            codes += Hex(f[0]) + " ";
        Fail(Model() + ": the other converter was written what the first was owed: " + codes);
    }
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// The store left unanswered, and another converter (another serial
// number, or another model) answers on the port in the first's place: it
// is connected as a new converter and written nothing owed to the first,
// which is written its due once it is back on the port.
TEST_P(WriteImagesTest, AnotherConverterAnsweringOnThePortIsWrittenNothingOwedToTheFirst)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnTwoPorts());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    const ModuleTypeID otherModel =
        GetParam() == kPav3GModuleType ? kKivModuleType : kPav3GModuleType;
    // The other's first answer to who it is may not be whole: a read of its
    // identity refused or garbled is no identity, and nothing owed goes.
    const auto once = [](uint8 code, CSimFault::Kind kind)
    {
        return [code, kind](CSimConverter& sim)
        { sim.AddFault(CSimFault::On(code, kind, kind == CSimFault::kErrorStatus ? 0xFB : 0, 0, 1)); };
    };
    const std::function<void(CSimConverter&)> whole;
    for (const auto& [what, otherType, otherSerial, fault] :
         {std::tuple<const char*, ModuleTypeID, const char*, std::function<void(CSimConverter&)>>{
              "another serial", GetParam(), "SN000077", whole},
          {"another model", otherModel, "SN000042", whole},
          {"another serial, its type read refused once", GetParam(), "SN000077",
           once(SimCode::kReadModuleTypeID, CSimFault::kErrorStatus)},
          {"another serial, its serial read garbled once", otherModel, "SN000077",
           once(SimCode::kReadSerialID, CSimFault::kGarble)}})
    {
        // Named apart: a lambda may not capture a structured binding in C++17.
        const ModuleTypeID type = otherType;
        const char* const serial = otherSerial;
        CSimConverter other;
        ASSERT_TRUE(SetUpModelConverter(other, type));
        AttachSimModel(other, type);
        other.SetSerialID(serial);
        if (fault)
            fault(other);
        const Bytes otherKept = SimKeptImage(other);
        StartFrom(change.base);
        SilentAtTheStore(change);
        const std::string where = Model() + " " + change.control.name + ", " + what;
        const COutcome o = ChangeThrough(
            change.control, nullptr,
            [&]
            {
                mPorts->ReplaceConverter(0, &other);
                ConnectedInTheFirstsPlace(type, serial, where);
                if (WrittenWhatTheFirstWasOwed(other, otherKept))
                    Fail(where + ": written what the first converter was owed");
                TheFirstBackInItsPlace(other);
            },
            [&] { TheFirstConnectedAgain(where); });
        Judge(change, o, where + ", then the first back");
    }
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// The store left unanswered; the converter answers again and is read whole,
// and before what it is owed goes, another converter takes the port's place
// with no answer lost (a box swapped behind its adapter), another serial
// number of the model or another model with the same serial number: asked
// its serial number and type in the act that would write, it is connected
// as a new converter and written nothing owed to the first, which is
// written its due once it is back.
TEST_P(WriteImagesTest, AConverterSwappedInBeforeAnOwedWriteGoesIsWrittenNothingOwed)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnTwoPorts());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    bool owedWhenBack = false;
    for (const auto& [what, otherType, otherSerial] :
         {std::tuple<const char*, ModuleTypeID, const char*>{"another serial", GetParam(),
                                                             "SN000077"},
          {"another model, the same serial", OtherModel(), "SN000042"}})
    {
        const ModuleTypeID type = otherType;
        const char* const serial = otherSerial;
        CSimConverter other;
        ASSERT_TRUE(SetUpModelConverter(other, type));
        AttachSimModel(other, type);
        other.SetSerialID(serial);
        const Bytes otherKept = SimKeptImage(other);
        StartFrom(change.base);
        SwallowsTheStore(change);
        const std::string where = Model() + " " + change.control.name + ", " + what;
        const COutcome o = ChangeThrough(
            change.control, nullptr,
            [&]
            {
                mConverter.ClearFaults();
                mConverter.ResumeAnswering();
                mConverter.DiscardOutput();
                // Read whole by a try: what it is owed waits for the event loop.
                for (int tick = 0; tick < 5 && Probe().ConverterNotAnswering(); ++tick)
                    Poll();
                ASSERT_FALSE(Probe().ConverterNotAnswering()) << where;
                // A change whose store alone failed leaves nothing owed: then
                // nothing asks who answers.
                owedWhenBack = !DoorOf(Panel()).OwedWrites().isEmpty();
                if (!owedWhenBack)
                    return;
                // The owed write, queued, goes now: to whoever answers.
                mPorts->ReplaceConverter(0, &other);
                QCoreApplication::processEvents();
                ConnectedInTheFirstsPlace(type, serial, where);
                // What the first is still owed stays said, the first named,
                // beside the other's connection.
                const QString line = mWindow->StatusText();
                if (!line.startsWith(QStringLiteral("Port:0 (")) ||
                    !line.contains(QStringLiteral(", SN000042): ")))
                    Fail(where +
                         ": the line no longer says what the first is owed: " + line.toStdString());
                if (WrittenWhatTheFirstWasOwed(other, otherKept))
                    Fail(where + ": written what the first converter was owed");
                TheFirstBackInItsPlace(other);
            },
            [&] { TheFirstConnectedAgain(where); });
        Judge(change, o, where + ", then the first back");
    }
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
    if (!owedWhenBack)
        GTEST_SKIP() << Model() << ": a store not taken leaves nothing owed";
}

// A change waits for its pause; before the pause ends another converter
// takes the port's place with no answer lost, another serial number of the
// model or another model with the same serial number: when the pause ends
// it is asked who it is, connected as a new converter and written nothing
// of the first's change, which the first is owed (its registers run it)
// and written once it is back.
TEST_P(WriteImagesTest, AConverterSwappedInDuringAChangesPauseIsWrittenNothingOfIt)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnTwoPorts());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    if (!StoresAfterThePause(change))
        GTEST_SKIP() << Model() << ": the change goes whole with the move";
    for (const auto& [what, otherType, otherSerial] :
         {std::tuple<const char*, ModuleTypeID, const char*>{"another serial", GetParam(),
                                                             "SN000077"},
          {"another model, the same serial", OtherModel(), "SN000042"}})
    {
        const ModuleTypeID type = otherType;
        const char* const serial = otherSerial;
        CSimConverter other;
        ASSERT_TRUE(SetUpModelConverter(other, type));
        AttachSimModel(other, type);
        other.SetSerialID(serial);
        const Bytes otherKept = SimKeptImage(other);
        StartFrom(change.base);
        const std::string where = Model() + " " + change.control.name + ", " + what;
        const COutcome o = ChangeThrough(
            change.control, [&] { mPorts->ReplaceConverter(0, &other); },
            [&]
            {
                ConnectedInTheFirstsPlace(type, serial, where);
                if (WrittenWhatTheFirstWasOwed(other, otherKept))
                    Fail(where + ": written the first converter's change");
                TheFirstBackInItsPlace(other);
            },
            [&] { TheFirstConnectedAgain(where); });
        Judge(change, o, where + ", then the first back", kRunsNotKept);
    }
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// Two converters of the model whose serial numbers are unset (the bench,
// before Info > Set Serial ID) cannot be told apart: what the first is
// owed is said, and never written into the second that answers in its
// place.
TEST_P(WriteImagesTest, NothingOwedGoesToAConverterThatCannotBeToldFromAnother)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnTwoPorts());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    const std::string unset(8, '\xFF');
    mConverter.SetSerialIDField(unset);
    Pick(1);
    ASSERT_TRUE(SpinUntil([&] { return ConnectedTo("SN000043"); }));
    Pick(0);
    ASSERT_TRUE(SpinUntil(
        [&]
        {
            return Connected() && CCmdEngine::IsUnset(Probe().CmdEngine()->mModuleType.mSerialID);
        }));
    Settle();
    CSimConverter other;
    ASSERT_TRUE(SetUpModelConverter(other, GetParam()));
    AttachSimModel(other, GetParam());
    other.SetSerialIDField(unset);
    const Bytes otherKept = SimKeptImage(other);
    StartFrom(change.base);
    SilentAtTheStore(change);
    change.control.Move(Panel().Common().mGroupBox);
    mWindow->FlushPendingWrites();
    const bool owed = !DoorOf(Panel()).EveryOwedWrite().empty();
    mPorts->ReplaceConverter(0, &other);
    for (int tick = 0; tick < 5 && Probe().ConverterNotAnswering(); ++tick)
        Poll();
    Settle();
    EXPECT_EQ(SettingsWrites(other), 0u) << Model();
    EXPECT_EQ(SimKeptImage(other), otherKept) << Model();
    // What was owed is owed still, to be said.
    EXPECT_EQ(!DoorOf(Panel()).EveryOwedWrite().empty(), owed) << Model();
}

// A converter whose serial number is unset (the bench) refuses a change's
// store once, answering all along: what its registers run of the change
// goes back in the act that owed it, as on any converter (nothing came
// between that could have put another in its place), and the converter,
// the window and the line agree.
TEST_P(WriteImagesTest, AConverterWithoutASerialIsPutBackAfterAStoreItRefused)
{
    ASSERT_NO_FATAL_FAILURE(OpenOnTwoPorts());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    if (!StoresAfterThePause(change))
        GTEST_SKIP() << Model() << ": the change goes whole with the move";
    mConverter.SetSerialIDField(std::string(8, '\xFF'));
    Pick(1);
    ASSERT_TRUE(SpinUntil([&] { return ConnectedTo("SN000043"); }));
    Pick(0);
    ASSERT_TRUE(SpinUntil(
        [&] {
            return Connected() && CCmdEngine::IsUnset(Probe().CmdEngine()->mModuleType.mSerialID);
        }));
    Settle();
    StartFrom(change.base);
    const auto store = std::find_if(change.exchanges.begin(), change.exchanges.end(),
                                    [](const CExchange& e) { return !e.withMove; });
    mConverter.AddFault(CSimFault::On(store->code, CSimFault::kErrorStatus, 0xFB, store->skip, 1));
    const COutcome o = ChangeThrough(change.control, nullptr, nullptr, nullptr);
    Judge(change, o, Model() + " " + change.control.name + ", its store refused once",
          kRunsNotKept);
    for (const std::string& failure : mFailures)
        ADD_FAILURE() << failure;
}

// A read of the settings after a change, refused by a converter that gave
// them before: said as a converter not answering, tried again, and once it
// answers the controls are on again.
TEST_P(WriteImagesTest, ARefusedReadBackIsTriedAgainUntilTheControlsCanShowWhatItKeeps)
{
    ASSERT_NO_FATAL_FAILURE(OpenSettled());
    CCleanChange change;
    ASSERT_TRUE(FirstChange(change)) << "no change carries settings";
    StartFrom(change.base);
    const size_t readsBefore = mConverter.FramesWithCode(SimCode::kReadConfigData).size();
    mConverter.AddFault(
        CSimFault::On(SimCode::kReadConfigData, CSimFault::kErrorStatus, 0xFB, 0, 1));
    change.control.Move(Panel().Common().mGroupBox);
    mWindow->FlushPendingWrites();
    if (mConverter.FramesWithCode(SimCode::kReadConfigData).size() == readsBefore)
        GTEST_SKIP() << Model() << " reads its settings back otherwise";
    EXPECT_TRUE(Probe().ConverterNotAnswering()) << Model();
    EXPECT_TRUE(mWindow->StatusText().contains(QStringLiteral("not answering")))
        << mWindow->StatusText().toStdString();
    ASSERT_TRUE(SpinUntil(
        [&]
        {
            Poll();
            return !Probe().ConverterNotAnswering();
        }))
        << Model();
    QCoreApplication::processEvents();
    EXPECT_TRUE(Probe().ConfigEnabled()) << Model();
    EXPECT_TRUE(change.control.control->isEnabled()) << Model() << " " << change.control.name;
    EXPECT_EQ(Kept(), Running()) << Model();
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, WriteImagesTest, ::testing::ValuesIn(SimulatedModels()),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });
