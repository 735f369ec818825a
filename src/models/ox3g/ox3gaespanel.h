#pragma once

#include <memory>
#include <vector>

#include "models/ox3g/ox3gpanel.h"

class C3gOX;
class QComboBox;
class QLabel;
class Ui_C3gOXUi;
class Ui_COG3gOXUi;

// The twelve settings of the AES models, under the names both forms share.
struct Ox3gAesControls
{
    QComboBox* mAudioDisEmbChComboBox = nullptr;
    QComboBox* mAudioEmbChComboBox = nullptr;
    QComboBox* mAudioCh12EmbedComboBox = nullptr;
    QComboBox* mAudioCh34EmbedComboBox = nullptr;
    QComboBox* mAudioCh56EmbedComboBox = nullptr;
    QComboBox* mAudioCh78EmbedComboBox = nullptr;
    QComboBox* mAudioLinkABComboBox = nullptr;
    QComboBox* mAudioInEmbeddedComboBox = nullptr;
    QComboBox* mAudioSrcCh12ComboBox = nullptr;
    QComboBox* mAudioSrcCh34ComboBox = nullptr;
    QComboBox* mAudioSrcCh56ComboBox = nullptr;
    QComboBox* mAudioSrcCh78ComboBox = nullptr;
};

// The panel of the AES models (3G-OX box and OG3GOX frame card): four AES
// pairs embedded into two groups, two groups out, SRC per pair. The two
// share everything but how their pictures show the AES status.
class Ox3gAesPanel : public Ox3gPanel
{
    Q_OBJECT

protected:
    Ox3gAesPanel(MainWindow& window, QWidget* container);

    // Connects the twelve settings, then the shared pages; pictureStatus and
    // leds: what the model's picture shows of the status.
    template <class Form>
    void InitAesUi(Form& ui, QWidget* debugTab, const std::vector<QWidget*>& pictureStatus,
                   const std::vector<QLabel*>& leds)
    {
        Ox3gAesControls c;
        c.mAudioDisEmbChComboBox = ui.mAudioDisEmbChComboBox;
        c.mAudioEmbChComboBox = ui.mAudioEmbChComboBox;
        c.mAudioCh12EmbedComboBox = ui.mAudioCh12EmbedComboBox;
        c.mAudioCh34EmbedComboBox = ui.mAudioCh34EmbedComboBox;
        c.mAudioCh56EmbedComboBox = ui.mAudioCh56EmbedComboBox;
        c.mAudioCh78EmbedComboBox = ui.mAudioCh78EmbedComboBox;
        c.mAudioLinkABComboBox = ui.mAudioLinkABComboBox;
        c.mAudioInEmbeddedComboBox = ui.mAudioInEmbeddedComboBox;
        c.mAudioSrcCh12ComboBox = ui.mAudioSrcCh12ComboBox;
        c.mAudioSrcCh34ComboBox = ui.mAudioSrcCh34ComboBox;
        c.mAudioSrcCh56ComboBox = ui.mAudioSrcCh56ComboBox;
        c.mAudioSrcCh78ComboBox = ui.mAudioSrcCh78ComboBox;
        ConnectAesControls(c);
        Ox3gWidgets widgets = Ox3gWidgetsOf(ui, debugTab);
        widgets.mStatusWidgets.insert(widgets.mStatusWidgets.end(), pictureStatus.begin(),
                                      pictureStatus.end());
        widgets.mLeds = leds;
        InitOx3gUi(CommonWidgetsOf(ui), WithControls(widgets));
    }

    // "Grp1 Grp2" or "Grp3 Grp4": the groups the AES outputs carry.
    QString DisembeddedGroupsText() const;

private slots:
    void SelectDisEmbChannels(int index);
    void SelectEmbChannels(int index);
    void SelectCh12Embed(int index);
    void SelectCh34Embed(int index);
    void SelectCh56Embed(int index);
    void SelectCh78Embed(int index);
    void SelectLinkAB(int index);
    void SelectIncomingEmbedded(int index);
    void SelectSrcCh12(int index);
    void SelectSrcCh34(int index);
    void SelectSrcCh56(int index);
    void SelectSrcCh78(int index);

private:
    void ConnectAesControls(const Ox3gAesControls& controls);
    Ox3gWidgets WithControls(Ox3gWidgets widgets) const;

    C3gAudioBlock* AudioBlock() const override;
    void ShowSettings() override;
    bool PassesHanc() const override;

    Ox3gAesControls mControls;
};

// The 3G-OX box: one line of AES input pairs and one of output groups.
class Ox3gOxPanel : public Ox3gAesPanel
{
    Q_OBJECT

public:
    Ox3gOxPanel(MainWindow& window, QWidget* container);
    ~Ox3gOxPanel() override;

    void InitUi() override;

    Ui_C3gOXUi& Ui() { return *mUi; }

private:
    void PaintModelStatus(const C3gAudioBlock& block, int ledState) override;

    std::unique_ptr<Ui_C3gOXUi> mUi;
};

// The OG3GOX frame card: the status on its signal-flow diagram, per pair.
class Og3gOxPanel : public Ox3gAesPanel
{
    Q_OBJECT

public:
    Og3gOxPanel(MainWindow& window, QWidget* container);
    ~Og3gOxPanel() override;

    void InitUi() override;

    Ui_COG3gOXUi& Ui() { return *mUi; }

private:
    void PaintModelStatus(const C3gAudioBlock& block, int ledState) override;

    std::unique_ptr<Ui_COG3gOXUi> mUi;
};
