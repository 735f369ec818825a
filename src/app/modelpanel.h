#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <memory>
#include <optional>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "app/converterid.h"
#include "app/livechange.h"
#include "app/owedwrite.h"
#include "app/pendingwrite.h"
#include "app/statusimage.h"
#include "app/writeoutcome.h"
#include "base/vyrtypes.h"
#include "engine/cmdengine.h"
#include "engine/registerwrite.h"
#include "protocol/moduletypeid.h"

class CConfigBlockIF;
struct CLutChainState;
class CLutIF;
class CLutJob;
class CLutJobOwnerIF;
class CPanelDoor;
class MainWindow;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QThread;
class QTimer;
class QWidget;

// The base of every control panel the main window shows. A panel builds its
// Designer form into the container the window gives it (in its constructor),
// and the window calls the five operations below by the connected converter's
// model. What every panel does alike lives here once: the Update and Info
// pages, the Info Set and Recall buttons, the run-mode rule and the Debug-page
// rule. The Edit menu acts on the focused line edit, so panels connect nothing
// to it.
//
// The panel reaches the window only through the services below; what one
// model does differently is a virtual with a neutral default.
//
// A model panel:
//   class MyPanel : public ModelPanel {
//     MyPanel(MainWindow& w, QWidget* c) : ModelPanel(w, c) { mUi.setupUi(c); }
//     void InitUi() override { ...connect the controls...; InitCommonUi(CommonWidgetsOf(mUi)); }
//     void UpdateUi() override { UpdateCommonPanes(); if (auto* b = Block<CMy>()) ...; }
//     void MySelectOutputFormat(int i) { StoreAndWrite(&CMy::mOutputFormat, i); }
//     ...
//   };
// and one row in the models' table (models/modelpanels.cpp).
class ModelPanel : public QObject
{
    Q_OBJECT

    // The window reaches the door's side that is its own through Door().
    friend class MainWindow;
    // The door asks the panel what a control's change is in words.
    friend class CPanelDoor;
    // The tests' reach into the door (tests/common/doorprobe.h).
    friend class CDoorProbe;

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
    template <class Form> static CommonWidgets CommonWidgetsOf(Form& ui)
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

    // container is the main form's widget for this model (mMyWidget, ...).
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
    // Reads the model's status registers into the panel's status image.
    // engine: the one to read with, handed here alone, where the window
    // knows the link is free (a converter connected, no job and no
    // discovery on it); elsewhere a panel reads through Engine().
    virtual CCmdEngine::ResultCode LoadRegisters(const CCmdEngine& engine) = 0;
    // Decodes the status image into the status labels.
    virtual void UpdateStatusUi() = 0;
    // Tear-down before a reconnect or a factory reset (region pickers, LUT
    // dialogs); most panels have nothing to do.
    virtual void TerminateUi() {}

    // The Info edits show the converter's values again from the next
    // refresh: what the user typed or recalled there is given up. The
    // window calls it on a factory reset and when the converter goes.
    void ReleaseInfoEdits();

    // --- what one model does differently; the defaults suit most ---
    // A preset file was loaded into block (File, Open Preset): write it and
    // refresh. A model that applies part of a preset itself first overrides it.
    virtual void PresetLoaded(CConfigBlockIF& block);
    // block was set to its factory values (File, Revert to Factory
    // Settings): write it, stored; the window refreshes after it. A model
    // whose block waits for its FPGA overrides it.
    virtual void FactorySettingsLoaded(CConfigBlockIF& block);
    // A firmware update of this model starts; the panel is already disabled
    // when the model's update row says so.
    virtual void UpdateStarting() {}
    // An Info Set button wrote its field into the converter and the panel was
    // refreshed.
    virtual void InfoFieldWritten() {}
    // Whether the 1D-LUT and 3D-LUT menus are shown with this panel.
    virtual bool HasLutMenus() const { return false; }
    // One of the eight LUT menu actions: 0..3 the 1D menu's "Write to Slot A",
    // "Write to Slot B", "Read from Slot A", "Read from Slot B", 4..7 the 3D menu's.
    virtual void LutAction(int slot) { Q_UNUSED(slot); }
    // The status line's text when a quit waits for the job this panel runs
    // (StartJobs): what it waits for and why; empty for the window's own.
    virtual QString QuitWaitText() const { return QString(); }
    // Whether the status pass runs on every tick of the poll. By default a
    // tick leaves it out while the status image is as the last pass found it
    // and the window delivered no event since (CStatusPassGate); a panel whose
    // status follows anything else says so here.
    virtual bool DrawsStatusEveryTick() const { return false; }

    QWidget* Container() const { return mContainer; }
    // The converter's status registers as this panel last read them: its
    // decoders read them, the window's register panel shows them.
    const CStatusImage& StatusImage() const { return mStatusImage; }
    CStatusImage& StatusImage() { return mStatusImage; }
    // The image as the status pass draws from it: the registers only the
    // panel's own views draw (ReadsStatusOnly) left out.
    CStatusImage::Content StatusPassImage() const
    {
        return mStatusImage.ContentsWithout(mOwnViewRegisters);
    }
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
    // What InitCommonUi does with the remembered tab (flags).
    enum TabMemory : unsigned
    {
        kTrackTab = 1,   // a page change here is remembered for every panel
        kRestoreTab = 2, // the panel opens on the remembered page
        kTrackAndRestoreTab = kTrackTab | kRestoreTab,
    };

    // The shared part of a panel's InitUi, after the model's own controls are
    // connected: Update button, Info Set and Recall, the message label cleared,
    // the remembered tab, and the run-mode rule (below manufacturing mode only
    // the name can be edited and set).
    void InitCommonUi(const CommonWidgets& widgets, unsigned tabMemory = kTrackAndRestoreTab);

    // Removes the Debug page below developer mode; returns the page's index
    // in the tab widget, -1 when removed or absent. Keep it for IsDebugPageShown.
    int ApplyDebugPageRule(QWidget* debugPage);
    // The status refresh updates the Debug page only while this holds.
    bool IsDebugPageShown(int debugPageIndex) const;

    // Update pane, Info pane and summary label, as every refresh starts.
    void UpdateCommonPanes();
    // The Update button and the Info edits and buttons: off while the
    // converter does not answer (UpdateCommonPanes does it).
    void UpdateCommonEnableState();

    // ======== the window's services: the panel's only way to the window ========

    // --- the converter and its configuration block ---
    // The engine for reading: every write goes through the door below.
    // None while a job (a LUT transfer, a firmware update's step) or a
    // discovery owns the link: its thread works on it, and the engine has no
    // lock.
    const CCmdEngine* Engine() const;
    // The converter connected now, as it said who it is.
    CConverterId ConnectedConverter() const;
    bool IsConnected() const;
    // True when the last refresh read every block back.
    bool ConfigEnabled() const;
    // The connected model's block when it is a T; null otherwise (no
    // converter, another model, or a block of another class).
    template <class T> T* Block() const
    {
        return static_cast<T*>(CastBlock(
            typeid(T), [](CConfigBlockIF* block) -> void* { return dynamic_cast<T*>(block); }));
    }
    CConfigBlockIF* ConfigBlock() const;
    // The release version the connected converter runs, as the release
    // catalogue validates it; false when it cannot tell.
    bool ReleaseVersion(uint8& major, uint8& minor) const;

    // --- the door: every write of a panel's block goes through here ---
    // The door itself is CPanelDoor (app/paneldoor.h); these are the part of
    // it a model uses. The window's side of it is out of a model's reach.
    // How a write goes out (flags).
    enum WriteHow : unsigned
    {
        kStored = CWriteHow::kStored,           // the block as the converter keeps it
        kLive = CWriteHow::kLive,               // its live registers only
        kThenRefresh = CWriteHow::kThenRefresh, // the window reads back and shows it after
        kOwnWrite = CWriteHow::kOwnWrite,       // the panel's own write: nothing is said of it
    };
    using WriteCame = ::WriteCame;
    using WritesOutcome = CWritesOutcome;
    using PendingWrite = CPendingWrite;
    using OwedWrite = COwedWrite;
    using LiveChange = CLiveChange;

    // Writes block to the converter in one act: nothing to a converter that
    // is not answering, nor while a job or an update owns the link, and one
    // that stops answering costs it one time-out. A user's change that the
    // converter refused, left unanswered or was not sent is said on the
    // status line, the same on every model, once the refresh after it (if
    // any) is done; a write inside another act (a preset's) leaves that to
    // the act. True when the converter took it.
    bool Write(CConfigBlockIF& block, unsigned how = kStored | kThenRefresh);
    // What a write came to where the door alone cannot tell (a block that
    // held its write for an FPGA): it counts in OutcomeOfWrites as the
    // door's own writes do.
    void NoteWriteCame(WriteCame came, const QString& why = QString());
    // What the door's writes made by writes() came to, as one: the worst.
    // They count there alone, not in an OutcomeOfWrites around it.
    WritesOutcome OutcomeOfWrites(const std::function<void()>& writes);

    // A pending write (see CPendingWrite) that calls write pauseMs after its
    // last Start; write writes through Write (with the pending write's
    // Own()) and returns false when the converter did not take it (true when
    // there was nothing to write). The door owns it.
    PendingWrite* NewPendingWrite(int pauseMs, std::function<bool()> write);
    // The panel's pending writes now, and what is owed to the converter
    // (before a LUT job's command log starts, before an update); false when
    // one was not taken.
    bool FlushPendingWrites();

    // A write owed to a converter (see COwedWrite). write, a member function
    // of the panel's, writes through the door and returns whether the
    // converter took it (true when there is nothing to write any more). A
    // debt outlives every block of the connections it waits through, so its
    // write keeps none: it is handed the block connected when it goes.
    // words: what is owed, what the line says when the converter refuses it,
    // and what the converter is left with if it is never written (see
    // COwedWrite::Words). The door owns it.
    template <class P>
    OwedWrite* NewOwedWrite(const OwedWrite::Words& words, bool (P::*write)(CConfigBlockIF& block),
                            OwedWrite::Kind kind = OwedWrite::Kind::kPutsBack)
    {
        P* panel = PanelAs<P>();
        return AddOwedWrite(
            words,
            [panel, write](CConfigBlockIF& block, const std::vector<uint8>&)
            { return !panel || (panel->*write)(block); },
            kind);
    }
    // The same for a write handed the image it was owed with.
    template <class P>
    OwedWrite* NewOwedImageWrite(const OwedWrite::Words& words,
                                 bool (P::*write)(CConfigBlockIF& block,
                                                  const std::vector<uint8>& image),
                                 OwedWrite::Kind kind = OwedWrite::Kind::kPutsBack)
    {
        P* panel = PanelAs<P>();
        return AddOwedWrite(
            words,
            [panel, write](CConfigBlockIF& block, const std::vector<uint8>& image)
            { return !panel || (panel->*write)(block, image); },
            kind);
    }
    // The converter connected now as a write owed later names it (see
    // OwedWrite::OweTo); none without a converter.
    CNamedConverter ConverterConnectedNow() const;
    // Whether the converter connected now can be told from any other: only
    // then can a write be held for it to be written later (see OwedWrite).
    bool ConverterCanBeOwed() const;

    // A change the converter runs at once and keeps after a pause (see
    // CLiveChange). store writes the stored step through the door
    // (Write(block, kStored | kThenRefresh | own), true when taken or when
    // there is nothing to write); putBack, a member function of the panel's
    // (an owed write: it keeps no block), writes the live registers of the
    // block it is handed as the converter keeps them (ReadKeptBlocks reads
    // them), as the panel's own write. A model whose refresh ends with a
    // live write of the block just read passes a putBack that asks for that
    // refresh.
    template <class P>
    LiveChange* NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                              bool (P::*putBack)(CConfigBlockIF& block))
    {
        P* panel = PanelAs<P>();
        return AddLiveChange(pauseMs, std::move(store),
                             [panel, putBack](CConfigBlockIF& block, const std::vector<uint8>&)
                             { return !panel || (panel->*putBack)(block); });
    }
    // The same where the blocks are read again and the block is written
    // live: the registers go back to what the converter keeps.
    LiveChange* NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store);
    // The same with a put-back the panel's other writes owe too: the change
    // owes it, saying what it puts right in the user's words.
    LiveChange* NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                              OwedWrite& putBack);
    // A LiveChange on a converter that keeps what its live steps write (a
    // block written whole, an FPGA that holds the block it runs): the
    // put-back writes back the settings the converter kept before the
    // change (before the step that failed; before every change since the
    // last store when the store failed), putBackHow (kStored, or kLive where
    // the live registers are what the converter keeps, so that a converter
    // that refuses the store may still take it), and shows what it keeps
    // after it.
    LiveChange* NewKeptLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                                  unsigned putBackHow = kStored);
    // Reads every settings block of the converter again, in an act of its
    // own: false when it did not answer. What a put-back writes is what the
    // converter keeps.
    bool ReadKeptBlocks();
    // Puts the settings the converter connected now last took of block's
    // kind (a write it answered) back into block, for a write sent once more
    // (a refresh since may have read registers that ran the settings before
    // it); false, block untouched, when they are not known.
    bool RestoreLastWritten(CConfigBlockIF& block) const;
    // The door's register form: writes into registers (or raw bytes over a
    // configuration block, see CRegisterWrite) in order, in one act, under
    // the same rules as Write: nothing while the converter does not answer
    // or a job or an update owns the link, and it stops at the first write
    // that fails. What the converter did not take is said as Write says it
    // (not with kOwnWrite; not inside another act). afterEach is called
    // with the index of each write taken. The engine's result: 0 when all
    // were taken.
    int WriteRegisters(const CRegisterWrites& writes, unsigned how = kStored,
                       const std::function<void(size_t)>& afterEach = {});
    // WriteRegisters with how, for a helper that writes through a panel's door.
    CRegisterWriter RegisterWriter(unsigned how = kStored);

    // The user's change under way in the user's words: the caption of the
    // control that sent it and what it shows ("System Genlock SDI In");
    // empty outside a control's slot, or for a control without a caption.
    QString UsersChangeInWords() const;
    // The whole new settings the door writes now, in words ("Settings of
    // preset.ini", "Factory settings"); empty outside a preset's or
    // Revert's writes.
    QString SettingsInWords() const;

    // Writes the block with its own ids, logs trace (when given) and refreshes
    // the window: the end of every control slot.
    void SetBlockAndUpdate(CConfigBlockIF& block, const QString& trace = QString());
    // One control's slot: stores value in the connected block's member and
    // writes the block; nothing without a converter or with a block of
    // another class.
    //   void XPanel::XSelectVideoOutFormat(int index)
    //   { StoreAndWrite(&CX::mOutputVideoFormat, index); }
    template <class B, class Field, class Value>
    void StoreAndWrite(Field B::*member, Value value, const QString& trace = QString())
    {
        StoreAndWrite(Block<B>(), member, value, trace);
    }
    // The same with the block the panel found itself (a family's own lookup).
    template <class B, class Owner, class Field, class Value>
    void StoreAndWrite(B* block, Field Owner::*member, Value value,
                       const QString& trace = QString())
    {
        static_assert(std::is_base_of_v<Owner, B>, "the member is not one of the block's");
        if (!block || !IsConnected())
            return;
        block->*member = static_cast<Field>(value);
        SetBlockAndUpdate(*block, trace);
    }

    // --- the status image and register reads ---
    // (image[index] & mask) >> shift; the image only, never the converter.
    uint8 ReadRegister(uint8 index, uint8 mask, uint8 shift) const;
    // The whole 256-byte image, register n at index n, for decoders that take it all.
    const uint8* RegisterCache() const;
    // Reads count status registers from address into the image at the same
    // positions, whole or not at all; a run past register 255 is cut short.
    CCmdEngine::ResultCode LoadRegisterRun(uint8 address, uint8 count);
    using RegisterRun = CStatusImage::Run;
    // count-register runs from first to last (inclusive), the way the larger
    // models read their status: RegisterRunsOf(0, 255, 32) is eight runs of 32.
    static CStatusImage::RunList RegisterRunsOf(uint8 first, uint8 last, uint8 count);
    // A fresh image of the status registers: every byte 0xFF, then the runs
    // read into it, whole runs only, up to the first time-out.
    CCmdEngine::ResultCode LoadRegisterImage(const CStatusImage::RunList& runs);
    // One register of interface 1, device 0, read at once; -11 without any
    // access for an address above 255 or no converter. The image is not
    // touched. (A register is written with WriteRegisters.)
    int ReadRegisterImmediate(unsigned int address, uint8& value);
    // Reads every settings block of the converter again into the connected
    // block, without a refresh; the engine's result, 0 when all were read.
    int ReadBlocksAgain();
    // A timer of the panel's own whose ticks read status registers
    // [first, first + count) into the image, registers that a view of the
    // panel's own draws and the status pass does not, and change nothing else
    // the status pass draws from: its ticks alone let the poll's next tick
    // leave the status as drawn (see DrawsStatusEveryTick), whatever they
    // read. A tick that does change more says so with
    // StatusChangedBeyondImage().
    void ReadsStatusOnly(const QTimer* timer, uint8 first, uint8 count);
    void StatusChangedBeyondImage();

    // --- the window ---
    // The full refresh: blocks read back, this panel's UpdateUi, the status poll.
    void RequestRefresh();
    // The main form's note "Trimdeck control disabled by dipswitch 1".
    void SetOfflineNoteHidden(bool hidden);
    // The status line.
    void PostAppStatusMessage(const QString& message);
    // A text of what became of something the user asked for (a tool's
    // outcome): it stays on the status line until the user's next act, the
    // converter's state after it, as the door's own reports do.
    void ReportToUser(const QString& report);
    // Says on the status line that a file (a dump, a log) was not written.
    void ReportUnwrittenFile(const QString& path, const QString& reason);
    // The main window, as the parent of dialogs and for the pickers that hide it.
    QWidget* Window() const;
    // Whether the device selector lists any converter.
    bool AnyConverterListed() const;
    // Whether a converter is there that does not answer: the one connected,
    // or one discovery found, though none is listed.
    bool ConverterNotAnswering() const;
    // Reads the versions again, then refreshes.
    void ReloadDevice();
    // The converter is gone (a register read answered -68): tear down and
    // discover again; nothing while an update runs.
    void DeviceRemoved();

    // --- firmware update and the worker queue ---
    // The firmware update of this panel's Update page; packetSize is the FPGA
    // image packet size, 0 for the converter's own. Once the update runs, the
    // Update page is shown.
    void StartFirmwareUpdate(uint16 packetSize = 0);
    bool IsUpdateInProgress() const;
    // True while a queued job (firmware update, LUT transfer) owns the link.
    bool IsJobRunning() const;
    // Runs the jobs one after the other on the link, the device selector
    // disabled, and refreshes after the last; false (nothing started) while a
    // job or an update runs. The jobs stay the caller's; nothing else starts
    // them.
    bool StartJobs(const QList<CLutJob*>& jobs);
    // The once-a-second status poll, paused and resumed around a job.
    void StopStatusPoll();
    void StartStatusPoll();

    // --- files and preferences ---
    // The file dialogs (tests answer them); an empty text when cancelled.
    QString GetOpenFileName(const QString& caption, const QString& dir) const;
    // "<home>/Vyr Trimdeck", where the debug dumps and LUT work files go.
    static QString WorkFolder();
    // One key of the program's preferences store, read or written at once.
    static QVariant Preference(const QString& key, const QVariant& defaultValue);
    static void SetPreference(const QString& key, const QVariant& value);
    // The eight LUT folder histories, in the LUT actions' order; kept with the preferences.
    QString LutHistory(int slot) const;
    void SetLutHistory(int slot, const QString& folder);
    // A save dialog with filters ("Any (*.*);;CUBE (*.cube)"), *selectedFilter preselected.
    QString GetSaveFileName(const QString& caption, const QString& dir, const QString& filter,
                            QString* selectedFilter) const;
    // An error box with the single button Ok; waits for the user. Its text is
    // shown as typed, names and paths in it too.
    void ShowCritical(const QString& title, const QString& text) const;

    // --- LUT transfers ---
    // The program's LUT file interface (null when it could not be made).
    CLutIF* LutIF() const;
    // What the LUT jobs of a chain reach while they own the link (see
    // StartJobs): the chain's state, the LUT interface and the engine; the
    // panel keeps it as long as the panel lives.
    CLutJobOwnerIF& LutJobOwner(CLutChainState& chain);
    // The command log of the jobs to come: cleared and kept, its times from
    // now; StopCommandLog stops keeping it (it stays to be dumped).
    void StartCommandLog();
    void StopCommandLog();
    // The command log's text as kept (also at the end of a job, before the
    // window has the link back).
    QString CommandLogText() const;
    // The eight entries of the 1D-LUT and 3D-LUT menus.
    void SetLutActionsEnabled(bool enabled);
    // Drops the connection and finds the converter again, as after a transfer.
    void Rediscover();
    static int RunMode();

private:
    // The panel as the class whose member function a write owed is.
    template <class P> P* PanelAs()
    {
        static_assert(std::is_base_of_v<ModelPanel, P>, "the write is not a panel's");
        return dynamic_cast<P*>(this);
    }
    OwedWrite* AddOwedWrite(const OwedWrite::Words& words, OwedWrite::Write write,
                            OwedWrite::Kind kind);
    LiveChange* AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                              OwedWrite::Write putBack);

    // The window's block as cast makes it, kept until the window holds
    // another block or a block of another class, or another target is asked
    // for: the status tick asks every time, and a cast walks the class tree.
    // GUI thread only, as every panel.
    void* CastBlock(const std::type_info& target, void* (*cast)(CConfigBlockIF*)) const;
    struct BlockCast
    {
        const CConfigBlockIF* block = nullptr;
        const std::type_info* type = nullptr;
        const std::type_info* target = nullptr;
        void* cast = nullptr;
    };
    mutable BlockCast mBlockCast;

    // Makes the page that holds the update progress the current one.
    void ShowUpdatePage();

    MainWindow& mMainWindow;
    // The window's engine and its job queue, for Engine().
    CCmdEngine* const& mEngine;
    const QList<QThread*>& mJobs;
    QWidget* mContainer;
    CommonWidgets mCommon;
    CStatusImage mStatusImage;
    CStatusImage::RegisterSet mOwnViewRegisters;
    // The door: every write of the panel goes through it. The window
    // reaches its side through Door(); model code does not.
    std::unique_ptr<CPanelDoor> mDoor;
    CPanelDoor& Door() { return *mDoor; }
    const CPanelDoor& Door() const { return *mDoor; }
    std::vector<std::unique_ptr<CLutJobOwnerIF>> mLutJobOwners;
};
