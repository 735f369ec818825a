// The real table of model panels: every row's container is in the window,
// no id has two rows, each row's panel is built and set up, each row's type
// has its update minutes and manual, and each row's block is as long as the
// model's definition file says.
#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>

#include <memory>
#include <set>

#include "app/modelpanel.h"
#include "apphelpers.h"
#include "blockrig.h"
#include "catalogue/moduletype.h"
#include "models/modelpanels.h"
#include "simwindow.h"

namespace
{
// The length a block write announces to the converter (frame bytes 5 and 6).
int AnnouncedLength(const std::vector<uint8>& frame)
{
    return frame.size() >= 7 ? frame[5] << 8 | frame[6] : -1;
}

// A converter made from the model's files, with an engine on its link.
class CModelFilesRig : public BlockRig
{
public:
    explicit CModelFilesRig(ModuleTypeID id) : mLoaded(SetUpModelConverter(mSim, id))
    {
        OpenEngine();
    }
    ::testing::AssertionResult mLoaded;
};

// The window with every panel, over a converter that is never discovered.
std::unique_ptr<MainWindow> OpenIdleWindow(CSimConverter& idle)
{
    EnsureApp();
    CSimWindowSetup setup;
    setup.resources = ProgramResources();
    setup.discoverAtStart = false;
    setup.makeLink = [&idle] { return new CSimSerialLink(idle); };
    return OpenSimWindow(ModelPanels(), setup);
}

// The smallest rectangle that holds the picture's artwork: every pixel that
// is neither transparent nor the colour of its top-left corner (a backdrop).
QRect ArtworkOf(const QPixmap& picture)
{
    const QImage image = picture.toImage().convertToFormat(QImage::Format_ARGB32);
    const QRgb backdrop = image.pixel(0, 0);
    QRect art;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
        {
            const QRgb pixel = image.pixel(x, y);
            if (qAlpha(pixel) != 0 && pixel != backdrop)
                art |= QRect(x, y, 1, 1);
        }
    return art;
}

} // namespace

TEST(ModelPanelTable, IdsAreUniqueAndEveryRowIsComplete)
{
    std::set<ModuleTypeID> seen;
    for (const ModelPanelRow& row : ModelPanels())
    {
        ASSERT_FALSE(row.ids.empty());
        SCOPED_TRACE(row.ids.front());
        EXPECT_NE(row.container, nullptr);
        EXPECT_TRUE(bool(row.makePanel));
        EXPECT_TRUE(bool(row.makeBlock));
        for (ModuleTypeID id : row.ids)
        {
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " has two rows";
            // The window shows that id's panel when no converter is connected.
            EXPECT_NE(int(id), kNoDeviceUi)
                << "id " << id << " is the no-converter panel's (kNoDeviceUi)";
        }
    }
}

// A type row left out of the catalogue's table reads as zeros: no minutes
// for the update's confirmation and nothing for Help > Manual.
TEST(ModelPanelTable, EveryPanelsTypeHasUpdateMinutesAndAManual)
{
    for (const ModelPanelRow& row : ModelPanels())
        for (ModuleTypeID id : row.ids)
        {
            SCOPED_TRACE(id);
            ASSERT_GT(id, kUnknownModuleType);
            ASSERT_LT(id, kModuleTypeCount);
            const CModuleType::ModuleTypeRow& type = CModuleType::_moduleTypeIDNames[id];
            EXPECT_EQ(type.mID, id);
            EXPECT_GT(type.mUpdateMinutes, 0);
            ASSERT_NE(type.mManual, nullptr);
            EXPECT_TRUE(QString::fromLatin1(type.mManual).endsWith(QLatin1String(".pdf")))
                << type.mManual;
        }
}

TEST(ModelPanelTable, EveryPanelIsBuiltIntoItsContainerAndSetUp)
{
    EnsureApp();
    CSimConverter idle;
    CSimWindowSetup setup;
    setup.resources = ProgramResources();
    setup.discoverAtStart = false;
    setup.makeLink = [&idle] { return new CSimSerialLink(idle); };
    const std::unique_ptr<MainWindow> window = OpenSimWindow(ModelPanels(), setup);
    const ModelPanel* unknown = window->PanelFor(kNoDeviceUi);
    for (const ModelPanelRow& row : ModelPanels())
    {
        SCOPED_TRACE(row.container);
        auto* container =
            window->centralWidget()->findChild<QWidget*>(QLatin1String(row.container));
        ASSERT_NE(container, nullptr) << "the window has no such container";
        for (ModuleTypeID id : row.ids)
        {
            const ModelPanel* panel = window->PanelFor(id);
            ASSERT_NE(panel, unknown)
                << "id " << id << " and no converter (id " << kNoDeviceUi << ") get one panel";
            EXPECT_EQ(panel->Container(), container);
            // InitUi ran: the shared pages are wired.
            EXPECT_NE(panel->Common().mGroupBox, nullptr);
            EXPECT_NE(panel->Common().mUpdatePushButton, nullptr);
        }
    }
}

// The page a panel opens on: the remembered page where its set-up restores
// it, else the page its form makes current. Only the RUK-12G's form makes
// a page other than the first current (its Audio page) and keeps it.
QString OpeningPage(const ModelPanelRow& row, int remembered)
{
    if (QLatin1String(row.container) == QLatin1String("mRuk12GWidget"))
        return QStringLiteral("Audio");
    for (const char* keeper : {"mRuk4kWidget", "mZuntWidget", "mZuntFullWidget", "mPelkWidget",
                               "mZeb4KWidget"})
        if (QLatin1String(row.container) == QLatin1String(keeper))
            return QString();
    return QString::number(remembered);
}

// Whether the panel shows the page it opens on with this page remembered.
::testing::AssertionResult OnOpeningPage(const ModelPanelRow& row, const QTabWidget* pages,
                                         int remembered)
{
    if (!pages)
        return ::testing::AssertionFailure() << "no pages";
    const QString expected = OpeningPage(row, remembered);
    const QString shown = pages->tabText(pages->currentIndex());
    const bool opened = expected.isEmpty()         ? pages->currentIndex() == 0
                        : expected.at(0).isDigit() ? pages->currentIndex() == expected.toInt()
                                                   : shown == expected;
    if (opened)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "opens on " << shown.toStdString();
}

// The window with every panel, with this page remembered by the preferences.
std::unique_ptr<MainWindow> OpenIdleWindowRemembering(CSimConverter& idle, int remembered)
{
    EnsureApp();
    ClearPreferences();
    QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("Vyr"),
              QStringLiteral("Vyr Trimdeck"))
        .setValue(QStringLiteral("currentTabIndex"), remembered);
    return OpenIdleWindow(idle);
}

// With no page remembered and with the third page remembered, every panel
// opens on its opening page.
TEST(ModelPanelTable, EveryPanelOpensOnItsOpeningPage)
{
    for (const int remembered : {0, 2})
    {
        SCOPED_TRACE(remembered);
        CSimConverter idle;
        const std::unique_ptr<MainWindow> window = OpenIdleWindowRemembering(idle, remembered);
        for (const ModelPanelRow& row : ModelPanels())
        {
            SCOPED_TRACE(row.container);
            EXPECT_TRUE(OnOpeningPage(row, window->PanelFor(row.ids.front())->Common().mGroupBox,
                                      remembered));
        }
    }
}

// A panel is built when it is first shown: one shown after the user chose a
// page of another opens on the page the preferences remembered all the same,
// and the page chosen stays the one the window remembers for the next start.
TEST(ModelPanelTable, APanelFirstShownAfterAPageChangeOpensOnTheRememberedPage)
{
    for (const int remembered : {0, 1})
    {
        SCOPED_TRACE(remembered);
        CSimConverter idle;
        const std::unique_ptr<MainWindow> window = OpenIdleWindowRemembering(idle, remembered);
        QTabWidget* chosen = window->PanelFor(kPav3GModuleType)->Common().mGroupBox;
        ASSERT_NE(chosen, nullptr);
        int info = -1;
        for (int page = 0; page < chosen->count(); ++page)
            if (chosen->tabText(page) == QLatin1String("Info"))
                info = page;
        ASSERT_GT(info, 1);
        chosen->setCurrentIndex(info);
        for (const ModelPanelRow& row : ModelPanels())
        {
            if (row.ids.front() == kPav3GModuleType)
                continue;
            SCOPED_TRACE(row.container);
            EXPECT_TRUE(OnOpeningPage(row, window->PanelFor(row.ids.front())->Common().mGroupBox,
                                      remembered));
        }
        EXPECT_EQ(CWindowProbe(*window).CurrentTabIndex(), info);
    }
}

// A picture cut by its label loses its edges, and the captions fitted to the
// picture then stand beside it instead of on it.
TEST(ModelPanelTable, EveryPictureShowsWhole)
{
    CSimConverter idle;
    const std::unique_ptr<MainWindow> window = OpenIdleWindow(idle);
    for (const ModelPanelRow& row : ModelPanels())
        for (const QLabel* label :
             window->PanelFor(row.ids.front())->Container()->findChildren<QLabel*>())
        {
            const QPixmap picture = label->pixmap(Qt::ReturnByValue);
            if (picture.isNull() || label->hasScaledContents())
                continue;
            // Where QLabel draws the picture.
            const QRect shown = QStyle::alignedRect(
                label->layoutDirection(),
                QStyle::visualAlignment(label->layoutDirection(), label->alignment()),
                picture.size(), label->contentsRect());
            const QRect art = ArtworkOf(picture).translated(shown.topLeft());
            EXPECT_TRUE(label->contentsRect().contains(art))
                << row.container << " " << label->objectName().toStdString() << " artwork "
                << art.x() << "," << art.y() << " " << art.width() << "x" << art.height() << " in "
                << label->width() << "x" << label->height();
        }
}

TEST(ModelPanelTable, EveryBlockIsAsLongAsItsDefinition)
{
    for (const ModelPanelRow& row : ModelPanels())
    {
        const ModuleTypeID id = row.ids.front();
        SCOPED_TRACE(id);
        CModelFilesRig rig(id);
        ASSERT_TRUE(rig.mLoaded);
        const int definition = int(rig.Stored().size());
        ASSERT_GT(definition, 0);
        std::unique_ptr<CConfigBlockIF> block = row.makeBlock(*rig.mEngine);
        ASSERT_NE(block, nullptr);
        block->StreamOut(rig.Protocol());
        const auto writes = rig.mSim.FramesWithCode(SimCode::kWriteConfigData);
        ASSERT_FALSE(writes.empty());
        EXPECT_EQ(AnnouncedLength(writes.back()), definition);
        EXPECT_EQ(rig.Stored().size(), size_t(definition));
    }
}
