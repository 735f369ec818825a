// The HDR metadata panel: texts reach the labels when it is shown, and the
// HTML export fills its cells, escaped, in its replacement order.

#include <QLabel>

#include <gtest/gtest.h>

#include "widgetapp.h"
#include "ui_hdrmetadatawidget.h"
#include "widgets/hdrmetadatawidget.h"

namespace
{
// Google Test runs the static suite set-up before it constructs the first fixture, so the
// application object a QWidget needs exists by the time mWidget is built. Each test gets a fresh
// panel, with no texts left from another.
class HDRMetadataWidgetTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { EnsureWidgetApp(); }
    HDRMetadataWidget mWidget{nullptr};
};

TEST_F(HDRMetadataWidgetTest, FramelessToolTipWithItsStyle)
{
    EXPECT_EQ(mWidget.objectName(), "HDRMetadataWidget");
    EXPECT_TRUE(mWidget.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_EQ(mWidget.windowType(), Qt::ToolTip);
    EXPECT_TRUE(mWidget.testAttribute(Qt::WA_StyledBackground));
    // The rule selects by the object name checked above; under another name the panel would lose
    // its background and border.
    EXPECT_EQ(mWidget.styleSheet(), "#HDRMetadataWidget { \n\tbackground: #f0f0f0;\n"
                                    "\tborder: 1px solid black;\n\tborder-radius: 10px;\n}");
}

TEST_F(HDRMetadataWidgetTest, TextsReachTheLabelsOnShow)
{
    EXPECT_EQ(mWidget.Ui()->x2TextLabel->text(), "X2_TEXT");
    mWidget.setX2Text("0.68");
    mWidget.setFallText("400");
    // A setter only stores its text: the label keeps its placeholder until show() copies the
    // stored texts over.
    EXPECT_EQ(mWidget.Ui()->x2TextLabel->text(), "X2_TEXT");
    mWidget.show();
    EXPECT_EQ(mWidget.Ui()->x2TextLabel->text(), "0.68");
    EXPECT_EQ(mWidget.Ui()->fallTextLabel->text(), "400");
    // Never set, so showing the panel replaces this label's placeholder with an empty text.
    EXPECT_EQ(mWidget.Ui()->yTextLabel->text(), "");
    mWidget.hide();
}

// Each setter reaches its own label and its own cell of the export.
TEST_F(HDRMetadataWidgetTest, EachTextHasItsLabelAndCell)
{
    using Ui = Ui_HDRMetadataWidget;
    const struct
    {
        void (HDRMetadataWidget::*set)(const QString&);
        QLabel* Ui::*label;
        const char* name; // the export's name cell
    } texts[] = {
        {&HDRMetadataWidget::setX2Text, &Ui::x2TextLabel, "x[2]"},
        {&HDRMetadataWidget::setX1Text, &Ui::x1TextLabel, "x[1]"},
        {&HDRMetadataWidget::setX0Text, &Ui::x0TextLabel, "x[0]"},
        {&HDRMetadataWidget::setY2Text, &Ui::y2TextLabel, "y[2]"},
        {&HDRMetadataWidget::setY1Text, &Ui::y1TextLabel, "y[1]"},
        {&HDRMetadataWidget::setY0Text, &Ui::y0TextLabel, "y[0]"},
        {&HDRMetadataWidget::setXText, &Ui::xTextLabel, "x"},
        {&HDRMetadataWidget::setYText, &Ui::yTextLabel, "y"},
        {&HDRMetadataWidget::setMinText, &Ui::minTextLabel, "min"},
        {&HDRMetadataWidget::setMaxText, &Ui::maxTextLabel, "max"},
        {&HDRMetadataWidget::setCllText, &Ui::cllTextLabel, "CLL"},
        {&HDRMetadataWidget::setFallText, &Ui::fallTextLabel, "FALL"},
    };
    for (const auto& t : texts)
    {
        SCOPED_TRACE(t.name);
        // A new widget for each row, so exactly one of the twelve texts is set.
        HDRMetadataWidget widget(nullptr);
        (widget.*t.set)(QStringLiteral("0.1234"));
        widget.applyVariablesToUi();
        // The address comparison singles out the row under test; the other eleven labels must have
        // become empty, which catches a setter wired to a neighbour's label.
        for (const auto& other : texts)
            EXPECT_EQ((widget.Ui()->*other.label)->text(), &other == &t ? "0.1234" : "")
                << other.name;
        const QString html = widget.generateAsHtmlText();
        // The name is matched together with its cell tags, so "x" cannot match the cell of "x[2]".
        EXPECT_TRUE(html.contains(
            QStringLiteral("<td>%1</td><td><span class=value> 0.1234 </span></td>").arg(t.name)));
        EXPECT_EQ(html.count(QStringLiteral("0.1234")), 1);
    }
}

TEST_F(HDRMetadataWidgetTest, HtmlExport)
{
    QString html = mWidget.generateAsHtmlText();
    // The 1283-character template less its twelve placeholders (87 characters).
    EXPECT_EQ(html.size(), 1283 - 87);
    // With no text set, the spaces on either side of each placeholder meet, hence two in a row.
    EXPECT_EQ(html.count("<span class=value>  </span>"), 12);

    mWidget.setMaxText("150");
    mWidget.setXText("0.3127");
    // This text is itself the placeholder of y. It goes into the x[2] cell first, and the later
    // replacement for y then finds it there too, so that cell ends up with y's escaped text.
    // Changing the replacement order breaks the expectation below.
    mWidget.setX2Text("Y_TEXT");
    mWidget.setYText("<b>");
    html = mWidget.generateAsHtmlText();
    EXPECT_TRUE(html.contains("<td>max</td><td><span class=value> 150 </span></td>"));
    EXPECT_TRUE(html.contains("<td>x</td><td><span class=value> 0.3127 </span></td>"));
    EXPECT_TRUE(html.contains("<td>x[2]</td><td><span class=value> &lt;b&gt; </span></td>"));
    EXPECT_TRUE(html.startsWith("\n<html>\n<head>\n<meta charset=\"utf-8\">\n"));
    EXPECT_TRUE(html.endsWith("</table>\n</body>\n</html>\n"));
}
} // namespace
