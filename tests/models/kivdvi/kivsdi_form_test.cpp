// The KIV-SDI form as the panel finds it: the widgets it looks up by name,
// where the region pickers go, the placeholder lists it refills, and the
// converter's own region tooltips.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTextEdit>

#include <map>
#include <memory>
#include <string>

#include "models/kivdvi/kivsditooltips.h"
#include "ui_kivsdiui.h"
#include "widgets/vyrcombobox.h"

// Outside any namespace: the macro declares the resource's initialiser.
static void InitKivDviResources()
{
    // Resources linked in from a static library are not registered by themselves; without this
    // call the form's pictures could load as null pixmaps.
    Q_INIT_RESOURCE(kivdvi);
}

namespace
{

// Widgets need a QApplication. The static local creates it on the first call and keeps it for the
// rest of the run, so every Form can call this first.
void EnsureFormApp()
{
    // QApplication keeps a reference to argc and uses argv for its whole life, so these must be
    // static too.
    static int argc = 1;
    static char name[] = "test_kivsdi_form";
    static char* argv[] = {name, nullptr};
    static QApplication app(argc, argv);
}

// The form built into a container, as the window builds it.
struct Form
{
    // The order counts: the application first, then the resources, then the container that
    // setupUi() fills.
    Form()
    {
        EnsureFormApp();
        InitKivDviResources();
        container = std::make_unique<QWidget>();
        // Set before setupUi(), which in uic's generated code names the top widget only when it
        // has no name yet.
        container->setObjectName(QStringLiteral("mKivSdiWidget"));
        ui.setupUi(container.get());
    }
    // Searches the whole tree below the container by class and object name and gives nullptr when
    // nothing matches; the container itself is not searched.
    template <class T> T* Find(const char* name) const
    {
        return container->findChild<T*>(QLatin1String(name));
    }
    // Owns the widgets as their parent; the pointers in ui are valid only as long as it lives.
    std::unique_ptr<QWidget> container;
    Ui_KivSdiUi ui;
};

TEST(KivSdiForm, HoldsEveryWidgetOfItsClassesAndKeepsTheContainerName)
{
    Form form;
    // The form's own widgets: named, and not the parts of a Qt widget.
    std::map<std::string, int> classes;
    // The filter drops unnamed widgets, Qt's own "qt_" parts such as a spin box's inner line edit,
    // and the scroll buttons a QTabBar creates. className() gives the exact class, so a
    // VyrComboBox is counted as that and not as a QComboBox.
    for (QWidget* widget : form.container->findChildren<QWidget*>())
        if (!widget->objectName().isEmpty() &&
            !widget->objectName().startsWith(QLatin1String("qt_")) &&
            !qobject_cast<QTabBar*>(widget->parentWidget()))
            ++classes[widget->metaObject()->className()];
    const std::map<std::string, int> expected = {
        {"QTabWidget", 1}, {"QWidget", 15},     {"QLabel", 90},  {"VyrComboBox", 17},
        {"QSpinBox", 11},  {"QCheckBox", 10},   {"QSlider", 3},  {"QPushButton", 14},
        {"QLineEdit", 10}, {"QProgressBar", 1}, {"QTextEdit", 1}};
    // Comparing whole maps also catches a class that is not listed.
    EXPECT_EQ(classes, expected);
    EXPECT_EQ(form.container->objectName(), QStringLiteral("mKivSdiWidget"));
    EXPECT_EQ(form.container->size(), QSize(709, 470));
    EXPECT_EQ(form.container->sizePolicy().horizontalPolicy(), QSizePolicy::Fixed);
    EXPECT_EQ(form.container->sizePolicy().verticalPolicy(), QSizePolicy::Fixed);
}

TEST(KivSdiForm, PagesComeInOrderWithTheirTitlesAndTheInputPageSpeaksUsEnglish)
{
    Form form;
    // Object name and title, in tab order; the row number is the page index.
    const char* const pages[][2] = {{"mKivSdiInputTab", "Input"},
                                    {"mKivSdiOutputTab", "Output"},
                                    {"tab_2", "Output 2"},
                                    {"tab", "HDMI"},
                                    {"mKivSdiMonitorMatrixTab", "Matrix"},
                                    {"mKivSdiGenlockTab", "Genlock"},
                                    {"mKivSdiAudioTab", "Audio"},
                                    {"mKivSdiUpdateTab", "Update"},
                                    {"mKivSdiInfoTab", "Info"},
                                    {"mKivSdiDebugTab", "Debug"}};
    QTabWidget* tabs = form.ui.mGroupBox;
    // Must stop here on a mismatch, since with more tabs the loop would index pages past its ten
    // rows.
    ASSERT_EQ(tabs->count(), 10);
    // 277 + 193 = 470, so the tabs end at the form's lower edge.
    EXPECT_EQ(tabs->geometry(), QRect(20, 277, 671, 193));
    EXPECT_EQ(tabs->currentIndex(), 0);
    for (int i = 0; i < tabs->count(); ++i)
    {
        EXPECT_EQ(tabs->widget(i)->objectName(), QLatin1String(pages[i][0])) << i;
        EXPECT_EQ(tabs->tabText(i), QLatin1String(pages[i][1])) << i;
    }
    // A locale set on a page passes to the widgets in it, so numbers typed there follow US English
    // rules whatever the system setting.
    EXPECT_EQ(form.ui.mKivSdiInputTab->locale(), QLocale(QLocale::English, QLocale::UnitedStates));
}

// The panel swaps each placeholder for a picker of the same parent, place and name.
TEST(KivSdiForm, RegionPickerPlaceholdersAndTheirInfoLinesSitWhereThePanelLooks)
{
    Form form;
    // Rectangles are relative to the parent, so parent and rectangle together fix a place. An info
    // line starts two pixels below its picker: 10 + 134 = 144, and the line is at 146.
    const struct
    {
        const char* name;
        QWidget* parent;
        QRect rect;
    } cases[] = {
        {"mInScreeProxy", form.ui.mKivSdiInputTab, QRect(410, 10, 231, 134)},
        {"mOutScreeProxy", form.ui.mKivSdiOutputTab, QRect(410, 10, 231, 134)},
        {"mMonitorMatrixScreenProxy", form.ui.mKivSdiMonitorMatrixTab, QRect(410, 10, 231, 134)},
        {"mImageInScreeProxy", form.container.get(), QRect(99, 22, 85, 53)},
        {"mImageOutScreeProxy", form.container.get(), QRect(589, 40, 85, 53)},
        {"mInScreeProxyInfo", form.ui.mKivSdiInputTab, QRect(394, 146, 261, 14)},
        {"mOutScreeProxyInfo", form.ui.mKivSdiOutputTab, QRect(394, 146, 261, 14)},
        {"mImageMainLabel", form.container.get(), QRect(139, 2, 441, 253)},
    };
    for (const auto& c : cases)
    {
        QWidget* widget = form.Find<QWidget>(c.name);
        ASSERT_NE(widget, nullptr) << c.name;
        EXPECT_EQ(widget->parentWidget(), c.parent) << c.name;
        EXPECT_EQ(widget->geometry(), c.rect) << c.name;
    }
    // The picture has the label's own size and so needs no scaling; a resource that failed to load
    // would give a null pixmap of size 0x0.
    EXPECT_EQ(form.ui.mImageMainLabel->pixmap(Qt::ReturnByValue).size(), QSize(441, 253));

    // One of the fixed-aspect and fixed-size pairs shows at a time, in one place.
    EXPECT_EQ(form.ui.mInFixedAspectsComboBox->geometry(), QRect(125, 38, 183, 20));
    EXPECT_EQ(form.ui.mInFixedSizesComboBox->geometry(), QRect(125, 38, 183, 20));
    EXPECT_EQ(form.ui.mInFixedAspectsLabel->geometry(), QRect(-10, 40, 130, 16));
    EXPECT_EQ(form.ui.mInFixedSizesLabel->geometry(), QRect(-10, 40, 130, 16));
}

TEST(KivSdiForm, PictureOverlaysLieAboveThePicture)
{
    Form form;
    QStringList stacking;
    // children() lists sibling widgets from the bottom of the stack to the top, and raise() or
    // lower() moves an entry, so this order is the painting order. Layouts and other non-widgets
    // can be children too and are skipped.
    for (QObject* child : form.container->children())
        if (child->isWidgetType())
            stacking << child->objectName();
    // What matters is what follows mImageMainLabel. The picture spans x 139 to 580 and
    // mImageInScreeProxy x 99 to 184, so if it came earlier, the picker's right part would lie
    // under the picture.
    const QStringList expected = {"mGroupBox",
                                  "mImageSerialNumberLabel",
                                  "mImageMainLabel",
                                  "mImageLogoUsb",
                                  "mImageLogoHdmiOut_2",
                                  "mImageUsbLabel",
                                  "mImageLogoAudioIn",
                                  "mImageSdiIn1aLabel",
                                  "mImageLogoHdmiOut",
                                  "mImageHdmiInEnabledLabel",
                                  "mImageLogoRefIn",
                                  "mImageSdiOutFormat",
                                  "mImageHdmiInRoiLabel",
                                  "mImageSdiOutFitLabel",
                                  "mImageInScreeProxy",
                                  "mImageSdiOutGenLock",
                                  "mImageFrameDelayLabel",
                                  "mImageProcessingLimitLabel",
                                  "mImageProcessingLimitLabel_2",
                                  "mImageSdiIn1aLabel_2",
                                  "mImageLogoAudioIn_2",
                                  "mImageLogoAudioIn_3",
                                  "mImageSdiIn1aLabel_3",
                                  "mImageGenlockFormatLabel",
                                  "mImageOutScreeProxy",
                                  "mAudioSdiStatus",
                                  "mAudioAnalogStatus",
                                  "mAudioHdmiStatus"};
    EXPECT_EQ(stacking, expected);
}

TEST(KivSdiForm, CombosHoldTheirItemsAndTheHdmiChoicesStartOnAuto)
{
    Form form;
    const struct
    {
        const char* name;
        int count;
        const char* first;
        const char* second;
    } cases[] = {
        {"mInConstraintsComboBox", 4, "Fixed Aspect - Output", "Free Form"},
        {"mInFixedAspectsComboBox", 4, "Fixed Aspect - SDI Out", "Free Form"},
        {"mInFixedSizesComboBox", 4, "Fixed Aspect - Output", "Free Form"},
        {"mOutVideoFormatComboBox", 22, "1920x1080p59.94", "525i29.97"},
        {"mOutFitComboBox", 4, "Fixed Aspect - Matte", "Full Screen"},
        {"mRotationComboBox", 4, "Off", "90\\260"},
        {"mMuteBlackComboBox", 2, "Black", "Mute"},
        {"mOutHdmiColRngComboBox", 3, "Auto", "SMPTE"},
        {"mOutHdmiBitDepComboBox", 3, "Auto", "8-bit"},
        {"mOutHdmiFormatComboBox", 4, "Auto", "422 YCbCr"},
        {"mOutHdmiHdmiDviComboBox", 3, "Auto", "HDMI"},
        {"mOutGenlockComboBox", 4, "Free Run", "SDI"},
        {"mAudioAnalogOutMapComboBox", 4, "Ch 1-2", "Ch 3-4"},
        {"mAudioHdmiOutMapComboBox", 5, "Ch 1-8", "Ch 1-2"},
        {"mRowsComboBox", 0, "", ""},
        {"mColumnsComboBox", 0, "", ""},
        {"mBezelComboBox", 0, "", ""},
    };
    for (const auto& c : cases)
    {
        auto* combo = form.Find<VyrComboBox>(c.name);
        ASSERT_NE(combo, nullptr) << c.name;
        // Counts are those of the form alone: the panel refills some lists later, so
        // mOutVideoFormatComboBox has 22 items here and 16 in the panel test.
        EXPECT_EQ(combo->count(), c.count) << c.name;
        // itemText() returns an empty string for an index past the end, so the lists without items
        // need no case of their own.
        EXPECT_EQ(combo->itemText(0), QLatin1String(c.first)) << c.name;
        EXPECT_EQ(combo->itemText(1), QLatin1String(c.second)) << c.name;
    }
    for (VyrComboBox* combo :
         {form.ui.mOutFitComboBox, form.ui.mOutHdmiColRngComboBox, form.ui.mOutHdmiBitDepComboBox,
          form.ui.mOutHdmiFormatComboBox, form.ui.mOutHdmiHdmiDviComboBox})
        EXPECT_EQ(combo->currentIndex(), 0) << combo->objectName().toStdString();
}

// The form leaves spin boxes and sliders apart: the panel couples them.
TEST(KivSdiForm, NumbersStartInTheirRanges)
{
    Form form;
    const struct
    {
        QSpinBox* spin;
        int min, max, value;
    } spins[] = {
        {form.ui.mInXOffsetSpinner, 0, 9999, 0},   {form.ui.mInWidthSpinner, 0, 1920, 720},
        {form.ui.mInHeightSpinner, 0, 1200, 480},  {form.ui.mOutYOffsetSpinner, 0, 9999, 0},
        {form.ui.mOutWidthSpinner, 0, 1920, 720},  {form.ui.mOutHeightSpinner, 0, 1200, 480},
        {form.ui.mOutHDelaySpinner, 0, 4095, 720}, {form.ui.mOutVDelaySpinner, 0, 4095, 720},
        {form.ui.mAudioMuteDelaySpinBox, 0, 15, 0}};
    for (const auto& s : spins)
    {
        const std::string name = s.spin->objectName().toStdString();
        EXPECT_EQ(s.spin->minimum(), s.min) << name;
        EXPECT_EQ(s.spin->maximum(), s.max) << name;
        // A QSpinBox starts with a maximum of 99 and clamps what it is given, so a start value of
        // 720 holds only if the form sets the maximum first.
        EXPECT_EQ(s.spin->value(), s.value) << name;
    }
    // The sliders end at 80 while their spin boxes go to 4095, so a value of one cannot be passed
    // to the other unconverted.
    for (QSlider* slider : {form.ui.mOutHDelaySlider, form.ui.mOutVDelaySlider})
    {
        EXPECT_EQ(slider->maximum(), 80);
        EXPECT_EQ(slider->value(), 0);
    }
    // Same maximum as its spin box: 15 is the most that the four bits of this delay hold.
    EXPECT_EQ(form.ui.mAudioMuteDelaySlider->maximum(), 15);
    EXPECT_EQ(form.ui.mInfoNameLineEdit->maxLength(), 16);
    EXPECT_EQ(form.ui.mInfoTypeLineEdit->maxLength(), 8);
    EXPECT_TRUE(form.ui.mInfoTypeLineEdit->isReadOnly());
    EXPECT_FALSE(form.ui.mInfoNameLineEdit->isReadOnly());
    EXPECT_EQ(form.ui.mUpdateProgressProgressBar->maximum(), 320);
}

TEST(KivSdiToolTips, SixEntriesAreTheConvertersOwnTheRestStayTheFamilys)
{
    // Each entry gets its own text, so that an entry moved to another index is noticed.
    QStringList family;
    for (int i = 0; i < 5; ++i)
        family << QStringLiteral("family %1").arg(i);

    // Entries 1 and 2 are replaced; 0, 3 and 4 pass through.
    const QStringList types = KivSdiRegionTypeToolTips(family);
    ASSERT_EQ(types.size(), 5);
    EXPECT_EQ(types[0], family[0]);
    EXPECT_EQ(types[1], kivsdiTTIn1);
    EXPECT_EQ(types[2], kivsdiTTIn2);
    EXPECT_EQ(types.mid(3), family.mid(3));

    // Here just entry 0 is kept. With the two above, these four make the six of the test's name.
    const QStringList fits = KivSdiFitToolTips(family);
    EXPECT_EQ(fits,
              QStringList({family[0], kivsdiTTOut1, kivsdiTTOut2, kivsdiTTOut3, kivsdiTTOut4}));

    // A short list loses nothing and gains nothing.
    EXPECT_EQ(KivSdiFitToolTips({family[0]}), QStringList({family[0]}));

    // Matched letter for letter; the panel test also looks for "arbitrarysized" to recognise this
    // tooltip.
    EXPECT_TRUE(kivsdiTTIn1.contains(QLatin1String("arbitrarysized ROI with no constraints.")));
    EXPECT_TRUE(kivsdiTTOut2.contains(
        QLatin1String("fit outputgeometry. This may change aspect ratioof ROI image.</p>")));
    EXPECT_TRUE(kivsdiTTOut2.contains(QLatin1String("-qt-paragraph-type:empty;")));
    // The line feeds stay inside the one paragraph.
    EXPECT_TRUE(kivsdiTTOut1.contains(
        QLatin1String("aspect ratio.\n\n Matting may occur if input aspect ratio does not match")));
    // The trailing space makes this count opening tags with attributes and not closing ones; a
    // count of two means that the line feeds have not split the text into further paragraphs.
    EXPECT_EQ(kivsdiTTOut1.count(QLatin1String("<p ")), 2);
}

} // namespace
