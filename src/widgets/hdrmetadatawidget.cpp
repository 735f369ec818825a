/*
 * Keeps the metadata texts as plain strings and feeds two outputs from them: the panel's labels
 * and an HTML page. The setters change only the strings, so a panel already on screen keeps its
 * old texts until applyVariablesToUi runs or it is shown again. The HTML is built from the strings
 * and not from the labels, so it is current even if the panel was never shown.
 */
#include "widgets/hdrmetadatawidget.h"

#include <QLabel>

#include "ui_hdrmetadatawidget.h"

namespace
{
// The selector matches by object name, so it must stay equal to the name the constructor sets;
// child widgets do not take the border.
const char kStyle[] = "#HDRMetadataWidget { \n"
                      "\tbackground: #f0f0f0;\n"
                      "\tborder: 1px solid black;\n"
                      "\tborder-radius: 10px;\n"
                      "}";

// The export's page; each value cell holds its placeholder between blanks.
const char kHtmlTemplate[] = R"(
<html>
<head>
<meta charset="utf-8">
<title>Widget Export</title>
<style>
  body {
    font-family: sans-serif;
    font-size: 11pt;
    color: black;
  }
  .value {
    color: blue;
  }
  table {
    border-collapse: collapse;
  }
  td {
    padding: 4px 8px;
    vertical-align: top;
  }
</style>
</head>
<body>
<table>
  <tr>
    <td>Red:</td>
    <td>x[2]</td><td><span class=value> X2_TEXT </span></td>
    <td>y[2]</td><td><span class=value> Y2_TEXT </span></td>
  </tr>
  <tr>
    <td>Green:</td>
    <td>x[0]</td><td><span class=value> X0_TEXT </span></td>
    <td>y[0]</td><td><span class=value> Y0_TEXT </span></td>
  </tr>
  <tr>
    <td>Blue:</td>
    <td>x[1]</td><td><span class=value> X1_TEXT </span></td>
    <td>y[1]</td><td><span class=value> Y1_TEXT </span></td>
  </tr>
  <tr>
    <td>White Pt:</td>
    <td>x</td><td><span class=value> X_TEXT </span></td>
    <td>y</td><td><span class=value> Y_TEXT </span></td>
  </tr>
  <tr>
    <td>DM Lum:</td>
    <td>min</td><td><span class=value> MIN_TEXT </span></td>
    <td>max</td><td><span class=value> MAX_TEXT </span></td>
  </tr>
  <tr>
    <td>Max:</td>
    <td>CLL</td><td><span class=value> CLL_TEXT </span></td>
    <td>FALL</td><td><span class=value> FALL_TEXT </span></td>
  </tr>
</table>
</body>
</html>
)";
} // namespace

HDRMetadataWidget::HDRMetadataWidget(QWidget* parent)
    : QWidget(parent), mUi(std::make_unique<Ui_HDRMetadataWidget>())
{
    mUi->setupUi(this);
    // The ToolTip flag makes this a window of its own even with a parent, which still owns it.
    setWindowFlags(Qt::ToolTip | Qt::FramelessWindowHint);
    setObjectName(QStringLiteral("HDRMetadataWidget"));
    // Without this attribute a QWidget subclass does not paint the background and border of its
    // style sheet.
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QLatin1String(kStyle));
}

// Defaulted here, where the Ui class is complete, because unique_ptr needs the full type to delete
// it.
HDRMetadataWidget::~HDRMetadataWidget() = default;

void HDRMetadataWidget::applyVariablesToUi()
{
    if (!mUi)
        return;
    mUi->x2TextLabel->setText(mX2Text);
    mUi->x1TextLabel->setText(mX1Text);
    mUi->x0TextLabel->setText(mX0Text);
    mUi->y2TextLabel->setText(mY2Text);
    mUi->y1TextLabel->setText(mY1Text);
    mUi->y0TextLabel->setText(mY0Text);
    mUi->xTextLabel->setText(mXText);
    mUi->yTextLabel->setText(mYText);
    mUi->minTextLabel->setText(mMinText);
    mUi->maxTextLabel->setText(mMaxText);
    mUi->cllTextLabel->setText(mCllText);
    mUi->fallTextLabel->setText(mFallText);
}

QString HDRMetadataWidget::generateAsHtmlText() const
{
    // MAX_TEXT goes before X_TEXT, which it contains.
    const std::pair<const char*, const QString*> replacements[] = {
        {"X2_TEXT", &mX2Text},   {"X1_TEXT", &mX1Text},   {"X0_TEXT", &mX0Text},
        {"Y2_TEXT", &mY2Text},   {"Y1_TEXT", &mY1Text},   {"Y0_TEXT", &mY0Text},
        {"MIN_TEXT", &mMinText}, {"MAX_TEXT", &mMaxText}, {"X_TEXT", &mXText},
        {"Y_TEXT", &mYText},     {"CLL_TEXT", &mCllText}, {"FALL_TEXT", &mFallText}};
    // Works on a fresh copy, so the template keeps its placeholders for the next export.
    QString html = QString::fromUtf8(kHtmlTemplate);
    // Replaces in array order. Escaping keeps markup in a text from becoming part of the page:
    // "<5" goes in as "&lt;5".
    for (const auto& [placeholder, text] : replacements)
        html.replace(QLatin1String(placeholder), text->toHtmlEscaped(), Qt::CaseSensitive);
    return html;
}

void HDRMetadataWidget::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    applyVariablesToUi();
}
