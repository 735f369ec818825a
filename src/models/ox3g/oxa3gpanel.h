#pragma once

#include <memory>

#include "models/ox3g/ox3gpanel.h"

class C3gOXA;
class Ui_C3gOXAUi;

// The 3G-OXA's panel: analog audio embedded into and disembedded from one
// group, the analog level, HANC data and the level B stream.
class Oxa3gPanel : public Ox3gPanel
{
    Q_OBJECT

public:
    Oxa3gPanel(MainWindow& window, QWidget* container);
    ~Oxa3gPanel() override;

    void InitUi() override;

    // The form, for tests.
    Ui_C3gOXAUi& Ui() { return *mUi; }

private slots:
    void S_3gOXASelectEmbChannels(int index);
    void S_3gOXASelectDisEmbChannels(int index);
    void S_3gOXASelectCh12Embed(int index);
    void S_3gOXASelectCh34Embed(int index);
    void S_3gOXASelectAudioLevels(int index);
    void S_3gOXASelectLinkAB(int index);
    void S_3gOXASelectIncomingEmbedded(int index);

private:
    C3gAudioBlock* AudioBlock() const override;
    void ShowSettings() override;
    bool PassesHanc() const override;
    void PaintModelStatus(const C3gAudioBlock& block, int ledState) override;

    std::unique_ptr<Ui_C3gOXAUi> mUi;
};
