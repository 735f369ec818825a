#pragma once

#include <QString>
#include <QWidget>

#include <memory>

class Ui_HDRMetadataWidget;

// A frameless floating panel that shows the twelve HDR static-metadata values
// as texts (primaries 0 green, 1 blue, 2 red, the white point, the mastering
// luminances, MaxCLL and MaxFALL) and renders them as an HTML table. The
// owner sets the texts; they reach the labels when the widget is shown.
class HDRMetadataWidget : public QWidget
{
    Q_OBJECT

public:
    explicit HDRMetadataWidget(QWidget* parent);
    ~HDRMetadataWidget() override;

    void setX2Text(const QString& text) { mX2Text = text; }
    void setX1Text(const QString& text) { mX1Text = text; }
    void setX0Text(const QString& text) { mX0Text = text; }
    void setY2Text(const QString& text) { mY2Text = text; }
    void setY1Text(const QString& text) { mY1Text = text; }
    void setY0Text(const QString& text) { mY0Text = text; }
    void setXText(const QString& text) { mXText = text; }
    void setYText(const QString& text) { mYText = text; }
    void setMinText(const QString& text) { mMinText = text; }
    void setMaxText(const QString& text) { mMaxText = text; }
    void setCllText(const QString& text) { mCllText = text; }
    void setFallText(const QString& text) { mFallText = text; }

    // The twelve texts into their value labels.
    void applyVariablesToUi();
    // The values as a small HTML page; the texts are escaped.
    QString generateAsHtmlText() const;

    Ui_HDRMetadataWidget* Ui() const { return mUi.get(); }

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui_HDRMetadataWidget> mUi;
    QString mX2Text;
    QString mX1Text;
    QString mX0Text;
    QString mY2Text;
    QString mY1Text;
    QString mY0Text;
    QString mXText;
    QString mYText;
    QString mMinText;
    QString mMaxText;
    QString mCllText;
    QString mFallText;
};
