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
#include "app/statusimage.h"
#include "base/vyrtypes.h"
#include "engine/cmdengine.h"
#include "engine/registerwrite.h"
#include "protocol/moduletypeid.h"

class CConfigBlockIF;
struct CLutChainState;
class CLutIF;
class CLutJob;
class CLutJobOwnerIF;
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
    virtual CCmdEngine::ResultCode LoadRegisters() = 0;
    // Decodes the status image into the status labels.
    virtual void UpdateStatusUi() = 0;
    // Tear-down before a reconnect or a factory reset (region pickers, LUT
    // dialogs); most panels have nothing to do.
    virtual void TerminateUi() {}

    // The Info edits show the converter's values again from the next
    // refresh: what the user typed or recalled there is given up. The
    // window calls it on a factory reset and when the converter goes.
    void ReleaseInfoEdits();

    // Writes every pending write now (see PendingWrite), in the order they
    // were made, then every write owed to the converter (see OwedWrite);
    // false when one was not taken. The window calls it before it lets the
    // converter go or hands the link to a job.
    bool FlushPendingWrites();
    // Whether a pending write waits for its pause.
    bool HasPendingWrite() const;
    // The writes still owed to the converter connected now, in the user's
    // words where they are known.
    QStringList OwedWrites() const;
    // Every write still owed, to whichever converter: the converter as the
    // window named it, and what is owed to it.
    struct OwedToConverter
    {
        QString converter;
        QStringList writes;
    };
    std::vector<OwedToConverter> EveryOwedWrite() const;
    // The converter connected now answers and has been read whole: each
    // write owed to it is tried.
    void TryOwedWrites();
    // The converter the pending writes were made for has left its port
    // (another answers there): none of them is written, and the put-back
    // of a change its registers run unstored is owed to it.
    void LetGoPendingWrites();
    // The converter connected now was read whole: a store of the panel's
    // whose outcome was in doubt (its answer lost or garbled) is settled by
    // what it keeps, and the line says what was found.
    void SettleStoreInDoubt();
    // The converter connected now took whole new settings (a preset, its
    // factory settings), or holds them for its FPGA: a write owed to it
    // that would put settings back is given up; a held change, which
    // carries the new settings, stays owed.
    void SettingsReplaced();

    // What the door's writes came to, from the best to the worst: an act
    // that writes whole settings (a preset, the factory settings) says what
    // its writes came to, not what its other exchanges did (an FPGA's probe
    // answered is no write).
    enum class WriteCame
    {
        kNothing,    // no write went
        kWritten,    // the converter took it
        kHeld,       // held, to be written when the converter can take it
        kNotDone,    // not written, for the reason given (an FPGA that does not answer)
        kNotSent,    // not sent: the converter does not answer, or the link is taken
        kUnanswered, // the converter left it without an answer we can use
        kRefused,    // the converter refused it
    };
    struct WritesOutcome
    {
        WriteCame came = WriteCame::kNothing;
        // For kHeld and kNotDone: why, in words ("the converter's FPGA
        // does not answer").
        QString why;
        void Add(WriteCame write, const QString& writeWhy)
        {
            if (write < came)
                return;
            came = write;
            why = writeWhy;
        }
    };
    // What the door's writes made by writes() came to, as one: the worst.
    // They count there alone, not in an OutcomeOfWrites around it.
    WritesOutcome OutcomeOfWrites(const std::function<void()>& writes);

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
    // The pauses of its pending writes, to be read (tests): the door's, no
    // children of the panel's.
    std::vector<const QTimer*> PendingWriteTimers() const;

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
    // The engine LoadRegisters reads with, and only there: the window calls
    // it with a converter connected and the link free, so no check is made.
    const CCmdEngine& StatusEngine() const { return *mEngine; }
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
    // How a write goes out (flags).
    enum WriteHow : unsigned
    {
        kStored = 0,      // the block as the converter keeps it: applied and stored
        kLive = 1,        // its live registers only (a drag's values; a later write stores them)
        kThenRefresh = 2, // the window reads the converter back and shows it after the write
        kOwnWrite = 4,    // the panel's own write, not a user's change: nothing is said of it
    };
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
    void NoteWriteCame(WriteCame came, const QString& why = QString()) { mWritesCame.Add(came, why); }

    // A write a pause after the last change (a drag, typing): the control
    // shows the change at once, the converter gets it when the user stops.
    // It belongs to the panel: before the window closes, refreshes from a
    // new discovery, changes converter or starts a job, a pending one is
    // written at once to the converter it was made for. Its pause is the
    // door's, not the panel's: no child of the panel's, so that a panel
    // stopping the timers it finds among its children leaves it alone, and
    // a write stays pending until it runs, is flushed or cancelled, whatever
    // becomes of its timer.
    class PendingWrite
    {
    public:
        ~PendingWrite();
        // (Re)starts the pause for a change of the user's: the write goes
        // when it has passed, and what becomes of it is said.
        void Start();
        void Start(int pauseMs);
        // The same for the panel's own sake (a refresh that moved a
        // control): nothing is said of the write unless a change of the
        // user's waits in it too.
        void StartOwn();
        void StartOwn(int pauseMs);
        // For its write's Write(block, how | Own()): kOwnWrite unless a
        // change of the user's waits in it.
        unsigned Own() const { return mUsers || mWritingUsers ? 0u : unsigned(kOwnWrite); }
        // Writes now, if it is pending; false when the converter did not take it.
        bool Flush();
        // Drops it: what waited no longer applies (a factory reset, the
        // converter gone).
        void Cancel();
        bool IsPending() const;
        // The pause as it is set and runs, to be read (tests): the write
        // itself goes only through the calls above.
        const QTimer* Timer() const { return mTimer.get(); }

    private:
        friend class ModelPanel;
        PendingWrite(int pauseMs, std::function<bool()> write);
        bool Run();
        std::unique_ptr<QTimer> mTimer;
        std::function<bool()> mWrite;
        bool mPending = false;      // started, and not yet run, flushed or cancelled
        bool mUsers = false;        // a change of the user's waits
        bool mWritingUsers = false; // the write under way carries one
    };
    // A pending write that calls write pauseMs after its last Start; write
    // writes through Write (with the pending write's Own()) and returns
    // false when the converter did not take it (true when there was nothing
    // to write). The panel owns it.
    PendingWrite* NewPendingWrite(int pauseMs, std::function<bool()> write);

    // A write the program owes a converter: registers to put back to what
    // it keeps, settings a tool replaced, a change held for its FPGA, a LUT
    // slot to erase. It is owed to the converter it was made for, known by
    // its serial number and module type, never to the port or the panel: it
    // lives across any silence, a Refresh, a switch and the converter
    // leaving the link, for the program's life, and another converter
    // answering on the same port is never written it. It is tried when the
    // panel says the moment has come (TryNow), each time its converter
    // answers again or is connected again and has been read whole, and at
    // the window's flush before a close, a Refresh, a switch or a job, until
    // the converter takes it. Before it goes, the converter is asked its
    // serial number in the same act: another one answering is connected as
    // a new converter, and an answer that is not whole writes nothing. A
    // converter whose serial number is unset cannot be told from another of
    // its kind: what it is owed is said, never written. One the converter
    // refuses is given up (the write says so, as every write does). One
    // still owed when the window lets its converter go is said on the
    // status line, and at a close, by what it is and whose.
    class OwedWrite
    {
    public:
        // What the write does, as whole new settings (a preset, the factory
        // settings) see it: it puts settings back (and is given up: they are
        // not the converter's any more), it carries a change the user made
        // (and stays owed: a preset held for the FPGA is such a change), or
        // it is no setting at all (a LUT slot's erase).
        enum class Kind
        {
            kPutsBack,
            kCarriesChange,
            kOther,
        };
        // From now on the write is owed (again) to the converter connected
        // now; image: the settings it writes, for a write that carries its
        // own (handed to the write when it is tried); said: what is owed in
        // the user's words ("System Genlock SDI In is not written yet"),
        // What() when empty.
        void Owe(std::vector<uint8> image = {}, const QString& said = QString());
        // The same, owed to the converter a panel named earlier (the one a
        // job was started on, which may have left the link since).
        void OweTo(const CNamedConverter& to, std::vector<uint8> image = {},
                   const QString& said = QString());
        // Whether it is owed to the converter connected now. Asked on every
        // status tick of some models: nothing owed costs no call.
        bool IsOwed() const { return !mDebts.empty() && DebtOfConnected() != mDebts.end(); }
        // Writes it now if it is owed to the converter connected now and
        // that converter says it is the one; true when nothing is owed to
        // that converter afterwards.
        bool TryNow();
        // No longer owed to the converter connected now: what it would
        // write no longer applies.
        void Forget();
        // What is owed, as the status line and the close say it when the
        // change is not named ("the settings the storage check replaced
        // are not back yet").
        const QString& What() const { return mWhat; }
        Kind GetKind() const { return mKind; }

        // The write itself, handed the block of the converter connected now
        // (a debt outlives the blocks of the connections it waits through:
        // it keeps none) and the image it was owed with.
        using Write = std::function<bool(CConfigBlockIF& block, const std::vector<uint8>& image)>;

    private:
        friend class ModelPanel;
        OwedWrite(ModelPanel& panel, QString what, QString refused, Kind kind, Write write);
        // What is owed to one converter.
        struct Debt
        {
            CConverterId to;
            QString name; // as the window named the converter when it was owed
            std::vector<uint8> image;
            QString said; // what is owed in the user's words, if they are known
        };
        const QString& SaidOf(const Debt& debt) const
        {
            return debt.said.isEmpty() ? mWhat : debt.said;
        }
        // The debt of the converter connected now, if any.
        std::vector<Debt>::iterator DebtOfConnected();
        std::vector<Debt>::const_iterator DebtOfConnected() const;

        ModelPanel& mPanel;
        QString mWhat;
        // Said when the converter refuses it ("The converter did not take
        // the EDID choice it kept back").
        QString mRefused;
        Kind mKind;
        Write mWrite;
        std::vector<Debt> mDebts;
        bool mWriting = false;
    };
    // write writes through the door and returns whether the converter took
    // it (true when there is nothing to write any more). what: what is owed,
    // as the line says it ("the settings the storage check replaced are not
    // back yet"); refused: what the line says when the converter refuses it
    // ("The converter did not take the settings the storage check replaced
    // back"). The panel owns it.
    OwedWrite* NewOwedWrite(const QString& what, const QString& refused,
                            std::function<bool(CConfigBlockIF& block)> write,
                            OwedWrite::Kind kind = OwedWrite::Kind::kPutsBack);
    // The same for a write that writes the image it was owed with.
    OwedWrite* NewOwedImageWrite(const QString& what, const QString& refused,
                                 OwedWrite::Write write,
                                 OwedWrite::Kind kind = OwedWrite::Kind::kPutsBack);
    // The converter connected now as a write owed later names it (see
    // OwedWrite::OweTo); none without a converter.
    CNamedConverter ConverterConnectedNow() const;
    // Whether the converter connected now can be told from any other: only
    // then can a write be held for it to be written later (see OwedWrite).
    bool ConverterCanBeOwed() const;

    // A change the converter runs at once and keeps after a pause (a drag,
    // an audio offset, the scan converters' settings): one transaction of
    // the door. The panel declares its steps, the door runs and judges them
    // by one rule:
    //  - the live step goes now; refused, unanswered or not sent, nothing of
    //    the change stays: the block's settings go back to what they were
    //    before it, the store carries none of it (a store an earlier change
    //    waits in still goes; after an unanswered frame none does, and the
    //    registers are put back once the converter answers again), and the
    //    panel shows the block again;
    //  - taken, the stored step goes a pause after the last change;
    //  - a store not taken after a live step was taken puts the live
    //    registers back to what the converter keeps (the put-back step, a
    //    write owed until the converter takes it); the store's failure is
    //    what the status line says of it.
    class LiveChange
    {
    public:
        // change sets the block's members; live writes the live frames
        // through the door (with own in its how) and returns whether the
        // converter took them all. own: kOwnWrite for the panel's own
        // change (a refresh that moved a control): nothing is said of it.
        // True when the live step was taken.
        bool Run(CConfigBlockIF& block, const std::function<void()>& change,
                 const std::function<bool(unsigned own)>& live, unsigned own = 0);
        // One step of a change the converter takes in turn: it sets the
        // block's members and writes them through the door (with own in
        // its how); true when the converter took it.
        struct Step
        {
            std::function<void()> change;
            std::function<bool(unsigned own)> write;
        };
        // Run with a live step of several, the converter taking them in
        // turn: the first not taken stops the change, and when an earlier
        // one was taken what the converter was given of it is put back.
        bool Run(CConfigBlockIF& block, const std::vector<Step>& live, unsigned own = 0);
        // A change the converter takes in steps, one after the other (two
        // fields it takes in turn), each stored as it goes: nothing is
        // stored after a pause. The first step not taken stops the change
        // and the block goes back to what it was before it; when an earlier
        // step was taken, or the one that failed went unanswered, what the
        // converter was given of the change is put back. True when every
        // step was taken.
        bool RunSteps(CConfigBlockIF& block, const std::vector<Step>& steps, unsigned own = 0);
        // A change whose live part the panel leaves out (nothing runs it
        // before it is stored): the store's pause only.
        void StoreAfterPause(unsigned own = 0);
        void StoreAfterPause(int pauseMs, unsigned own);
        // The store now, if it waits; false when it was not taken.
        bool Flush() { return mStore->Flush(); }
        // What waited no longer applies (a factory reset, the converter
        // gone): neither the store nor a put-back is written.
        void Cancel();
        bool IsPending() const { return mStore->IsPending(); }
        const QTimer* Timer() const { return mStore->Timer(); }
        // Owes the put-back of the live registers now (a model whose own
        // write of live and stored frames failed half way).
        void PutBackOwed();
        // The live step that just failed was taken in part (the first of
        // its frames): what the registers run of it is put back, a write
        // owed until the converter takes it.
        void PutBackPartTaken();
        // A step of the change between its live step and the store, held
        // for a pause of its own, was not taken: nothing more of the change
        // is stored, and what the converter runs of it is put back.
        void Abandon();
        // Its converter has left the port: nothing more is stored, and what
        // its registers run unstored is owed its put-back, not tried now.
        void LetGo();

    private:
        friend class ModelPanel;
        LiveChange(ModelPanel& panel, std::function<bool(unsigned own)> store,
                   OwedWrite& putBack, bool ownsPutBack);
        bool Store();
        bool RunInTurn(CConfigBlockIF& block, const std::vector<Step>& steps, unsigned own);
        // Owes the put-back of image (a kept change's; the others write the
        // block as the converter keeps it); runs: the change runs for sure
        // (its store failed), or may (a live step unanswered).
        void OwePutBack(std::vector<uint8> image, bool runs = true);

        ModelPanel& mPanel;
        std::function<bool(unsigned own)> mStoreStep;
        PendingWrite* mStore = nullptr;
        OwedWrite* mPutBack = nullptr;
        // The put-back is the change's own, not one the panel's other
        // writes owe too: cancelling the change forgets it.
        bool mOwnsPutBack = true;
        bool mRunsUnkept = false;
        // The block's settings before the first live step not stored since.
        std::vector<uint8> mKeptBefore;
        // The converter keeps what the live steps write (NewKeptLiveChange):
        // a store it refuses is a refusal of the change.
        bool mKeepsLiveSteps = false;
        // The user's last change of it in the user's words, to say what a
        // put-back owed puts right.
        QString mChangeInWords;
    };
    // store writes the stored step through the door (Write(block, kStored |
    // kThenRefresh | own), true when taken or when there is nothing to
    // write); putBack writes the live registers of the block it is handed
    // as the converter keeps them (ReadKeptBlocks reads them), as the
    // panel's own write. Without a putBack the blocks are read again and
    // the block is written live. A model whose refresh ends with a live
    // write of the block just read passes a putBack that asks for that
    // refresh.
    LiveChange* NewLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                              std::function<bool(CConfigBlockIF& block)> putBack = {});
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
    std::vector<std::unique_ptr<PendingWrite>> mPendingWrites;
    std::vector<std::unique_ptr<OwedWrite>> mOwedWrites;
    std::vector<std::unique_ptr<LiveChange>> mLiveChanges;
    LiveChange* AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                              OwedWrite::Write putBack);
    LiveChange* AddLiveChange(int pauseMs, std::function<bool(unsigned own)> store,
                              OwedWrite& putBack, bool ownsPutBack);
    // What the door's writes came to since OutcomeOfWrites began.
    WritesOutcome mWritesCame;
    // The name the window gives the converter connected now.
    QString ConnectedConverterName() const;
    // Whether the converter connected now says it is the one a write is
    // owed to, asked in the act under way (see OwedWrite::TryNow).
    bool OwedConverterAnswers();
    // The converter refused the last write the door judged: an owed write
    // it refused is given up, one it did not answer stays owed.
    bool mLastWriteRefused = false;
    // Block writes the door made, to tell one from the next.
    uint64 mWritesMade = 0;
    // A block as a store wrote it.
    struct StoredImage
    {
        uint8 fpga = 0;
        uint8 block = 0;
        std::vector<uint8> written;
    };
    StoredImage mLastStore;
    // Whether the converter keeps store's image: its storage read now.
    bool ConverterKeeps(const StoredImage& store);
    // The last store the converter may or may not have taken, until it is
    // read again: whose, what was written, whether the line speaks of it,
    // and the put-backs owed in case it was not taken.
    struct StoreInDoubt
    {
        CConverterId to;
        StoredImage store;
        bool said = false;
        uint64 writeNumber = 0;
        std::vector<OwedWrite*> putBacks;
    };
    std::optional<StoreInDoubt> mStoreInDoubt;
    std::vector<std::unique_ptr<CLutJobOwnerIF>> mLutJobOwners;
};
