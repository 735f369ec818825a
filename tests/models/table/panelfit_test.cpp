// Every panel's texts show whole: a label's text (at its font) stays inside
// its rectangle and its parents (a hidden label's too, with the text it
// will show), stands on one plain colour of what lies under it (a picture's
// body, a page), so that it touches no drawing, combo box or frame, crosses
// no other text and is covered by no widget stacked over it; no two
// controls overlap. Walked page by page over the whole panel, on the idle
// window (the forms' own texts), over each model's simulated converter (the
// texts its status gives), after the choices of a user's that show more,
// and with the longest status texts a label is given. A tab bar shows all
// its tabs without scrolling. Lines of status stacked beside a picture end
// at one edge. A group box stands inside its page, or inside the box around
// it, clear of that box's title and frame.
//
// The few faults still known are listed with their reason (kKnownFaults) and
// left out of the whole-house walks; the texts and controls once mended are
// also held one by one, each at its longest text.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetricsF>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTabBar>
#include <QTabWidget>
#include <QTextDocument>
#include <QTextEdit>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "catalogue/moduletype.h"
#include "discovery/updatetexts.h"
#include "engine/cmdengine.h"
#include "models/modelpanels.h"
#include "panelrig.h"
#include "protocol/commprotocol.h"
#include "simmodels.h"

namespace
{
using Faults = std::set<std::string>;

std::string Name(const QWidget* widget)
{
    return widget->objectName().toStdString();
}

std::string Describe(const QRect& r)
{
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

bool IsRichText(const QLabel* label)
{
    return label->textFormat() == Qt::RichText ||
           (label->textFormat() == Qt::AutoText && Qt::mightBeRichText(label->text()));
}

// A label that paints its own ground: what lies under it does not matter.
bool PaintsItsGround(const QLabel* label)
{
    return label->autoFillBackground() ||
           label->styleSheet().contains(QLatin1String("background"), Qt::CaseInsensitive);
}

// A label with a text of its own (not a picture, not empty). A rich text of
// empty paragraphs, as a form may hold for a label the panel fills later,
// draws nothing.
bool HasText(const QLabel* label)
{
    if (!label->pixmap(Qt::ReturnByValue).isNull())
        return false;
    if (!IsRichText(label))
        return !label->text().trimmed().isEmpty();
    QTextDocument document;
    document.setHtml(label->text());
    return !document.toPlainText().trimmed().isEmpty();
}

// A label drawn with a text of its own.
bool ShowsText(const QLabel* label, const QWidget* surface)
{
    return label->isVisibleTo(surface) && HasText(label);
}

// Where the label's text is drawn, in the label's coordinates: the ink of a
// plain text, the whole laid-out block of a rich text.
QRect TextRect(const QLabel* label)
{
    const int m = label->margin();
    const QRect area = label->contentsRect().adjusted(m, m, -m, -m);
    const Qt::Alignment align =
        QStyle::visualAlignment(label->layoutDirection(), label->alignment());
    if (IsRichText(label))
    {
        QTextDocument document;
        document.setDefaultFont(label->font());
        document.setDocumentMargin(0);
        document.setHtml(label->text());
        if (label->wordWrap())
            document.setTextWidth(area.width());
        const QSize size(int(document.idealWidth() + 0.5), int(document.size().height() + 0.5));
        return QStyle::alignedRect(label->layoutDirection(), align, size, area);
    }
    const QFontMetrics metrics(label->font());
    const int flags = int(align) | (label->wordWrap() ? Qt::TextWordWrap : 0);
    const QRect block = metrics.boundingRect(area, flags, label->text());
    if (label->wordWrap() || label->text().contains(QLatin1Char('\n')))
        return block;
    // One line: across its advance, from the top to the bottom of its ink.
    const QRect ink = metrics.tightBoundingRect(label->text());
    const int baseline = block.top() + metrics.ascent();
    return QRect(block.left(), baseline + ink.top(), block.width(), ink.height());
}

// The surface with these widgets hidden: what they stand on.
template <class Widget> QImage Backdrop(QWidget* surface, const std::vector<Widget*>& widgets)
{
    for (Widget* widget : widgets)
        widget->hide();
    const QImage image = surface->grab().toImage().convertToFormat(QImage::Format_RGB32);
    for (Widget* widget : widgets)
        widget->show();
    return image;
}

// The pixels of the area that differ from its first one: empty where the
// area is of one colour.
QRect Unlike(const QImage& image, const QRect& area)
{
    const QRect inside = area & image.rect();
    QRect unlike;
    if (inside.isEmpty())
        return unlike;
    const QRgb ground = image.pixel(inside.topLeft());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (image.pixel(x, y) != ground)
                unlike |= QRect(x, y, 1, 1);
    return unlike;
}

// Where a label's text stands: inside its label (a label the panel shows
// later too: its text is the one it will show), and inside every parent up
// to top (the panel's edge, a page, a group box).
void CheckTextPlace(const QLabel* label, const QRect& text, const QWidget* top,
                    const std::string& what, Faults& faults)
{
    // The ink measured may stand a pixel off what is drawn.
    if (!label->rect().adjusted(-1, -1, 1, 1).contains(text))
        faults.insert(what + " text " + Describe(text) + " wider than its label " +
                      Describe(label->rect()));
    for (const QWidget* w = label; w != top; w = w->parentWidget())
    {
        const QWidget* parent = w->parentWidget();
        const QRect inParent = QRect(label->mapTo(parent, text.topLeft()), text.size());
        if (!parent->rect().adjusted(-1, -1, 1, 1).contains(inParent))
        {
            faults.insert(what + " text " + Describe(inParent) + " leaves " + Name(parent) + " " +
                          Describe(parent->rect()));
            return;
        }
    }
}

// Widgets laid over others on purpose: what lies under them is not to be
// read while they show.
struct Curtain
{
    const char* container;
    const char* widget;
};
const Curtain kCurtains[] = {
    // "Warning: Safeboot" blacks the picture out while the converter runs its
    // safe boot; the refresh hides it otherwise.
    {"mZeb4KWidget", "mImageSafebootWarningLabel"},
};

bool IsCurtain(const QWidget* widget, const QWidget* top)
{
    for (const Curtain& curtain : kCurtains)
        if (top->objectName() == QLatin1String(curtain.container) &&
            widget->objectName() == QLatin1String(curtain.widget))
            return true;
    return false;
}

// The widgets stacked over the label's text: its later siblings, and those
// of each of its parents up to top, whose rectangles meet the text.
std::vector<QWidget*> StackedOver(QLabel* label, const QRect& text, const QWidget* top)
{
    std::vector<QWidget*> over;
    for (QWidget* w = label; w != top; w = w->parentWidget())
    {
        const QWidget* parent = w->parentWidget();
        const QRect inParent(label->mapTo(parent, text.topLeft()), text.size());
        const QObjectList& siblings = parent->children();
        for (int i = siblings.indexOf(w) + 1; i < siblings.size(); ++i)
        {
            auto* sibling = qobject_cast<QWidget*>(siblings[i]);
            if (sibling && !sibling->isWindow() && sibling->isVisibleTo(top) &&
                !IsCurtain(sibling, top) && sibling->geometry().intersects(inParent))
                over.push_back(sibling);
        }
    }
    return over;
}

// The pixels of the label's text (in top's coordinates) that the widgets
// over it hide: where the label draws with them hidden and draws nothing
// with them shown. A frame, group box or page over the text hides nothing
// where it draws nothing.
QRect Covered(QLabel* label, const QRect& text, QWidget* top, const std::vector<QWidget*>& over)
{
    const QRect area = QRect(label->mapTo(top, text.topLeft()), text.size()) & top->rect();
    if (area.isEmpty() || over.empty())
        return QRect();
    const auto grab = [&]
    { return top->grab(area).toImage().convertToFormat(QImage::Format_RGB32); };
    const QImage shown = grab();
    label->hide();
    const QImage ground = grab();
    for (QWidget* widget : over)
        widget->hide();
    const QImage bareGround = grab();
    label->show();
    const QImage bare = grab();
    for (QWidget* widget : over)
        widget->show();
    QRect covered;
    for (int y = 0; y < bare.height(); ++y)
        for (int x = 0; x < bare.width(); ++x)
            if (bare.pixel(x, y) != bareGround.pixel(x, y) &&
                shown.pixel(x, y) == ground.pixel(x, y))
                covered |= QRect(x, y, 1, 1);
    return covered.translated(area.topLeft());
}

// The widgets by name, or by class where the panel made one without a name.
std::string Names(const std::vector<QWidget*>& widgets)
{
    std::string names;
    for (const QWidget* widget : widgets)
        names += (names.empty() ? "" : ", ") + (widget->objectName().isEmpty()
                                                    ? std::string(widget->metaObject()->className())
                                                    : Name(widget));
    return names;
}

bool IsControl(const QWidget* widget)
{
    return qobject_cast<const QPushButton*>(widget) || qobject_cast<const QComboBox*>(widget) ||
           qobject_cast<const QLineEdit*>(widget) || qobject_cast<const QAbstractSpinBox*>(widget) ||
           qobject_cast<const QTextEdit*>(widget);
}

// The faults of the widgets directly on one surface (a form, page or group box).
void CheckSurface(QWidget* surface, QWidget* top, const std::string& where, Faults& faults)
{
    std::vector<QLabel*> labels;
    std::vector<QWidget*> controls;
    for (QObject* child : surface->children())
    {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow())
            continue;
        widget->ensurePolished(); // the font its style sheet gives
        auto* label = qobject_cast<QLabel*>(widget);
        if (label && label->isHidden() && HasText(label))
            CheckTextPlace(label, TextRect(label), top,
                           where + " " + Name(label) + " (hidden) \"" +
                               label->text().left(40).toStdString() + "\"",
                           faults);
        if (!widget->isVisibleTo(top))
            continue;
        if (label && ShowsText(label, top))
            labels.push_back(label);
        else if (IsControl(widget))
            controls.push_back(widget);
    }

    for (size_t i = 0; i < controls.size(); ++i)
        for (size_t j = i + 1; j < controls.size(); ++j)
            if (controls[i]->geometry().intersects(controls[j]->geometry()))
                faults.insert(where + " " + Name(controls[i]) + " overlaps " + Name(controls[j]));

    if (labels.empty())
        return;
    const QImage ground = Backdrop(surface, labels);
    std::vector<QRect> texts;
    for (QLabel* label : labels)
    {
        const std::string what =
            where + " " + Name(label) + " \"" + label->text().left(40).toStdString() + "\"";
        const QRect text = TextRect(label);
        texts.push_back(text.translated(label->pos()));
        CheckTextPlace(label, text, top, what, faults);
        const std::vector<QWidget*> over = StackedOver(label, text, top);
        const QRect covered = Covered(label, text, top, over);
        if (!covered.isEmpty())
            faults.insert(what + " text covered by " + Names(over) + " at " + Describe(covered));
        const QRect unlike = Unlike(ground, texts.back());
        if (!PaintsItsGround(label) && !unlike.isEmpty())
            faults.insert(what + " text " + Describe(texts.back()) + " stands on a drawing, " +
                          "frame or control at " + Describe(unlike));
    }
    for (size_t i = 0; i < texts.size(); ++i)
        for (size_t j = i + 1; j < texts.size(); ++j)
            if (texts[i].intersects(texts[j]))
                faults.insert(where + " " + Name(labels[i]) + " text crosses " + Name(labels[j]));
}

void CheckTree(QWidget* widget, QWidget* top, const std::string& where, Faults& faults)
{
    CheckSurface(widget, top, where, faults);
    for (QObject* child : widget->children())
    {
        auto* inner = qobject_cast<QWidget*>(child);
        if (inner && !inner->isWindow() && inner->isVisibleTo(top) && !inner->children().isEmpty())
            CheckTree(inner, top, where, faults);
    }
}

// A tab bar shows every page's tab at once: one wider than its tab widget
// scrolls, and the last pages hide behind its arrows.
void CheckTabBar(const QTabWidget* tabs, const std::string& where, Faults& faults)
{
    const int needed = tabs->tabBar()->sizeHint().width();
    if (needed > tabs->width())
        faults.insert(where + " " + Name(tabs) + " tabs need " + std::to_string(needed) +
                      " px of " + std::to_string(tabs->width()));
}

// Every page of every tab widget made current in turn, the whole panel
// checked each time: a page may show widgets outside its tab widget too.
Faults FitFaults(QWidget* container)
{
    Faults faults;
    const std::string where = Name(container);
    CheckTree(container, container, where, faults);
    for (QTabWidget* tabs : container->findChildren<QTabWidget*>())
    {
        CheckTabBar(tabs, where, faults);
        const int shown = tabs->currentIndex();
        for (int page = 0; page < tabs->count(); ++page)
        {
            tabs->setCurrentIndex(page);
            CheckTree(container, container, where + "/" + tabs->tabText(page).toStdString(),
                      faults);
        }
        tabs->setCurrentIndex(shown);
    }
    return faults;
}

std::string Listed(const Faults& faults)
{
    std::string text;
    for (const std::string& fault : faults)
        text += "\n  " + fault;
    return text;
}

// The longest texts the status display gives a label, where the converters
// a simulator plays do not show them.
struct LongestText
{
    const char* container;
    const char* label;
    const char* text;
};
const LongestText kLongestTexts[] = {
    {"mFenwix4Widget", "mImageAnalogOutCmpstFormatLabel", "2Kx1080p29.97"},
    {"mFenwix4Widget", "mImageAnalogOutFormatLabel", "2Kx1080p29.97"},
    {"mFenwix4Widget", "mImageSdiOutFormatLabel", "2Kx1080p29.97"},
    {"mZuntWidget", "mEotfStatTag", "SDR"},
    {"mZuntWidget", "mExtColorStatTag", "BT.709"},
};

class PanelFitTest : public PanelRig
{
protected:
    // The built panel whose container has this object name (panels are
    // built when first asked for).
    QWidget* Container(const char* name)
    {
        for (const ModelPanelRow& row : ModelPanels())
            if (std::string(row.container) == name)
                return mWindow->PanelFor(row.ids.front())->Container();
        return nullptr;
    }
};

// The faults that name the widget.
Faults FaultsOf(const Faults& faults, const std::string& name)
{
    Faults named;
    for (const std::string& fault : faults)
        if (fault.find(" " + name + " ") != std::string::npos ||
            (fault.size() > name.size() &&
             fault.compare(fault.size() - name.size() - 1, std::string::npos, " " + name) == 0))
            named.insert(fault);
    return named;
}

// Faults the walks still find, each with why it stands: a label of a container
// whose fault lines are left out of the whole-house walks.
struct KnownFault
{
    const char* container;
    const char* widget;
};
const KnownFault kKnownFaults[] = {
    // The form's sample text "Color Space: YCbCr 4:2:2" is 138 px where 132 px
    // lie between the SDI connectors and the picture's frame; the status
    // display writes its place before the panel is first shown, and its
    // longest text, "Color Space: Unknown", fits.
    {"mTeskRxSdiWidget", "mImageSdiOut1ColorSpaceLabel"},
    {"mTeskRxSdiWidget", "mImageSdiOut2ColorSpaceLabel"},
    {"mTeskRxSdiWidget", "mImageSdiOut3ColorSpaceLabel"},
    {"mTeskRxSdiWidget", "mImageSdiOut4ColorSpaceLabel"},
};

// The faults of a container but the known ones.
Faults Unknown(const Faults& faults)
{
    Faults unknown;
    for (const std::string& fault : faults)
    {
        bool known = false;
        for (const KnownFault& k : kKnownFaults)
            known = known || (fault.rfind(k.container, 0) == 0 &&
                              fault.find(std::string(" ") + k.widget + " ") != std::string::npos);
        if (!known)
            unknown.insert(fault);
    }
    return unknown;
}

// Texts and controls that once spilled, with the text they show at their
// longest (none: the form's own); a label the status display may hide is
// shown for the check.
struct MendedWidget
{
    const char* container;
    const char* widget;
    const char* text;
};
const MendedWidget kMendedWidgets[] = {
    {"mFenwix4Widget", "mImageAnalogOutCmpstFormatLabel", "2Kx1080p29.97"},
    {"mZebWidget", "mImageHdmiOutProtocolLabel", "HDMI"},
    {"mZebWidget", "mZebImageUSBStatusLabel", "Connected"},
    {"mFsWispWidget", "mImageHdmiOutProtocolLabel", "HDMI"},
    {"mFsWispWidget", "mZebImageUSBStatusLabel", "Connected"},
    {"mPavPlusWidget", "mImageSdiIn1FormatLabel", "1920x1080i59.94  3G-A"},
    {"mPavFiberWidget", "mImageSdiIn1FormatLabel", "1920x1080i59.94  3G-A"},
    {"mPav4kPlusWidget", "mSdrHdrTag", nullptr},
    {"mPav4kPlusWidget", "mWcgEnableTag", nullptr},
    {"mOG3gOXWidget", "mImageSdiInFormatLabel", "1080i59.94"},
    {"mOG3gOXWidget", "mImageSdiOutFormatLabel", "1080i59.94"},
    {"mZuntWidget", "mEotfStatTag", "SDR"},
    {"mZuntWidget", "mExtColorStatTag", "BT.709"},
    {"mTulvaWidget", "mInfoSetNamePushButton", nullptr},
    {"mTulvaWidget", "mInfoSetTypePushButton", nullptr},
    {"mTulvaWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mTeskRxSdiWidget", "mInfoSetNamePushButton", nullptr},
    {"mTeskRxSdiWidget", "mInfoSetTypePushButton", nullptr},
    {"mTeskRxSdiWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mZuntWidget", "mEotfStatTag", "Trad. Gamma SDR"},
    {"mZuntWidget", "mExtColorStatTag", "Color VANC Pkt"},
    {"mZuntWidget", "mCheckSeepromLabel", nullptr},
    {"mZuntWidget", "mInfoSetTypePushButton", nullptr},
    {"mZuntWidget", "mInfoRecallTypePushButton", nullptr},
    {"mZuntWidget", "mInfoSetSnPushButton", nullptr},
    {"mZuntWidget", "mInfoRecallSnPushButton", nullptr},
    {"mZuntFullWidget", "mInfoSetTypePushButton", nullptr},
    {"mZuntFullWidget", "mInfoRecallTypePushButton", nullptr},
    {"mZuntFullWidget", "mInfoSetSnPushButton", nullptr},
    {"mZuntFullWidget", "mInfoRecallSnPushButton", nullptr},
    {"mPelkWidget", "mInfoSetTypePushButton", nullptr},
    {"mPelkWidget", "mInfoRecallTypePushButton", nullptr},
    {"mPelkWidget", "mInfoSetSnPushButton", nullptr},
    {"mPelkWidget", "mInfoRecallSnPushButton", nullptr},
    {"mZeb4KWidget", "mInfoSetTypePushButton", nullptr},
    {"mZeb4KWidget", "mInfoRecallTypePushButton", nullptr},
    {"mZeb4KWidget", "mInfoSetSnPushButton", nullptr},
    {"mZeb4KWidget", "mInfoRecallSnPushButton", nullptr},
    {"mZeb4KWidget", "mImageSDIInSampStrStatLabel", "YCbCr 4:2:2"},
    {"mZeb4KWidget", "mImageHDMIInClrSpStatLabel", "YCbCr 4:2:2"},
    {"mZeb4KWidget", "mImageSDIOut1SampStrStatLabel", "YCbCr 4:2:2"},
    {"mZeb4KWidget", "mImageSDIOut2SampStrStatLabel", "YCbCr 4:2:2"},
    {"mZeb4KWidget", "mImageHDMIOutClrSpStatLabel", "YCbCr 4:2:2"},
    {"mZeb4KWidget", "mImageSDIOutLOSStatusLabel", "FREEZE"},
    {"mRuk12GWidget", "mWcgEnableTag", nullptr},
    {"mDyeBinWidget", "mDyeBinDebugFlashSR0Button", nullptr},
    {"mDyeBinWidget", "mDyeBinDebugFlashSR1Button", nullptr},
    {"mDyeBinWidget", "mDyeBinDebugFlashSR2Button", nullptr},
    {"mDyeBinWidget", "mDyeBinDebugFlashSR3Button", nullptr},
    {"mDyeBinWidget", "mDyeBinDebugFlashWriteAddrButton", nullptr},
    {"mDyeBinWidget", "mDyeBinDebugFlashReadAddrButton", nullptr},
    {"mPavPlusWidget", "mInfoSetTypePushButton", nullptr},
    {"mPavPlusWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mPavPlusWidget", "mInfoRecallTypePushButton", nullptr},
    {"mPavPlusWidget", "mInfoRecallAssemblyPushButton", nullptr},
    {"mPavFiberWidget", "mInfoSetTypePushButton", nullptr},
    {"mPavFiberWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mPavFiberWidget", "mInfoRecallTypePushButton", nullptr},
    {"mPavFiberWidget", "mInfoRecallAssemblyPushButton", nullptr},
    {"mJxTSdiWidget", "mInfoSetTypePushButton", nullptr},
    {"mJxTSdiWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mJxTSdiWidget", "mInfoRecallTypePushButton", nullptr},
    {"mJxTSdiWidget", "mInfoRecallAssemblyPushButton", nullptr},
    {"mRukPlusWidget", "mInfoSetTypePushButton", nullptr},
    {"mRukPlusWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mRukPlusWidget", "mInfoRecallTypePushButton", nullptr},
    {"mRukPlusWidget", "mInfoRecallAssemblyPushButton", nullptr},
    {"mRukFiberWidget", "mInfoSetTypePushButton", nullptr},
    {"mRukFiberWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mRukFiberWidget", "mInfoRecallTypePushButton", nullptr},
    {"mRukFiberWidget", "mInfoRecallAssemblyPushButton", nullptr},
    {"mJxRSdiWidget", "mInfoSetTypePushButton", nullptr},
    {"mJxRSdiWidget", "mInfoSetAssemblyPushButton", nullptr},
    {"mJxRSdiWidget", "mInfoRecallTypePushButton", nullptr},
    {"mJxRSdiWidget", "mInfoRecallAssemblyPushButton", nullptr},
    {"mPavPlusWidget", "mImageHdmiOutColorRangeLabel", "SMPTE"},
    {"mPavPlusWidget", "mImageDitherLabel", "Dither:Off"},
    {"mPavPlusWidget", "mImageHdmiOutAudioChLabel", "Audio SDI2 Ch9-16"},
    {"mPavFiberWidget", "mImageHdmiOutColorRangeLabel", "SMPTE"},
    {"mPavFiberWidget", "mImageDitherLabel", "Dither:Off"},
    {"mPavFiberWidget", "mImageHdmiOutAudioChLabel", "Audio SDI2 Ch9-16"},
    {"mOG3gOXWidget", "mAESCh12InStatusLabel", "Ch1/2"},
    {"mOG3gOXWidget", "mAESCh78InStatusLabel", "Ch7/8"},
    {"mOG3gOXWidget", "mAESCh12OutStaticLabel", nullptr},
    {"mOG3gOXWidget", "mAESCh12OutStatusLabel", "Grp1 Grp2"},
    {"mOG3gOXWidget", "mAESCh78OutStatusLabel", "Grp1 Grp2"},
    {"mOG3gOXWidget", "mImageSerialNumberLabel", "Version: 1.1  Sn: AB1234567"},
    {"m3gOXWidget", "mImageUSBLabel", nullptr},
    {"m3gOXWidget", "mImageUnknownUSBStatusLabel", nullptr},
    {"m3gOXAWidget", "mImageUSBLabel", nullptr},
    {"m3gOXAWidget", "mImageUnknownUSBStatusLabel", nullptr},
    {"mKivDpWidget", "mImageSdiIn1aLabel", nullptr},
    {"mKivDpWidget", "mImageLogoAudioIn", nullptr},
    {"mKivDpWidget", "mImageLogoUsb", nullptr},
    {"mKivSdiWidget", "mImageLogoUsb", nullptr},
    {"mKivSdiWidget", "mAudioHdmiStatus", "Audio:\nCh1-8"},
    {"mMub2Widget", "mImageSdiInFormatLabel", "2K1080sf23.98"},
    {"mMub2Widget", "mImageSdiOutFormatLabel", "2K1080sf23.98"},
    {"mMub3Widget", "mImageSdiInFormatLabel", "2K1080sf23.98"},
    {"mMub3Widget", "mImageSdiOutFormatLabel", "2K1080sf23.98"},
    {"mRuk4kWidget", "mOutputLFRStatusLabel", "Quad 1.5 Gbps"},
    {"mTeskRxSdiWidget", "mBoardVersionDebugLabel", nullptr},
    {"mPav4kPlusWidget", "mMetadataTag", nullptr},
    {"mPav4kPlusWidget", "mSdrHdrStatusLabel", "sdr/hdr"},
    {"mPav4kPlusWidget", "mColorimetryStatusLabel", "BT.2020"},
    {"mPav4kPlusWidget", "mHDRTypeLabel", nullptr},
    {"mPav4kPlusWidget", "mGamutBT2020Button", nullptr},
    {"mPav4kPlusWidget", "mInfoSetTypePushButton", nullptr},
    {"mPav4kPlusWidget", "mImageSdiIn1EnabledLabel", "Select 4K Invalid 3Gb"},
    {"mPav4kPlusWidget", "mImageSdiIn1FormatLabel", "1920x1080p59.94  3G-A"},
    {"mPav4kPlusWidget", "mImageSdiIn1HdrLabel", "SDR / Rec.601"},
    {"mPav4kPlusWidget", "mImageSdiIn1MappingLabel", "Quadrant"},
    {"mPav4kPlusWidget", "mImageHdmiBitDepthLabel", "Bits Per Pixel: 24"},
    {"mPav4kPlusWidget", "mImageHdmiOutAudioChLabel", "Audio SDI1 Ch1-8"},
    {"mPav4kWidget", "mImageSdiIn1EnabledLabel", "Select 4K Invalid 3Gb"},
    {"mPav4kWidget", "mImageSdiIn1FormatLabel", "1920x1080p59.94  3G-A"},
    {"mPav4kWidget", "mImageHdmiOutAudioChLabel", "Audio SDI1 Ch1-8"},
    {"mPav4kWidget", "mInfoSetTypePushButton", nullptr},
    {"mPav12GWidget", "mHDRTypeLabel", nullptr},
    {"mPav12GWidget", "mGamutBT2020Button", nullptr},
    {"mPav12GWidget", "mInfoSetTypePushButton", nullptr},
    // Registers 1 and 2 of a converter whose FPGA is not loaded.
    {"mZebWidget", "mFpgaVersionData", "255.255"},
    {"mFsWispWidget", "mFpgaVersionData", "255.255"},
    {"mFenwix4Widget", "mFpgaVersionData", "255.255"},
    {"mPavWidget", "mImageHdmi2kCropLabel", "Ch1 Crop-Off"},
    {"mPavWidget", "mImageHdmiOutFormatLabel", "1080i59.94"},
    {"mPavWidget", "mImageHdmiOutColorSpaceLabel", "422 YCbCr"},
    {"mPavWidget", "mImageAudioLeftStatusLabel", "Channel 4"},
    {"mPav3dWidget", "mImageSdiOutFormatLabel", "1080i29.97"},
    {"mPav3dWidget", "mImageHdmiOutColorRangeLabel", "SMPTE"},
    {"mPav3dWidget", "mImageHdmiOut3dModeLabel", "-SS"},
    {"mKivDviWidget", "mInFixedAspectsLabel", nullptr},
    {"mKivHdmiWidget", "mInFixedAspectsLabel", nullptr},
    {"mKivDpWidget", "mInFixedAspectsLabel", nullptr},
    {"mDyeBinWidget", "mImageSdiIn1EnabledLabel", "Select HD-DL (Mismatch)"},
    {"mDyeBinWidget", "mImageSdiIn2EnabledLabel", "Select HD-DL (Mismatch)"},
};

// The width an edit needs to hold this text in view, frame and margins included.
int WidthToShow(const QLineEdit* edit, const QString& text)
{
    QStyleOptionFrame option;
    option.initFrom(edit);
    option.lineWidth = edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, edit);
    const QMargins margins = edit->textMargins();
    const QSize content(QFontMetrics(edit->font()).horizontalAdvance(text) + 4 + margins.left() +
                            margins.right(),
                        edit->height());
    return edit->style()->sizeFromContents(QStyle::CT_LineEdit, &option, content, edit).width();
}

// Group boxes whose controls once sat on a frame line.
struct FramedGroup
{
    const char* container;
    const char* group;
};
const FramedGroup kFramedGroups[] = {
    {"mTulvaWidget", "mHDRInGroupBox"},
    {"mZeb4KWidget", "mHDRHDMIOutGroupBox"},
    // The HDR Metadata page, as the panel's set-up leaves it.
    {"mPav4kPlusWidget", "mHDRInGroupBox"},
    {"mPav4kPlusWidget", "mHDRInGroupBox_2"},
    {"mPav4kPlusWidget", "mHDRInGroupBox_3"},
    {"mTulvaWidget", "mHDRInGroupBox_2"},
    {"mTulvaWidget", "mHDRInGroupBox_3"},
};

// Group boxes that once reached past their page or sat on the frame of the
// box around them: the whole box, its title and its frame, stands inside its
// page with a pixel to spare, or inside the room the box around it leaves
// below its title and within its frame; as the panel leaves it once set up.
const FramedGroup kPlacedGroups[] = {
    {"mPav4kPlusWidget", "mHDRInGroupBox"},
    {"mPav4kPlusWidget", "mHDRInGroupBox_2"},
    {"mPav4kPlusWidget", "mHDRInGroupBox_3"},
    {"mTulvaWidget", "mHDRInGroupBox"},
    {"mTulvaWidget", "mHDRInGroupBox_2"},
    {"mTulvaWidget", "mHDRInGroupBox_3"},
};

// A group box's controls keep two pixels of its plain ground around them,
// clear of its frame lines and its title.
Faults FrameFaults(QGroupBox* group)
{
    std::vector<QWidget*> shown;
    std::vector<QWidget*> controls;
    for (QObject* child : group->children())
    {
        auto* widget = qobject_cast<QWidget*>(child);
        if (!widget || widget->isWindow() || !widget->isVisibleTo(group))
            continue;
        shown.push_back(widget);
        if (IsControl(widget))
            controls.push_back(widget);
    }
    const QImage frame = Backdrop(group, shown);
    Faults faults;
    for (const QWidget* control : controls)
    {
        const QRect unlike = Unlike(frame, control->geometry().adjusted(-2, -2, 2, 2));
        if (!unlike.isEmpty())
            faults.insert(Name(control) + " " + Describe(control->geometry()) +
                          " touches a line of " + Name(group) + " at " + Describe(unlike));
    }
    return faults;
}

// Status labels whose picture draws a badge for them: the whole label stands
// on the badge, clear of the connectors around it.
struct BadgedLabel
{
    const char* container;
    const char* label;
};
const BadgedLabel kBadgedLabels[] = {
    {"mDyeBinWidget", "mDyeBinImageUSBStatusLabel"},
};

// Region previews on a converter picture whose places reach past the
// picture's rectangle: the picture draws its unit under each for at least
// half the preview's width.
struct PicturePreview
{
    const char* container;
    const char* preview;
};
const PicturePreview kPicturePreviews[] = {
    {"mKivDviWidget", "mImageInScreeProxy"},
    {"mKivDviWidget", "mImageOutScreeProxy"},
    {"mKivHdmiWidget", "mImageInScreeProxy"},
    {"mKivHdmiWidget", "mImageOutScreeProxy"},
};

// How many pixels of the preview's middle row the picture draws on.
int OnPicture(const QWidget* preview, const QLabel* picture)
{
    const QImage image = picture->pixmap(Qt::ReturnByValue).toImage();
    const QRect place = preview->geometry().translated(-picture->pos());
    int drawn = 0;
    for (int x = place.left(); x <= place.right(); ++x)
        if (image.valid(x, place.center().y()) && qAlpha(image.pixel(x, place.center().y())) > 0)
            ++drawn;
    return drawn;
}

// Makes the page that holds the widget current in its tab widget.
void ShowPageOf(QWidget* widget)
{
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            if (tabs->indexOf(w) >= 0)
                tabs->setCurrentWidget(w);
}

// The outermost tab page that holds widget, or null: nothing outside it
// stands over what is on it, nor under it.
QWidget* OutermostPageOf(QWidget* widget)
{
    QWidget* page = nullptr;
    for (QWidget* w = widget; w && w->parentWidget(); w = w->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(w->parentWidget()->parentWidget()))
            if (tabs->indexOf(w) >= 0)
                page = w;
    return page;
}

// Texts that once touched an edge or their neighbours: at their longest
// text each fits its label whole, to the last fraction of a pixel (the
// walks allow the pixel the ink may stand off), keeps edge pixels clear of
// the edges of what it stands on (a page, the window's side), and gap
// pixels clear of the texts beside it in its row.
struct RoomyText
{
    const char* container;
    const char* label;
    const char* text;
    int edge;
    int gap;
};
// The memory meter of the Debug page: peak and used bandwidth reach
// 1270.3 MB/s each way, a request count 24 bits twice over.
const char* const kMeterContainers[] = {"mZebWidget", "mFsWispWidget", "mFenwix4Widget"};
const std::pair<const char*, const char*> kMeterTexts[] = {
    {"mDebugWriteREQCyclesData", "33554430"},        {"mDebugReadREQCyclesData", "33554430"},
    {"mDebugWritePeakBandwidthData", "1270.3 MB/s"}, {"mDebugReadPeakBandwidthData", "1270.3 MB/s"},
    {"mDebugWriteBandwidthData", "1270.3 MB/s"},     {"mDebugReadBandwidthData", "1270.3 MB/s"},
    {"mDebugTotalBandwidthData", "2540.6 MB/s"},     {"mDebugTotalCapacityData", "200.0%"},
};
std::vector<RoomyText> RoomyTexts()
{
    std::vector<RoomyText> texts = {
        // The picture's output line left of the HDBaseT connector.
        {"mJxTSdiWidget", "mImageHdBaseTOutColorRangeLabel", "SMPTE", 4, 3},
    };
    for (const char* container : kMeterContainers)
        for (const auto& [label, text] : kMeterTexts)
            texts.push_back({container, label, text, 4, 8});
    return texts;
}

// The pixels between two texts of one row: negative where they overlap.
int Between(const QRect& a, const QRect& b)
{
    return std::max(b.left() - a.right(), a.left() - b.right()) - 1;
}

// The faults of one roomy text, in its parent's coordinates.
Faults RoomFaults(const QLabel* label, int edge, int gap)
{
    Faults faults;
    const int advance =
        int(std::ceil(QFontMetricsF(label->font()).horizontalAdvance(label->text())));
    if (advance > label->contentsRect().width())
        faults.insert("text " + std::to_string(advance) + " px in a label of " +
                      std::to_string(label->contentsRect().width()));
    const QWidget* surface = label->parentWidget();
    const QRect text = TextRect(label).translated(label->pos());
    if (text.left() < edge || text.right() > surface->width() - 1 - edge)
        faults.insert(Describe(text) + " within " + std::to_string(edge) + " px of the edge of " +
                      Name(surface) + " " + Describe(surface->rect()));
    for (const QObject* child : surface->children())
    {
        const auto* other = qobject_cast<const QLabel*>(child);
        if (!other || other == label || other->isHidden() || !HasText(other))
            continue;
        const QRect beside = TextRect(other).translated(other->pos());
        const int overlap =
            std::min(text.bottom(), beside.bottom()) - std::max(text.top(), beside.top()) + 1;
        if (overlap > 2 && Between(text, beside) < gap)
            faults.insert(std::to_string(Between(text, beside)) + " px from " + Name(other) +
                          " \"" + other->text().toStdString() + "\"");
    }
    return faults;
}

// A label placed before another's text: the pixels between its right edge
// and the first pixel the other draws of its text, on a converter whose
// status shows both.
struct PlacedBefore
{
    ModuleTypeID id;
    const char* reference;
    const char* label;
    int gap;
};
const PlacedBefore kPlacedBefore[] = {
    // The HDMI output's format before its protocol ("HDMI", "DVI").
    {kPav4KModuleType, "mImageHdmiProtocolLabel", "mImageHdmiOutFormatLabel", 4},
    {kPav4KPlusModuleType, "mImageHdmiProtocolLabel", "mImageHdmiOutFormatLabel", 4},
    {kTulvaModuleType, "mImageHdmiProtocolLabel", "mImageHdmiOutFormatLabel", 4},
};

void PrintTo(const PlacedBefore& placed, std::ostream* out)
{
    *out << CModuleType::ModuleTypeRowOf(placed.id).mModuleName << " " << placed.label;
}

// The first column of the label's picture with a pixel of another colour
// than its ground (its most common colour): where its text begins.
int FirstInkColumn(QLabel* label)
{
    const QImage picture = label->grab().toImage();
    std::map<QRgb, int> counts;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ++counts[picture.pixel(x, y)];
    QRgb ground = 0;
    for (const auto& [colour, count] : counts)
        if (count > counts[ground])
            ground = colour;
    for (int x = 0; x < picture.width(); ++x)
        for (int y = 0; y < picture.height(); ++y)
            if (picture.pixel(x, y) != ground)
                return x;
    return picture.width();
}

} // namespace

// The walk's own rules on small surfaces: a text wider than its label (one
// the panel shows later too) and a text covered by a widget stacked over it
// are found; hidden or empty labels, word-wrapped ones and frames or group
// boxes that draw nothing over a text are left alone.
TEST(PanelFitChecks, FindTextsWiderThanTheirLabelAndTextsCovered)
{
    EnsurePanelApp();
    const auto label = [](QWidget& surface, const char* text, const QRect& place)
    {
        auto* made = new QLabel(QLatin1String(text), &surface);
        made->setObjectName(QStringLiteral("mTextLabel"));
        QFont font = made->font();
        font.setPixelSize(11); // as the forms' status texts
        made->setFont(font);
        made->setGeometry(place);
        return made;
    };
    // A widget laid over the label, made after it.
    const auto over = [](auto* widget, const char* name, const QRect& place)
    {
        widget->setObjectName(QLatin1String(name));
        widget->setGeometry(place);
        return widget;
    };
    const struct
    {
        const char* name;
        std::function<void(QWidget&)> build;
        const char* fault; // what the fault line says; null: none
    } cases[] = {
        {"fits",
         [&](QWidget& s) {
             label(s, "Connected", {10, 10, 100, 16});
         },
         nullptr},
        {"wider than its label",
         [&](QWidget& s) {
             label(s, "Select HD-DL (Mismatch)", {10, 10, 60, 16});
         },
         "wider than its label"},
        {"hidden, shown later with its text",
         [&](QWidget& s) {
             label(s, "ROI Fixed Aspect:", {10, 10, 40, 16})->hide();
         },
         "(hidden)"},
        {"hidden and empty",
         [&](QWidget& s) {
             label(s, "", {10, 10, 4, 16})->hide();
         },
         nullptr},
        {"word-wrapped in two lines",
         [&](QWidget& s)
         {
             QLabel* wrapped = label(s, "Select HD-DL (Mismatch)", {10, 10, 120, 30});
             wrapped->setWordWrap(true);
             wrapped->setAlignment(Qt::AlignRight | Qt::AlignTop);
         },
         nullptr},
        {"covered by a plain widget of the surface's colour",
         [&](QWidget& s)
         {
             label(s, "Connected", {10, 10, 100, 16});
             over(new QWidget(&s), "mCover", {0, 0, 40, 40})->setAutoFillBackground(true);
         },
         "covered by mCover"},
        {"under a group box drawn around it",
         [&](QWidget& s)
         {
             label(s, "Connected", {20, 30, 100, 16});
             over(new QGroupBox(QStringLiteral("Group"), &s), "mGroup", {0, 0, 200, 100});
         },
         nullptr},
        {"under a frame whose box crosses it",
         [&](QWidget& s)
         {
             label(s, "Connected", {20, 30, 100, 16});
             over(new QFrame(&s), "mBox", {40, 0, 100, 100})->setFrameShape(QFrame::Box);
         },
         "covered by mBox"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        QWidget surface;
        surface.setObjectName(QStringLiteral("mRigWidget"));
        surface.resize(240, 120);
        c.build(surface);
        surface.show();
        const Faults faults = FitFaults(&surface);
        if (!c.fault)
        {
            EXPECT_TRUE(faults.empty()) << Listed(faults);
            continue;
        }
        EXPECT_NE(Listed(faults).find(c.fault), std::string::npos) << Listed(faults);
    }
}

TEST_F(PanelFitTest, TheMendedGroupsKeepTheirControlsOffTheFrame)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const FramedGroup& framed : kFramedGroups)
    {
        SCOPED_TRACE(std::string(framed.container) + " " + framed.group);
        QWidget* container = Container(framed.container);
        ASSERT_NE(container, nullptr);
        auto* group = container->findChild<QGroupBox*>(QLatin1String(framed.group));
        ASSERT_NE(group, nullptr);
        ShowPageOf(group);
        const Faults faults = FrameFaults(group);
        EXPECT_TRUE(faults.empty()) << Listed(faults);
    }
}

TEST_F(PanelFitTest, TheMendedGroupsStandInsideTheirRoom)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const FramedGroup& placed : kPlacedGroups)
    {
        SCOPED_TRACE(std::string(placed.container) + " " + placed.group);
        QWidget* container = Container(placed.container);
        ASSERT_NE(container, nullptr);
        auto* group = container->findChild<QGroupBox*>(QLatin1String(placed.group));
        ASSERT_NE(group, nullptr);
        ShowPageOf(group);
        // A tab widget gives its pages their size once it is shown.
        mWindow->show();
        container->show();
        QCoreApplication::processEvents();
        const QWidget* parent = group->parentWidget();
        const QRect room = qobject_cast<const QGroupBox*>(parent)
                               ? parent->contentsRect()
                               : parent->rect().adjusted(1, 1, -1, -1);
        EXPECT_TRUE(room.contains(group->geometry()))
            << Describe(group->geometry()) << " in " << Name(parent) << " " << Describe(room);
    }
}

TEST_F(PanelFitTest, BadgedLabelsStandOnTheirBadgeAlone)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const BadgedLabel& badged : kBadgedLabels)
    {
        SCOPED_TRACE(std::string(badged.container) + " " + badged.label);
        QWidget* container = Container(badged.container);
        ASSERT_NE(container, nullptr);
        auto* label = container->findChild<QLabel*>(QLatin1String(badged.label));
        ASSERT_NE(label, nullptr);
        const QImage ground = Backdrop(label->parentWidget(), std::vector<QLabel*>{label});
        const QRect unlike = Unlike(ground, label->geometry());
        EXPECT_TRUE(unlike.isEmpty())
            << Describe(label->geometry()) << " stands on a drawing at " << Describe(unlike);
    }
}

TEST_F(PanelFitTest, PicturePreviewsStandOnTheUnit)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const PicturePreview& shown : kPicturePreviews)
    {
        SCOPED_TRACE(std::string(shown.container) + " " + shown.preview);
        QWidget* container = Container(shown.container);
        ASSERT_NE(container, nullptr);
        auto* preview = container->findChild<QWidget*>(QLatin1String(shown.preview));
        auto* picture = container->findChild<QLabel*>(QStringLiteral("mImageMainLabel"));
        ASSERT_NE(preview, nullptr);
        ASSERT_NE(picture, nullptr);
        EXPECT_GE(2 * OnPicture(preview, picture), preview->width())
            << Describe(preview->geometry()) << " on " << Describe(picture->geometry());
    }
}

// What a failed update leaves on the Update page, each way it can fail: a
// step's failure, two images that failed unlike, and the failures of the
// chain's own; with the controller image written or not, with the longest
// code. A model whose update writes no controller image says it written
// only when another converter answered in its place after a reset.
QStringList UpdateOutcomes(bool fpgaOnly)
{
    using Kind = CUpdateStep::Kind;
    const uint8 command = kFPGAFirmwareUpdateCmd;
    const CExchangeRecord records[] = {
        {ExchangeOutcome::kBusy, command},
        {ExchangeOutcome::kSilent, command},
        {ExchangeOutcome::kNotUnderstood, command},
        {ExchangeOutcome::kRefused, command},
        CExchangeRecord(),
    };
    const CUpdateStep steps[] = {{Kind::kControllerImage, 1},
                                 {Kind::kReset, 1},
                                 {Kind::kModuleType, 1},
                                 {Kind::kFPGA, 1},
                                 {Kind::kLookupTable, 1}};
    struct Why
    {
        QString words;
        bool retryHelps;
    };
    std::vector<Why> whys = {
        {QStringLiteral("the converter did not come back after its reset"), true},
        {QStringLiteral("the converter's module information does not let its type be changed"),
         false},
        {QStringLiteral("the file of its controller image is over 65535 bytes"), false},
        {QStringLiteral("the converter's definition has no FPGA of id 255"), false},
    };
    for (const CExchangeRecord& record : records)
    {
        const int result =
            record.mCommand ? int(CCmdEngine::kBadResponse) : int(CCmdEngine::kImageStreamFailed);
        for (const CUpdateStep& step : steps)
            whys.push_back(
                {UpdateStepFailure(step, result, record), !UpdateImageFileFailed(result, record)});
        const std::vector<CUpdateStepFailure> two = {
            {{Kind::kFPGA, 1}, CCmdEngine::kBadResponse, {ExchangeOutcome::kRefused, command}},
            {{Kind::kFPGA, 2}, result, record}};
        whys.push_back({UpdateStepsFailure(two), UpdateStepsRetryHelps(two)});
    }
    const auto said = [](const QString& why, bool written, bool retryHelps)
    {
        return UpdateFailedPage(UpdateFailureOutcome(why, written, retryHelps),
                                CCmdEngine::kWriteFailed);
    };
    const QString another = QStringLiteral("another converter answered after the reset");
    QStringList outcomes = {said(another, true, true)};
    for (const Why& why : whys)
    {
        outcomes << said(why.words, false, why.retryHelps);
        if (!fpgaOnly)
            outcomes << said(why.words, true, why.retryHelps);
    }
    return outcomes;
}

// The outcome stays on the Update page of whichever panel is shown when the
// update ends (the no-converter panel's while the converter is away, another
// model's when another converter answers after the reset), and every panel
// is given it then: on each, the widest outcomes show whole.
TEST_F(PanelFitTest, TheUpdateOutcomeShowsWholeOnEveryPanel)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    mWindow->show();
    std::vector<std::pair<QWidget*, bool>> panels;
    for (const ModelPanelRow& row : ModelPanels())
        panels.push_back({mWindow->PanelFor(row.ids.front())->Container(),
                          CModuleType::ModuleTypeRowOf(row.ids.front()).mUpdatesFpgaOnly});
    panels.push_back({mWindow->PanelFor(kNoDeviceUi)->Container(), false});
    for (const auto& [container, fpgaOnly] : panels)
    {
        SCOPED_TRACE(Name(container));
        auto* label = container->findChild<QLabel*>(QStringLiteral("mUpdateProgressMessageLabel"));
        ASSERT_NE(label, nullptr);
        ShowPageOf(label);
        // A tab widget gives its pages their size once it is shown.
        container->show();
        QCoreApplication::processEvents();
        // The widest at the label's font, whose lines are the most (each
        // measured once: laying a text out is most of what sorting costs).
        const QFontMetrics metrics(label->font());
        std::vector<std::pair<int, QString>> widest;
        for (const QString& outcome : UpdateOutcomes(fpgaOnly))
            widest.push_back({metrics.horizontalAdvance(outcome), outcome});
        std::stable_sort(widest.begin(), widest.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        widest.resize(std::min<size_t>(widest.size(), 3));
        // The page that holds the label is walked: the label's faults, and
        // those of what it may cover, are all found on it.
        QWidget* page = OutermostPageOf(label);
        for (const auto& entry : widest)
        {
            const QString& outcome = entry.second;
            label->setText(outcome);
            Faults faults;
            CheckTree(page ? page : container, container, Name(container), faults);
            faults = FaultsOf(faults, "mUpdateProgressMessageLabel");
            EXPECT_TRUE(faults.empty()) << outcome.toStdString() << Listed(faults);
        }
        label->clear();
    }
}

TEST_F(PanelFitTest, TheMendedTextsAndControlsFit)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const MendedWidget& mended : kMendedWidgets)
    {
        SCOPED_TRACE(std::string(mended.container) + " " + mended.widget);
        QWidget* container = Container(mended.container);
        ASSERT_NE(container, nullptr);
        auto* widget = container->findChild<QWidget*>(QLatin1String(mended.widget));
        ASSERT_NE(widget, nullptr);
        if (mended.text != nullptr)
        {
            auto* label = qobject_cast<QLabel*>(widget);
            ASSERT_NE(label, nullptr);
            label->setText(QLatin1String(mended.text));
            label->show();
        }
        const Faults faults = FaultsOf(FitFaults(container), mended.widget);
        EXPECT_TRUE(faults.empty()) << Listed(faults);
    }
}

TEST_F(PanelFitTest, TheFormsShowTheirTextsWhole)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const ModelPanelRow& row : ModelPanels())
    {
        const Faults faults = Unknown(FitFaults(mWindow->PanelFor(row.ids.front())->Container()));
        EXPECT_TRUE(faults.empty()) << Listed(faults);
    }
}

TEST_F(PanelFitTest, TheLongestStatusTextsShowWhole)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const LongestText& longest : kLongestTexts)
    {
        SCOPED_TRACE(longest.label);
        QWidget* container = Container(longest.container);
        ASSERT_NE(container, nullptr);
        auto* label = container->findChild<QLabel*>(QLatin1String(longest.label));
        ASSERT_NE(label, nullptr);
        label->setText(QLatin1String(longest.text));
        const Faults faults = Unknown(FitFaults(container));
        EXPECT_TRUE(faults.empty()) << Listed(faults);
    }
}

TEST_F(PanelFitTest, MailboxDataEditsShowTheirWholeData)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    for (const ModelPanelRow& row : ModelPanels())
        mWindow->PanelFor(row.ids.front());
    for (QLineEdit* edit :
         mWindow->centralWidget()->findChildren<QLineEdit*>(QStringLiteral("mWriteWidDataLineEdit")))
    {
        const QString data = QStringLiteral("DDDDDDDDDDDDDDDDDDDDDDDDDDDDDDDD").left(edit->maxLength());
        // An edit that takes a mailbox's data holds its longest hexadecimal text in view.
        EXPECT_LE(WidthToShow(edit, data), edit->width())
            << Name(edit->parentWidget()) << " " << edit->width() << " px";
    }
}

// The module types that have a simulator, each with its row's container.
std::vector<ModuleTypeID> SimulatedIds()
{
    std::vector<ModuleTypeID> ids;
    for (const ModelPanelRow& row : ModelPanels())
        for (const ModuleTypeID id : row.ids)
        {
            CSimConverter probe;
            if (SetUpModelConverter(probe, id) && AttachSimModel(probe, id))
                ids.push_back(id);
        }
    return ids;
}

class SimulatedFitTest : public PanelRig, public ::testing::WithParamInterface<ModuleTypeID>
{
};

// Each model over its simulated converter, after a status poll: the texts
// the status display wrote show whole.
TEST_P(SimulatedFitTest, StatusTextsShowWhole)
{
    StartSimulated(ModelPanels(), GetParam());
    const Faults faults = Unknown(FitFaults(mWindow->PanelFor(GetParam())->Container()));
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryModel, SimulatedFitTest, ::testing::ValuesIn(SimulatedIds()));

// A choice of the user's that makes the panel show what it does not show at
// rest over its simulated converter.
struct UserChoice
{
    ModuleTypeID id;
    const char* control;
    const char* entry; // a combo box's entry; null: a check box checked
};
const UserChoice kUserChoices[] = {
    // The CIE diagram beside the picture, with the HDR page.
    {kPav4KModuleType, "mShowGamutGraphCheckbox", nullptr},
    // The inputs' dual-link selection texts on the picture.
    {kDyeBinModuleType, "mInputVideoSourceComboBox", "SDI 1+2"},
};

void PrintTo(const UserChoice& choice, std::ostream* out)
{
    *out << choice.control << (choice.entry ? std::string(" ") + choice.entry : std::string());
}

class ChoiceFitTest : public PanelRig, public ::testing::WithParamInterface<UserChoice>
{
};

// After the choice and a status poll, page by page: the texts show whole and
// nothing the choice shows covers them.
TEST_P(ChoiceFitTest, TextsShowWholeAfterTheChoice)
{
    const UserChoice& choice = GetParam();
    StartSimulated(ModelPanels(), choice.id);
    QWidget* container = mWindow->PanelFor(choice.id)->Container();
    if (choice.entry)
    {
        auto* combo = container->findChild<QComboBox*>(QLatin1String(choice.control));
        ASSERT_NE(combo, nullptr);
        const int entry = combo->findText(QLatin1String(choice.entry));
        ASSERT_GE(entry, 0);
        Choose(combo, entry);
    }
    else
    {
        auto* box = container->findChild<QAbstractButton*>(QLatin1String(choice.control));
        ASSERT_NE(box, nullptr);
        box->setChecked(true);
    }
    Poll();
    const Faults faults = Unknown(FitFaults(container));
    EXPECT_TRUE(faults.empty()) << Listed(faults);
}

INSTANTIATE_TEST_SUITE_P(EveryChoice, ChoiceFitTest, ::testing::ValuesIn(kUserChoices));

// Lines of status beside a converter's picture that end at one edge: after a
// status poll over the model's simulated converter, which places and fills
// them, each text ends where the first one's does.
struct AlignedLines
{
    ModuleTypeID id;
    std::vector<const char*> labels;
};
const AlignedLines kAlignedLines[] = {
    // The HDMI output's lines left of the picture.
    {kPav4KModuleType,
     {"mImageConnectLabel", "mImageHdmiOutColorSpaceLabel", "mImageHdmiBitDepthLabel",
      "mImageDitherLabel", "mImageHdmiOutAudioChLabel"}},
    {kPav4KPlusModuleType,
     {"mImageConnectLabel", "mImageHdmiOutColorSpaceLabel", "mImageHdmiBitDepthLabel",
      "mImageHdmi2kCropLabel", "mImageHdmiOutAudioChLabel", "mImageHdmiHdrStatusLabel"}},
};

void PrintTo(const AlignedLines& lines, std::ostream* out)
{
    *out << CModuleType::ModuleTypeRowOf(lines.id).mModuleName;
}

class AlignedFitTest : public PanelRig, public ::testing::WithParamInterface<AlignedLines>
{
};

TEST_P(AlignedFitTest, StatusLinesEndTogether)
{
    StartSimulated(ModelPanels(), GetParam().id);
    QWidget* container = mWindow->PanelFor(GetParam().id)->Container();
    std::optional<int> edge;
    for (const char* name : GetParam().labels)
    {
        auto* label = container->findChild<QLabel*>(QLatin1String(name));
        ASSERT_NE(label, nullptr) << name;
        ASSERT_TRUE(ShowsText(label, container)) << name;
        const int end = label->mapTo(container, TextRect(label).topRight()).x();
        if (!edge)
            edge = end;
        EXPECT_NEAR(end, *edge, 1) << name << " \"" << label->text().toStdString() << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryStack, AlignedFitTest, ::testing::ValuesIn(kAlignedLines));

TEST_F(PanelFitTest, RoomyTextsKeepClearOfEdgesAndNeighbours)
{
    OpenWindow(ModelPanels(), kDeveloperMode);
    mWindow->show();
    for (const RoomyText& roomy : RoomyTexts())
    {
        SCOPED_TRACE(std::string(roomy.container) + " " + roomy.label);
        QWidget* container = Container(roomy.container);
        ASSERT_NE(container, nullptr);
        auto* label = container->findChild<QLabel*>(QLatin1String(roomy.label));
        ASSERT_NE(label, nullptr);
        ShowPageOf(label);
        // A tab widget gives its pages their size once it is shown.
        container->show();
        QCoreApplication::processEvents();
        label->setText(QLatin1String(roomy.text));
        const Faults faults = RoomFaults(label, roomy.edge, roomy.gap);
        EXPECT_TRUE(faults.empty()) << Listed(faults);
    }
}

class PlacedBeforeTest : public PanelRig, public ::testing::WithParamInterface<PlacedBefore>
{
};

TEST_P(PlacedBeforeTest, EndsItsGapBeforeTheTextAsDrawn)
{
    const PlacedBefore& placed = GetParam();
    StartSimulated(ModelPanels(), placed.id);
    mWindow->show();
    QWidget* container = mWindow->PanelFor(placed.id)->Container();
    Poll();
    QCoreApplication::processEvents();
    auto* reference = container->findChild<QLabel*>(QLatin1String(placed.reference));
    auto* label = container->findChild<QLabel*>(QLatin1String(placed.label));
    ASSERT_NE(reference, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_TRUE(ShowsText(reference, container) && ShowsText(label, container));
    EXPECT_EQ(reference->x() + FirstInkColumn(reference) - (label->x() + label->width()),
              placed.gap)
        << label->text().toStdString() << " before " << reference->text().toStdString();
}

INSTANTIATE_TEST_SUITE_P(EveryPlace, PlacedBeforeTest, ::testing::ValuesIn(kPlacedBefore));
