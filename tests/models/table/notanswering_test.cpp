// Every simulated model, its converter falling silent or its status replies
// arriving garbled: once the window says the converter is not answering, the
// panel shows nothing of the converter's last status as current and its
// setting controls are off; once the converter answers again, both are back.
//
// What "nothing of the last status" looks like is the panel's own: it is
// measured against the same panel over a converter whose status was never
// read (its status replies garbled from the start). The two must look alike,
// so that what a panel shows while not current cannot depend on what the
// converter said before; and a label that the status fills must show no
// value there (hidden, empty or dashes, an LED unlit), so that neither can
// show a value the converter never gave. A label the panel turns off then
// looks off: no colour of its own keeps it looking current.
//
// Each look is taken with every page of the panel brought to the front in
// turn and the panel's own repeating timers ticked there, so that views
// drawn only on a page in front, from a timer of the panel's (the quad-link
// Timing page), are measured too.
#include "panelrig.h"

#include <QAbstractButton>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>
#include <QTimerEvent>

#include <algorithm>
#include <cctype>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/moduletype.h"
#include "models/modelpanels.h"
#include "protocol/moduletypeid.h"

namespace
{

enum class Fault
{
    kSilent,      // it hears frames and answers none
    kGarbled,     // its status replies arrive as noise, everything else is clean
    kBusyStatus,  // it answers its status reads (register reads) only busy
    kBusyVersion, // it answers the reads of its FPGA versions only busy
};

struct Case
{
    ModuleTypeID mType;
    Fault mFault;
};

std::string CaseName(const Case& c)
{
    const char* const faults[] = {"Silent", "Garbled", "BusyStatus", "BusyVersion"};
    return ModelTestName(c.mType) + faults[int(c.mFault)];
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << CaseName(c);
}

std::vector<Case> EveryModelAndFault()
{
    std::vector<Case> cases;
    for (const ModuleTypeID type : SimulatedModels())
        for (const Fault fault : {Fault::kSilent, Fault::kGarbled})
            cases.push_back({type, fault});
    return cases;
}

// Whether a user sees the widget once its panel is shown: it and every
// parent up to the container are shown, the pages a tab widget keeps behind
// the current one counted as shown (a page the tab widget no longer holds,
// the Debug page outside developer mode, is not).
bool ShownIn(const QWidget* widget, const QWidget* container)
{
    for (const QWidget* w = widget; w != nullptr && w != container; w = w->parentWidget())
    {
        const auto* pages = qobject_cast<const QStackedWidget*>(w->parentWidget());
        const bool page = pages != nullptr && pages->indexOf(const_cast<QWidget*>(w)) >= 0;
        if (w->isHidden() && !page)
            return false;
    }
    return true;
}

// An LED as the forms draw it: unlit.
bool IsUnlitLed(const QImage& picture)
{
    for (const char* name : {"ledoff", "ledoffdot", "ledoffright"})
        if (picture == ModelImage(QLatin1String(name)).toImage())
            return true;
    return false;
}

// The colour a style sheet gives the text, if any ("black", "rgb(0,0,220)").
QString TextColourOf(const QString& style)
{
    static const QRegularExpression colour(QStringLiteral("(?:^|[;{\\s])color\\s*:\\s*([^;}]+)"));
    const QRegularExpressionMatch match = colour.match(style);
    return match.hasMatch() ? match.captured(1).trimmed() : QString();
}

// What one label shows: nothing while it is hidden.
struct LabelLook
{
    QString name;
    bool shown = false;
    bool off = false; // turned off, itself or with a widget it sits in
    QString text;
    QImage picture;
    QString style;

    // Text and picture: what the label says.
    bool SaysTheSame(const LabelLook& other) const
    {
        return shown == other.shown && (!shown || (text == other.text && picture == other.picture));
    }
    bool operator==(const LabelLook& other) const
    {
        return name == other.name && SaysTheSame(other) && (!shown || style == other.style);
    }
    // The same, or a reading that moved between reads (a link's timing
    // drifts by a sample): shown with a value both times, in one colour.
    bool SameOrMoved(const LabelLook& other) const
    {
        if (*this == other)
            return true;
        return name == other.name && shown && other.shown && !SaysNothing() &&
               !other.SaysNothing() && picture == other.picture && style == other.style;
    }
    // Hidden, or nothing but blanks and dashes, or an unlit LED.
    bool SaysNothing() const
    {
        return !shown || ((picture.isNull() || IsUnlitLed(picture)) &&
                          QString(text).remove(QLatin1Char('-')).trimmed().isEmpty());
    }
    // Turned off, and yet in a colour of its own other than grey: a style
    // sheet's colour outweighs the greyed look of a widget that is off.
    bool OffInAColour() const
    {
        const QString colour = TextColourOf(style);
        return shown && off && !colour.isEmpty() && colour != QLatin1String("gray") &&
               colour != QLatin1String("grey");
    }
};

std::ostream& operator<<(std::ostream& out, const LabelLook& look)
{
    if (!look.shown)
        return out << "hidden";
    out << '"' << look.text.toStdString() << '"';
    if (!look.picture.isNull())
        out << " with a picture";
    if (!look.style.isEmpty())
        out << " (" << look.style.toStdString() << ')';
    return out;
}

// Every label of the panel, in the form's order.
std::vector<LabelLook> LabelsOf(const QWidget* container)
{
    std::vector<LabelLook> looks;
    for (const QLabel* label : container->findChildren<QLabel*>())
    {
        LabelLook look;
        look.name = label->objectName();
        look.shown = ShownIn(label, container);
        if (look.shown)
        {
            look.off = !label->isEnabled();
            look.text = label->text();
            const QPixmap picture = label->pixmap(Qt::ReturnByValue);
            if (!picture.isNull())
                look.picture = picture.toImage();
            look.style = label->styleSheet();
        }
        looks.push_back(look);
    }
    return looks;
}

// Label by label, the panel looks now (when) as it did then (thenWhen), but
// the label named besides; with readingsMove, a reading may have moved since.
void ExpectAlike(const std::vector<LabelLook>& now, const char* when,
                 const std::vector<LabelLook>& then, const char* thenWhen,
                 bool readingsMove = false, const QString& besides = QString())
{
    ASSERT_EQ(now.size(), then.size());
    for (size_t i = 0; i < now.size(); ++i)
    {
        if (now[i].name == besides)
            continue;
        EXPECT_TRUE(readingsMove ? now[i].SameOrMoved(then[i]) : now[i] == then[i])
            << now[i].name.toStdString() << " shows " << now[i] << ' ' << when << ", " << then[i]
            << ' ' << thenWhen;
    }
}

// No label the panel turned off looks on.
void ExpectOffLooksOff(const std::vector<LabelLook>& looks, const char* when)
{
    for (const LabelLook& look : looks)
        EXPECT_FALSE(look.OffInAColour())
            << look.name.toStdString() << " shows " << look << ' ' << when << ", though it is off";
}

// The controls a user can reach and use, by name, but those of the Update
// and Info pages every panel shares.
std::vector<QString> EnabledControlsOf(const ModelPanel& panel)
{
    const QWidget* container = panel.Container();
    const QWidget* sharedPages[] = {panel.Common().mUpdatePushButton->parentWidget(),
                                    panel.Common().mInfoNameLineEdit->parentWidget()};
    std::vector<QString> names;
    for (const QWidget* widget : container->findChildren<QWidget*>())
    {
        const auto* edit = qobject_cast<const QLineEdit*>(widget);
        const bool control =
            qobject_cast<const QComboBox*>(widget) ||
            qobject_cast<const QAbstractButton*>(widget) ||
            qobject_cast<const QAbstractSpinBox*>(widget) ||
            qobject_cast<const QAbstractSlider*>(widget) ||
            (edit != nullptr && !edit->isReadOnly() &&
             qobject_cast<const QAbstractSpinBox*>(edit->parentWidget()) == nullptr);
        const bool shared =
            std::any_of(std::begin(sharedPages), std::end(sharedPages),
                        [widget](const QWidget* page) { return page->isAncestorOf(widget); });
        if (control && !shared && widget->isEnabled() && ShownIn(widget, container))
            names.push_back(widget->objectName());
    }
    return names;
}

class NotAnsweringTest : public PanelRig, public ::testing::WithParamInterface<Case>
{
protected:
    // The window with the program's own table over the model's simulated
    // converter, its panel shown.
    void OpenPanel()
    {
        const ModuleTypeID type = GetParam().mType;
        OpenWindow(ModelPanels(), kEndUserMode);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == type; }));
        // Shown, as a user sees it: views that draw only what is in sight draw.
        mWindow->show();
        Poll();
    }

    // The converter answers everything but its status reads, from the
    // start. The one-byte probe of the 12G models' FPGA (register 0) gets
    // its one byte as ever (the first rule that fits shapes the answer), so
    // that their panels go on to read their status.
    void GarbleStatusReads()
    {
        CSimFault probe = CSimFault::On(SimCode::kReadDeviceDataImmediate, CSimFault::kDataCount, 1,
                                        0, kSimForever);
        probe.mAddress = 0;
        probe.mCount = 1;
        mConverter.AddFault(probe);
        mConverter.GarbleAnswers(SimCode::kReadDeviceDataImmediate);
    }

    void StartFault()
    {
        if (GetParam().mFault == Fault::kSilent)
            mConverter.StopAnswering();
        else
            mConverter.GarbleAnswers(SimCode::kReadDeviceDataImmediate);
    }

    void EndFault()
    {
        mConverter.ClearFaults();
        mConverter.ResumeAnswering();
    }

    // One tick of the status timer, as the event loop runs it, and what it
    // left queued (the refresh once the converter is back).
    void Tick()
    {
        ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "StatusTimer", Qt::DirectConnection));
        QCoreApplication::processEvents();
    }

    const ModelPanel& Panel() const { return *mWindow->CurrentPanel(); }

    // Every page in front in turn, the panel's own repeating timers ticked
    // there as their timer events are delivered; then the page shown before.
    void VisitEveryPage()
    {
        QTabWidget* pages = Panel().Common().mGroupBox;
        if (pages == nullptr)
            return;
        const int shown = pages->currentIndex();
        for (int page = 0; page < pages->count(); ++page)
        {
            pages->setCurrentIndex(page);
            for (QTimer* timer : mWindow->CurrentPanel()->findChildren<QTimer*>())
                if (timer->isActive() && !timer->isSingleShot())
                {
                    QTimerEvent tick(timer->timerId());
                    QCoreApplication::sendEvent(timer, &tick);
                }
            QCoreApplication::processEvents();
        }
        pages->setCurrentIndex(shown);
        QCoreApplication::processEvents();
    }

    // The labels once every page was in front.
    std::vector<LabelLook> Labels()
    {
        VisitEveryPage();
        return LabelsOf(Panel().Container());
    }
    bool SaysNotAnswering() const
    {
        return mWindow->StatusText().startsWith(QStringLiteral("The converter is not answering"));
    }
    bool SaysBusy() const
    {
        return mWindow->StatusText().startsWith(
            QStringLiteral("The converter is busy and does not take commands"));
    }
};
} // namespace

TEST_P(NotAnsweringTest, ShowsNoStatusAsCurrentAndTurnsTheControlsOff)
{
    ASSERT_TRUE(SetUpModelConverter(mConverter, GetParam().mType));
    ASSERT_TRUE(AttachSimModel(mConverter, GetParam().mType));

    GarbleStatusReads();
    OpenPanel();
    ASSERT_TRUE(SaysNotAnswering()) << mWindow->StatusText().toStdString();
    const std::vector<LabelLook> neverRead = Labels();
    ExpectOffLooksOff(neverRead, "while the converter's status was never read");
    mWindow.reset();
    EndFault();

    OpenPanel();
    ASSERT_FALSE(SaysNotAnswering()) << mWindow->StatusText().toStdString();
    const std::vector<LabelLook> answering = Labels();
    const std::vector<QString> answeringControls = EnabledControlsOf(Panel());
    ASSERT_EQ(answering.size(), neverRead.size());
    bool statusShown = false;
    for (size_t i = 0; i < answering.size(); ++i)
    {
        if (answering[i].SaysTheSame(neverRead[i]))
            continue;
        statusShown = true;
        EXPECT_TRUE(neverRead[i].SaysNothing())
            << neverRead[i].name.toStdString() << " shows " << neverRead[i]
            << " though the converter's status was never read; it shows " << answering[i]
            << " while the converter answers";
    }
    EXPECT_TRUE(statusShown) << "the converter's status shows nowhere";

    StartFault();
    Tick();
    ASSERT_TRUE(SaysNotAnswering()) << mWindow->StatusText().toStdString();
    const std::vector<LabelLook> notAnswering = Labels();
    ExpectAlike(notAnswering, "once the converter is not answering", neverRead,
                "while its status was never read");
    ExpectOffLooksOff(notAnswering, "once the converter is not answering");
    EXPECT_EQ(EnabledControlsOf(Panel()), std::vector<QString>()) << "controls left on";

    // Back: the window reads the converter afresh.
    EndFault();
    Tick();
    Poll();
    EXPECT_FALSE(SaysNotAnswering()) << mWindow->StatusText().toStdString();
    ExpectAlike(Labels(), "once the converter answers again", answering, "before", true);
    EXPECT_EQ(EnabledControlsOf(Panel()), answeringControls);
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, NotAnsweringTest,
                         ::testing::ValuesIn(EveryModelAndFault()),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return CaseName(info.param); });

namespace
{
class BusyFromTheStartTest : public NotAnsweringTest
{
protected:
    // The window over a converter busy for ever on every status read (a 12G
    // FPGA's probe included) or every version read from the moment it is
    // connected. The busy bound passes on a clock that moves a second at
    // each look.
    void OpenBusyPanel()
    {
        sUserRunMode = kEndUserMode;
        ClearPreferences();
        mConverter.BusyBefore(GetParam().mFault == Fault::kBusyStatus
                                  ? SimCode::kReadDeviceDataImmediate
                                  : SimCode::kReadFPGAFirmwareVersion,
                              kSimBusyForever, kSimForever);
        CSimWindowSetup setup;
        setup.resources = mResources;
        setup.makeLink = [this] { return mLink = new CSimSerialLink(mConverter); };
        setup.discoverAtStart = false;
        mWindow = OpenSimWindow(ModelPanels(), setup);
        Probe().CmdEngine()->mProtocol.SetMonotonicClock([this] { return mClockMs += 1000; });
        mWindow->DiscoverModules();
        WaitForDiscovery(*mWindow);
        ASSERT_TRUE(Connected());
        ASSERT_EQ(Probe().CurrentDeviceUi(), GetParam().mType);
        Tick();
    }
    int64 mClockMs = 0;
};

std::vector<Case> EveryModelBusy()
{
    std::vector<Case> cases;
    for (const ModuleTypeID type : SimulatedModels())
        for (const Fault fault : {Fault::kBusyStatus, Fault::kBusyVersion})
            cases.push_back({type, fault});
    return cases;
}
} // namespace

// A converter that answers its status reads, or the reads of its versions,
// only busy from its connection on is held as a silent one is, though it
// answers everything else, and said to be busy: the panel shows nothing of
// its status as current and its controls are off, until it answers.
TEST_P(BusyFromTheStartTest, ShowsNoStatusAndTurnsTheControlsOffUntilItAnswers)
{
    ASSERT_TRUE(SetUpModelConverter(mConverter, GetParam().mType));
    ASSERT_TRUE(AttachSimModel(mConverter, GetParam().mType));
    GarbleStatusReads();
    OpenPanel();
    const std::vector<LabelLook> neverRead = Labels();
    mWindow.reset();
    EndFault();

    OpenBusyPanel();
    // The summary names the versions as unknown where they were never read.
    const QString summary = GetParam().mFault == Fault::kBusyVersion
                                ? QStringLiteral("mImageSerialNumberLabel")
                                : QString();
    const auto expectBusyLook = [&](const char* when)
    {
        SCOPED_TRACE(when);
        EXPECT_TRUE(SaysBusy()) << mWindow->StatusText().toStdString();
        ExpectAlike(Labels(), "while it answers busy", neverRead, "while its status was never read",
                    false, summary);
        EXPECT_EQ(EnabledControlsOf(Panel()), std::vector<QString>()) << "controls left on";
    };
    expectBusyLook("once connected");
    // What the window does on its own meanwhile, each as its timer runs it:
    // the poll's tries, and the reload of versions it could not read (a
    // converter booting slowly). On a loaded machine either may fall in
    // the middle of a look.
    for (int round = 0; round < 2; ++round)
    {
        Tick();
        expectBusyLook("after a try");
        if (Probe().SlowBootTimer()->isActive())
        {
            Probe().SlowBootTimer()->stop();
            ASSERT_TRUE(QMetaObject::invokeMethod(mWindow.get(), "FixSlowBootDeviceVersion",
                                                  Qt::DirectConnection));
            QCoreApplication::processEvents();
            expectBusyLook("after the versions' reload");
        }
    }

    EndFault();
    Tick();
    Poll();
    EXPECT_FALSE(SaysBusy() || SaysNotAnswering()) << mWindow->StatusText().toStdString();
    EXPECT_NE(EnabledControlsOf(Panel()), std::vector<QString>());
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, BusyFromTheStartTest,
                         ::testing::ValuesIn(EveryModelBusy()),
                         [](const ::testing::TestParamInfo<Case>& info)
                         { return CaseName(info.param); });
