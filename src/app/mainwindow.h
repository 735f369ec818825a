#pragma once

#include <QList>
#include <QMainWindow>
#include <QMutex>
#include <QSettings>
#include <QString>
#include <QStringList>
#include <QThread>

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "app/converteracts.h"
#include "app/converterid.h"
#include "app/modelpaneltable.h"
#include "app/statuspassgate.h"
#include "app/writeoutcome.h"
#include "base/vyrtypes.h"
#include "engine/cmdengine.h"
#include "protocol/errorreportif.h"
#include "protocol/exchangeoutcome.h"
#include "protocol/moduletypeid.h"
#include "widgets/statuslabel.h"

class CAppIF;
class CAssemblies;
class CAssembly;
class CConfigBlockIF;
struct CDiscoveryState;
class CLutIF;
class CLutJob;
class CPanelShelf;
struct CRegisterPanel;
class CSerialIF;
struct CStatusPoll;
struct CUpdateChain;
struct CWindowMenus;
class ModelPanel;
class QAction;
class QCheckBox;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QTimer;
class QUrl;
class SleepWatcher;
class Ui_MainWindowUi;
class VyrComboBox;

using QIntList = QList<int>;

// The id of no converter at all: the panel for unrecognised converters. It
// lies just past the type table, so a model added to the table never gets it.
constexpr int kNoDeviceUi = kModuleTypeCount;

// The program's one window and its controller: it owns the engine, the host
// adapter, the release catalogue of the connected converter, the timers and
// every model panel, and dispatches to the panel of the connected model.
//
// Split by concern over twelve files: mainwindow.cpp (life cycle, sleep and
// wake, closing and destruction), mainwindow_menus.cpp, mainwindow_prefs.cpp,
// mainwindow_connect.cpp (discovery and connection), mainwindow_answering.cpp
// (whether the converter answers: the acts and the answering state),
// mainwindow_status.cpp
// (status poll, register cache, messages and progress, the job queue),
// mainwindow_panels.cpp (panel assembly and dispatch), mainwindow_panes.cpp
// (Update and Info panes), mainwindow_update.cpp (the firmware update chain),
// mainwindow_presets.cpp (File menu presets), mainwindow_help.cpp (help, run
// mode and refresh), mainwindow_poke.cpp (the register panel).
//
// The state is private. What only one concern uses is that concern's own
// (CDiscoveryState, CStatusPoll, CUpdateChain, CWindowMenus, CRegisterPanel),
// each in a header of its own that only the concern's file includes, besides
// the life cycle, which makes and destroys it, and the tests' probe; the
// rest here is shared. Panels reach the state through ModelPanel (the door),
// tests and benchmarks through CWindowProbe (tests/common/simwindow.h).
class MainWindow : public QMainWindow, public CErrorReportIF
{
    Q_OBJECT

    // The door reaches the state the panels' services need.
    friend class ModelPanel;
    friend class CPanelDoor;
    // The gate before a write that goes after a wait asks who answers.
    friend class CConverterGate;
    // The tests' and benchmarks' reach into the state (tests/common/simwindow.h).
    friend class CWindowProbe;

public:
    // What tests and tools may put in place of the real host.
    struct Options
    {
        // The host adapter; a MacIF when empty. The window becomes its parent.
        std::function<CAppIF*(QObject* parent)> makeAppIF;
        // The engine's serial link (owned by the engine); the host adapter's when empty.
        std::function<CSerialIF*()> makeSerialIF;
        // Listen for sleep and wake on the system bus.
        bool watchSleep = true;
        // Start the first discovery from the constructor.
        bool discoverAtStart = true;
    };

    explicit MainWindow(ModelPanelTable panels, QWidget* parent = nullptr);
    MainWindow(ModelPanelTable panels, Options options, QWidget* parent = nullptr);
    ~MainWindow() override;

    // CErrorReportIF: the engine never calls it.
    void PostUserMessage(QString message) override;

    // --- panel assembly and dispatch ---
    void InitUi();
    void SelectDeviceUi(int id);
    void UpdateUi();
    void UpdateStatusUi();
    void LoadRegisters();
    void TerminateUi();
    // The panel that serves id: its model's, or the unrecognised-converter
    // panel. A panel is built (form, widgets, connections, set-up) the first
    // time it is asked for: when its model is first shown, or by a test.
    ModelPanel* PanelFor(int id);
    // The panel shown; built by SelectDeviceUi.
    ModelPanel* CurrentPanel() const;
    void UpdateUserRunModeUi(int extraHeight);

    // --- discovery and connection ---
    void Disconnect();
    // What is still owed to the converter being let go is said on the status
    // line, after notWritten when given (a change of the user's let go with
    // it); it stays owed to that converter, and is written once it is
    // connected again, never to another one.
    void LetGoOwedWrites(const QString& notWritten = QString());
    // The converter connected now, as it said at its connection (none while
    // another converter answers on its port); and its name as the window
    // gives it, its port's entry in the device list with its serial number.
    CConverterId ConnectedConverter() const;
    QString ConnectedConverterName() const;
    // Writes the shown panel's pending writes now (ModelPanel::PendingWrite);
    // false when one was not taken.
    bool FlushPendingWrites();
    void SelectDevice(int index);
    // Whether the device combo's item at index is the converter connected.
    bool IsConnectedToDeviceAt(int index) const;
    // How a connection ended for the window: done (whatever the engine's
    // result), the converter did not answer it, or it has gone.
    enum class ConnectOutcome
    {
        kDone,
        kNotAnswering,
        kGone,
    };
    ConnectOutcome Connect(int portIndex);
    void ChangeReleaseAssembly();
    void ReloadDevice();
    bool IsDiscovering() const;
    // Whether the caller runs on the window's (the GUI) thread.
    bool IsOnGuiThread() const { return QThread::currentThread() == thread(); }
    // Blocks until a running discovery thread has ended; what it posted is
    // then queued for the event loop.
    void WaitForDiscoveryThread();
    // True while a queued job owns the serial link.
    bool IsJobRunning() const { return !mThreadQueue.isEmpty(); }
    // Whether a close asked for while a job ran waits for the job's end, after which
    // the window closes.
    bool QuitWaitsForJob() const { return mQuitAfterJobs; }
    // Closes the window as a logout or a signal asks: nothing is asked of
    // the user (what is still owed to a converter is said on stderr). A quit
    // question already open is closed, and the window closes as its Quit
    // would close it.
    void CloseWithoutQuestions();

    // --- messages and progress ---
    void SetErrorMessage(const QString& message);
    // The status line's whole text, also when the line shows it shortened.
    QString StatusText() const;
    // "Could not write <path>: <reason>" on the status line and stderr.
    void ReportUnwrittenFile(const QString& path, const QString& reason);
    int GetProgressValue() const;
    int GetProgressMaxValue() const;
    void PostProgressValue(int value);
    // The firmware update of the shown panel; fpgaOption is the FPGA image
    // packet size, 0 for the converter's own.
    void UpdatePushButtonChanged(QLineEdit* installedEdit, QLineEdit* selectedEdit, int fpgaOption);
    // Runs jobs one after the other on the link (PostThreadDone starts the
    // next), the device selector disabled; false while a job or an update runs.
    // The only starter of a job (see CLutJob).
    bool StartJobs(const QList<CLutJob*>& jobs);

    // ---- firmware update chain (mainwindow_update.cpp) ----
    // The decision behind the Update button; packetSize 0: the converter's own.
    void StartFirmwareUpdate(QLineEdit* installedEdit, QLineEdit* selectedEdit, uint16 packetSize);
    int GetNumberOfCandidates(uint32* count);
    // Writes the command log to the update log file in the work folder.
    void DumpDebugTxt();
    // Minutes an update of that type may take, as the confirmation says.
    static int GetUpdateMinutes(int moduleTypeId);
    // Whether an update disables that type's panel at its start.
    static bool UpdateDisablesPanel(int moduleTypeId);
    // Whether that type has no controller application: the chain writes the
    // FPGA image first and reconnects after it.
    static bool UpdatesFpgaOnly(int moduleTypeId);

private:
    // The steps of StartFirmwareUpdate. Each that can refuse returns false
    // when the update does not start, having said why where it says anything.
    // A converter answering, a release chosen and its first image installed.
    bool CanUpdateConverter();
    // The user's OK, asked unless manufacturing mode asks nothing; no other
    // update or job started while the question was open.
    bool UpdateConfirmed(const QLineEdit* installedEdit, const QLineEdit* selectedEdit, int type);
    // Every image of the release counted for writing; false when it has none.
    bool MarkEveryImageForUpdate();
    // The converter's serial number, by which the returning converter is told.
    bool ReadSerialForUpdate(QString& serial);
    // The update owns the link from here: timers, selector, panel and command log.
    void TakeLinkForUpdate(int type, const QString& serial, int64 deadlineMs);
    // The chain of steps for that type of converter.
    void QueueUpdateSteps(int type, uint16 packetSize);
    void InitUpdateChain();
    // Ends a running chain before the engine goes; the window's destructor.
    void StopUpdateChain();
    void UpdateChainEnded();
    // The outcome on every made panel's Update page, its bar at rest.
    void ShowUpdateOutcomeOnEveryPanel();
    // What a manufacturing run asks of the operator next, on the Update
    // page, by where the run stands; needs a connected converter.
    void PostManufacturingPrompt();
    friend class MainWindowUpdateOwner;

public:
    // ---- end of firmware update chain ----

    // --- immediate register access and shared panel routines ---
    int ReadRegisterImmediate(unsigned int address, uint8& value);
    // Register writes in order, as one act that stops at the first that
    // fails (ModelPanel::WriteRegisters, the register poke panel): nothing
    // while no converter answers or a job or an update owns the link; what
    // was not taken is said (when said). The engine's result, 0 when all
    // were taken; *refused, when given, whether the converter refused one.
    int WriteRegisters(const CRegisterWrites& writes, bool said, bool thenRefresh,
                       const std::function<void(size_t)>& afterEach = {}, bool* refused = nullptr);
    // The painters live in widgets/statuslabel.h; these names forward to them.
    // Black when not active, else blue when ok and dark red when not.
    static void SetStatusColor(QWidget* widget, bool ok, bool active)
    {
        ::SetStatusColor(widget, active ? BlueOrDarkRed(ok) : kStatusBlack);
    }
    // The numbered colours: 0 dark red, 1 green, 2 blue, 3 black; the bold
    // form also knows 4, white. Any other number is dark red.
    static void SetStatusColorRGB(QWidget* widget, int colour)
    {
        ::SetStatusColor(widget, NumberedStatusColour(colour, false));
    }
    static void SetStatusColorRGB(QWidget* widget, int colour, bool bold)
    {
        ::SetStatusColorRGB(widget, NumberedStatusColour(colour, true), bold);
    }
    static constexpr StatusColour NumberedStatusColour(int colour, bool whiteKnown)
    {
        switch (colour)
        {
        case kStatusGreen:
        case kStatusBlue:
        case kStatusBlack:
            return StatusColour(colour);
        case kStatusWhite:
            return whiteKnown ? kStatusWhite : kStatusDarkRed;
        default:
            return kStatusDarkRed;
        }
    }
    static void SetEnableColor(QWidget* widget, bool enabled) { ::SetEnableColor(widget, enabled); }
    static void PositionToRightOfText(const QLabel* reference, QLabel* target, int gap)
    {
        ::PositionToRightOfText(reference, target, gap);
    }
    static void PositionToLeftOfText(const QLabel* reference, QLabel* target, int gap)
    {
        ::PositionToLeftOfText(reference, target, gap);
    }
    static double textToDouble(QLineEdit* edit) { return ::textToDouble(edit); }

    // --- Update and Info panes ---
    void UpdateUpdatePane(QLineEdit* installedEdit, QLineEdit* selectedEdit);
    void UpdateInfoPane(QLineEdit* typeEdit, QLineEdit* nameEdit, QLineEdit* assemblyEdit,
                        QLineEdit* serialEdit);
    void UpdateImageSummaryString(QLabel* label);
    bool GetConnectedModuleReleaseVersion(uint8& major, uint8& minor);
    // False when the converter did not take the name.
    bool SetInfoModuleName(QLineEdit* edit);
    void SetInfoModuleType(QLineEdit* edit);
    void SetInfoAssemblyId(QLineEdit* edit);
    void SetInfoSn(QLineEdit* edit);

    // --- preferences ---
    void ReadPreferences();
    void WritePreferences();
    // Moves a window the screens do not show whole onto one of them.
    void KeepOnScreen();
    // The program's preferences store (user scope, "Vyr", "Vyr Trimdeck").
    static QSettings PreferenceStore();
    // "<home>/Vyr Trimdeck": the update log, debug dumps and LUT work files.
    static QString WorkFolder();

    // ---- presets (mainwindow_presets.cpp), help, mode and refresh
    // (mainwindow_help.cpp), the register panel (mainwindow_poke.cpp) ----

    // The file dialogs, message boxes and the desktop's document opener the
    // actions use; tests put their own in place.
    struct Desktop
    {
        std::function<QString(QWidget* parent, const QString& caption, const QString& dir)>
            getOpenFileName;
        std::function<QString(QWidget* parent, const QString& caption, const QString& dir)>
            getSaveFileName;
        // Every box shows its text as typed, but About's.
        std::function<void(QWidget* parent, const QString& title, const QString& text)> warning;
        std::function<void(QWidget* parent, const QString& title, const QString& text)> information;
        // About: rich text on purpose (bold, paragraphs, links); its caller
        // escapes what it quotes.
        std::function<void(QWidget* parent, const QString& title, const QString& html)> about;
        std::function<bool(const QUrl& url)> openUrl;
        // A save dialog with file filters, one of them preselected (and the chosen one back).
        std::function<QString(QWidget* parent, const QString& caption, const QString& dir,
                              const QString& filter, QString* selectedFilter)>
            getSaveFileNameFiltered;
        std::function<void(QWidget* parent, const QString& title, const QString& text)> critical;
        // A question with the buttons Apply and Cancel: true for Apply.
        std::function<bool(QWidget* parent, const QString& title, const QString& text)>
            applyOrCancel;
        // The question before a quit that leaves writes owed, with the
        // buttons Quit and Cancel, Cancel the default: true for Quit.
        std::function<bool(QWidget* parent, const QString& title, const QString& text)>
            quitOrCancel;
    };
    static Desktop SystemDesktop();

    // The preset group of the connected model: its module name, empty past the table.
    QString PresetGroupName() const;
    // "<home>/<name> Setup", the name without path separators and control characters.
    static QString SuggestedPresetPath(const QString& moduleName);
    // The manual of a module type under the resource folder; empty for a type without one.
    QString ManualPath(int moduleTypeId) const;

    void InitPokeUi();
    void UpdateStatusPokeUi();
    void PeekRegisterValue(const QString& addressText, QLabel* label);
    void PokeRegisterValue(const QString& addressText, const QString& valueText);

public slots:
    void Open();
    bool Save();
    bool Revert();
    bool Refresh();
    bool ChangeMode();
    bool About();
    bool Manual();
    // What lets the program open a converter's port, whole.
    void ConverterAccess();

private slots:
    void PokeRegister();
    void PokeUpdateAll();
    void SetExPokeRegisterAddresses();
    void SetExtendedDebugMode();

private:
    // Discovery, a queued job or a firmware update works on the engine,
    // which has no lock: nothing else may reach the converter meanwhile.
    bool LinkBusy() const;
    // Whether a preset action may go on; posts the reason when not. To a
    // converter that does not answer, the report is notDone and why, held
    // with advice for when it answers again (ReportToUser).
    bool PresetTargetReady(const QString& notDone, const QString& advice = QString());

    // What whole new settings (a preset's, the factory settings: "Settings
    // of preset.ini") came to, as the panel's door wrote them, said once
    // (written: what the line says when they were taken; advice: what to do
    // once a converter that did not take them answers again). Taken or
    // held, they give up what would put settings back; left in doubt, the
    // converter's storage settles them later, and that is said.
    void SayWholeSettingsCame(ModelPanel& panel, const CWritesOutcome& came,
                              const QString& settings, const QString& written,
                              const QString& advice = QString());
    // The register panel's form on the central widget (developer runs).
    void BuildRegisterPanelForm(QWidget* central);
    // Shows or hides the register panel, the rows and the grid alike.
    void ShowRegisterPanel(bool shown);
    // Whether the grid is shown beside the rows: the window is wider.
    bool IsRegisterGridShown() const;
    // The register panel follows the status poll while Auto Update is on.
    void AutoUpdatePokeUi();
    // The register panel's controls that stand over the status line's right end.
    QList<const QWidget*> ControlsOverStatusLine() const;
    // The rows' addresses and values, kept with the preferences.
    void ReadRegisterPreferences(const QSettings& settings);
    void WriteRegisterPreferences(QSettings& settings) const;

public:
    // ---- end of presets, help, mode, refresh and register panel ----

signals:
    void CheckRemoteCtrlStatus(bool remoteStatus);

public slots:
    void DiscoverModules();
    void PostAppStatusMessage(const QString& message);
    void PostUpdateProgressMessage(const QString& message, int value);
    void ResetUpdateProgress(int progressMode);
    void StartStatusTimer();
    void StopUpdateTimer();
    void DeviceRemoved();

public:
    // The engine's link reports its device gone (no hot-plug event came):
    // taken as the converter's removal, once.
    void NoticeGoneDevice();

private slots:
    void NewConnection();
    void ChangeModuleType();
    void DeviceAdded();
    void DeviceAddedSettled();
    void MainWindowDeviceSelect(int index);
    void PostDeviceAddedList(const QStringList& deviceNameList, const QIntList& deviceIndexList,
                             const QStringList& serialIDList);
    void DiscoverModuleComplete();
    // What a discovery's end does once the window shows: the pending
    // choice, and a converter found not answering.
    void EndDiscoveryAfterShow();
    void RetryDiscovery();
    void StatusTimer();
    void UpdateTimer();
    void FixSlowBootDeviceVersion();
    void PostThreadDone();
    void RemoteCtrlStatus(bool remoteStatus);
    // Menus
    void EditCut();
    void EditCopy();
    void EditPaste();
    void LutAction();
    // Sleep and wake
    void PrepareForSleep(bool sleeping);

protected:
    void closeEvent(QCloseEvent* event) override;
    // Tab and Shift+Tab walk one ring: the port box, the shown panel, the
    // register panel.
    bool focusNextPrevChild(bool next) override;

private:
    void Construct();
    void CreateMenus();
    // The close that waited for the job queue's end, once the queue and any box the
    // last job opened are gone.
    void QuitAfterJobs();
    QLabel* ProgressMessageLabel() const;
    QProgressBar* ProgressBar() const;
    const ModelPanelRow* RowFor(int id) const;
    void DetachConfigBlock();
    // Disconnects, then connects port (or shows no device for -1) and refreshes.
    void SelectPort(int port);
    // The device list's entry for port names the converter connected there,
    // as the window does: another may answer where discovery found one.
    void NameInDeviceList(int port);
    // What a panel built after the window's own set-up gets: InitUi, layout
    // pixels, its place in the tab chain.
    void SetUpPanel(ModelPanel& panel);
    // The shown converter's own panel (not the unrecognised one), made; null
    // otherwise. The status tick asks twice.
    ModelPanel* ModelPanelShown() const;
    void NoteMissingResources();
    // The host's font on the whole window, menus included.
    void ApplyHostFont();

    // --- menus (mainwindow_menus.cpp) ---
    // The 1D-LUT and 3D-LUT menus show with a model that has LUT slots.
    void ShowLutMenus(bool shown);
    // The Mode menu's entries checked as the window's run mode is.
    void CheckModeActions();
    // The run mode a Mode menu entry stands for; -1 for anything else.
    int ModeOfAction(const QObject* action) const;
    // The eight entries of the 1D-LUT and 3D-LUT menus.
    void SetLutActionsEnabled(bool enabled);

    // --- discovery and connection (mainwindow_connect.cpp) ---
    // The discovery thread on the engine, and the timers that start it.
    void InitDiscovery();
    // Starts a discovery unless one runs; the tries so far go on.
    void StartDiscovery();
    // No discovery starts from a timer any more.
    void StopDiscoveryTimers();
    // Whether the window, shown, is not on the screen yet: a discovery's end
    // waits for it (EndDiscoveryAfterShow then).
    bool AwaitsFirstExpose();
    // A converter not answering is not looked for again until a discovery runs.
    void StopDiscoveryRetry();
    // Waits for a running discovery and lets its thread go; the destructor.
    void EndDiscovery();
    // What discovery found, when it listed no converter but one that does
    // not answer: it is named and tried again.
    void NoteUnansweringConverterFound();
    // text reported to the user (ReportToUser) once the discovery about to
    // start has ended: it stays after what the discovery said.
    void SayAfterNextDiscovery(const QString& text);

    // --- whether the converter answers (mainwindow_answering.cpp) ---
    using ActKind = CAnsweringState::ActKind;
    // One thing the window does with the converter, from its start to its
    // end, as CConverterActs judges it (a status tick, a refresh, a
    // connection, a change written and the refresh after it); what the
    // answering state makes of its start and end is shown. Inert while a job
    // or a discovery works on the link from another thread.
    class ConverterAct
    {
    public:
        ConverterAct(MainWindow& window, ActKind kind);
        ~ConverterAct();
        ConverterAct(const ConverterAct&) = delete;
        ConverterAct& operator=(const ConverterAct&) = delete;

        // This act began a try of a converter not answering.
        bool BeganTry() const { return mAct.BeganTry(); }
        // This act may send anything at all.
        bool MaySend() const { return mAct.MaySend(); }
        // What this act's exchanges came to so far.
        CExchangeRecord SoFar() const { return mAct.SoFar(); }
        // Whether this act is judged at its end (it is not nested in another).
        bool IsOutermost() const { return mAct.IsOutermost(); }

    private:
        MainWindow& mWindow;
        CConverterActs::Act mAct;
    };
    friend class ConverterAct;
    // The protocol an act holds, or null while another thread owns the link.
    CCommProtocol* ActProtocol() const;
    // Shows what an act's start or end changed: a converter not answering
    // named, a try under way, one back.
    void ShowAnsweringChange(CConverterActs::Change change);
    // Shows the answering state: a converter not answering is named on the
    // status line, nothing of it is shown as current, its controls are off,
    // and the next try is a whole interval away.
    void ShowNotAnswering();
    // Whether a converter is there that is not answering: the one connected
    // (while it is connected), or one on a port that did not answer its
    // connection or discovery's probe; also as soon as an exchange of the act
    // under way (or since the last one) went unanswered. Needs the engine for
    // the latter.
    bool ConverterNotAnswering() const;
    // What the link carried until now (an update's steps) is not the
    // converter's answer: the next act does not record it.
    void ForgetExchangesSoFar();
    // A try of a converter not answering (a refresh's, a status pass's)
    // first asks who answers, as a connection does: true when it is the one
    // connected; false when another converter answers on the port
    // (AnotherConverterAnswers), or when its answer was not whole (silent,
    // garbled or refused: the try failed, and the act says so).
    bool SameConverterAnswers();
    // Who answers on the port of the converter connected: its serial
    // number and module type, read once an act (the act's tries and the
    // gate before a write that went after a wait ask it alike); false when
    // the answer was not whole (silent, garbled or refused: the act says the
    // converter does not answer).
    bool AnsweringIdentity(CConverterId& who);
    // Another converter answers where the one connected was: the one that
    // left is let go at once (nothing more goes to the port for it, what
    // it is owed stays owed and is said), and the one that answers is
    // connected as a new converter once the act has ended.
    void AnotherConverterAnswers();
    // The converter connected now answers and was read whole: what is owed
    // to it is written once the act under way has ended, and what stays
    // owed is said (when sayOwed).
    void WriteOwedWritesSoon(bool sayOwed);

    // --- status poll (mainwindow_status.cpp) ---
    void InitStatusPoll();
    void StopStatusTimer();
    // A running poll's next tick is intervalMs from now.
    void RestartStatusTimer(int intervalMs);
    // Whether the panel's status is drawn: always (a refresh, a caller), or by
    // a tick only when something may have changed.
    enum class StatusDraw
    {
        kAlways,
        kWhenChanged,
    };
    void StatusPass(StatusDraw draw);
    // While a job or an update owns the link: a converter that keeps its
    // exchange waiting busy is named on the status line, with when the job
    // gives it up.
    void WatchJobWait();
    void StartJobWatch();
    void DrawPanelStatus(ModelPanel& panel, StatusDraw draw);
    // A panel's timer whose ticks only read into its status image: alone,
    // they leave the status as drawn.
    void LeaveStatusDrawnOn(const QObject* timer);
    // Something the shown panel's status pass draws from changed outside
    // its image: the next tick draws.
    void ForgetDrawnStatus();
    CStatusPassGate::Inputs StatusInputs(const ModelPanel& panel) const;

    // --- the status line (mainwindow_status.cpp) ---
    // A text about what the user asked for (a change not written, an update
    // not started): it stays on the line until something else is posted,
    // also while the converter stops answering and comes back, whose texts
    // follow it there; adviceOnceBack, if any, follows the text that says
    // it answers again (what to do now).
    void ReportToUser(const QString& report, const QString& adviceOnceBack = QString());
    // The user cancelled a dialog or a question opened while the line said
    // lineBefore: a Cancel is the user's next act, and the line no longer
    // speaks of the one before.
    void Cancelled(const QString& lineBefore);

    // --- the door (mainwindow_status.cpp): what a write to the converter
    // came to, the same for every panel and the register poke panel ---
    // Whether a write may go now: a converter is connected and no job or
    // update owns the link; else says why, when said.
    bool MayWriteNow(bool said);
    // A write of an act that record judged: true when the converter took
    // it. A write it refused, left unanswered or was not sent is said on
    // the status line (when said, and only by the outermost act).
    bool JudgeWrite(const CExchangeRecord& record, bool taken, bool said, bool outermost);

    // The user did something new that went well: a report held is dropped
    // from the line, the answering state's text, if any, stays.
    void ForgetHeldReport();
    // The same as the user starts an act that says what it comes to itself.
    void DropHeldReport();
    // A text of the answering state, after the report held, if any.
    void ShowStateText(const QString& text);
    // text after the report held, if any.
    QString WithHeldReport(const QString& text) const;
    // What the line says as the window closes: a converter not answering
    // without a next try.
    QString ClosingStatusText() const;
    // stderr's line at a close that left a change not taken or a write
    // owed to the converter.
    QString ClosingWithWritesLeft() const;
    // Whether a write is owed to any converter, connected or let go.
    bool OwesAnyConverter() const;
    // What every panel owes, to whichever converter: "<converter>: <what>"
    // a line each.
    QStringList EveryOwedWriteText() const;
    // The user's quit while writes are owed: asked first (what is owed, to
    // which converter, what quitting leaves); true to quit. A close without
    // questions, asked before or while the question is open, quits.
    bool QuitLeavingOwedWrites();
    // text on the line as it stands; its last tailLength characters are the
    // answering state's text after a report held for the user.
    void ShowLine(const QString& text, int tailLength = 0);
    // The whole text on the status line, and whole in the tool tip where it
    // does not fit; true when shortened. A report with the state after it
    // keeps the report whole: the state without its "(...)", or the report
    // alone. Else the text loses its middle.
    bool ShowStatusText(const QString& whole, int tailLength = 0);
    // The status line ends before the developer's Update All and Auto Update,
    // where they stand at its right end, and at the form's end otherwise.
    void FitStatusLine();

    // ---- each concern's own state ----
    // Whether the converter answers: shared by the status poll, the
    // connection and discovery, and every act that writes.
    std::unique_ptr<CAnsweringState> mAnswering;
    std::unique_ptr<CConverterActs> mActs;
    std::unique_ptr<CDiscoveryState> mDiscovery;
    std::unique_ptr<CStatusPoll> mStatusPoll;
    std::unique_ptr<CUpdateChain> mUpdateChain;
    std::unique_ptr<CWindowMenus> mMenus;
    std::unique_ptr<CRegisterPanel> mRegisterPanel;

    // ---- shared state ----
    ModelPanelTable mPanelTable;
    Options mOptions;
    std::unique_ptr<Ui_MainWindowUi> mUi;
    // Every row's panel, built on first use, and the unrecognised-converter panel.
    std::unique_ptr<CPanelShelf> mPanels;
    // Every panel container of the main form; one is shown at a time.
    std::vector<QWidget*> mContainers;
    SleepWatcher* mSleepWatcher = nullptr; // child
    bool mClosing = false;
    bool mQuitAfterJobs = false;
    // What the line holds while a close waits for the job queue.
    QString mQuitWaitReport;
    // A logout or a signal closes the window: no question is asked.
    bool mCloseWithoutQuestions = false;
    // The quit question is open (QuitLeavingOwedWrites).
    bool mAskingToQuit = false;
    QMetaObject::Connection mQuitAfterJobsConnection;
    // What is wrong with the resource folder, for the connection's status
    // text; empty when it holds the module types.
    QString mResourceProblem;

    // --- the converter and the window's state ---
    CCmdEngine* mCmdEngine = nullptr;            // owned
    CConfigBlockIF* mConfigBlock = nullptr;      // owned; the connected model's block
    CAppIF* mAppIF = nullptr;                    // owned (child)
    CAssemblies* mAssemblies = nullptr;          // owned
    const CAssembly* mReleaseAssembly = nullptr; // into mAssemblies
    // The converter's type in the release catalogue, for the update chain.
    int mReleaseModuleType = kUnknownModuleType;
    // LUT files to and from the converter's slot images; it keeps its work
    // files in the work folder, which it makes.
    CLutIF* mLutIF = nullptr; // owned
    bool mConfigEnabled = false;
    // Whether an update runs, and is in its reconnect step: shared with the
    // update chain's worker threads.
    std::atomic<bool> mUpdateInProgress{false};
    std::atomic<bool> mReconnecting{false};
    int mCurrentDeviceUi = kNoDeviceUi;
    QString mLastConnectedSerialNumber;
    // A try found another converter answering on the port of the one
    // connected, which was let go for it: it is connected anew.
    bool mAnotherConverterAnswers = false;
    // How many times a converter was lost: found not answering, or let go.
    // A write made for a converter that cannot be told from others waits
    // for nothing of this (see CConverterGate).
    uint64 mLinkBreaks = 0;
    // The converter connected gave its settings since its connection: a
    // read of them it refuses now withholds what the panel shows.
    bool mSettingsRead = false;
    // The versions are read again while a slowly booting converter reports
    // none yet.
    QTimer* mSlowBootTimer = nullptr; // child
    int32 mSlowBootRetries = 0;

    // --- kept with the preferences ---
    // The page last chosen on any panel, written back to the preferences.
    int mCurrentTabIndex = 0;
    // The page the preferences remembered at start: every panel opens on it,
    // also one built when first shown after the user chose a page elsewhere.
    int mOpeningTabIndex = 0;
    int mUserRunModeUi = 0;
    // The Info page's fields as last set or recalled.
    QString mDeviceNamePref;
    QString mDeviceTypePref;
    QString mDeviceAssemblyPref;
    QString mDeviceSerialNumberPref;
    // The eight LUT folder histories, in the preferences' key order.
    QString mLutHistory[8];

    // --- the job queue (mainwindow_status.cpp; the update chain's steps run in it) ---
    QList<QThread*> mThreadQueue;
    // The queued job running now, as an index into mThreadQueue.
    int mThreadQueueIndex = 0;

    // --- widgets of the main form that every panel may use ---
    QLabel* mGlobalStatusLabel = nullptr;
    QLabel* mGlobalOfflineStatusLabel = nullptr;
    VyrComboBox* mGlobalDeviceComboBox = nullptr;
    // The status line: the form's right end of it, the last error posted,
    // and locks for it and the progress message, which worker threads post.
    int mStatusLineRight = 0;
    // The line's whole text: its tool tip holds it escaped when it looks like markup.
    QString mStatusWhole;
    // Of it, the answering state's text after a report held, kept whole.
    int mStatusTailLength = 0;
    // What ReportToUser holds on the line, and its advice once the converter answers again.
    QString mHeldReport;
    QString mHeldAdvice;
    // The last report of writes owed to a converter: gone from the line once
    // they are written.
    QString mOwedReport;
    QString mLastErrorMessage;
    QMutex mStatusLabelMutex;
    QMutex mProgressLabelMutex;

    // The file dialogs, message boxes and document opener the actions and
    // panels use.
    Desktop mDesktop = SystemDesktop();
};
