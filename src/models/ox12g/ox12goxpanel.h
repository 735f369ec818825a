#pragma once

#include <memory>

#include "models/ox12g/ox12gpanel.h"

class Ui_C12gOXUi;

// The 12G-OX: eight AES channels in four pairs, embedded into and
// disembedded from a pair of groups, a sample-rate converter per pair, and
// the AES inputs' status. Its block keeps an analog level no control shows.
class Ox12gOxPanel : public Ox12gPanel
{
    Q_OBJECT

public:
    Ox12gOxPanel(MainWindow& window, QWidget* container);
    ~Ox12gOxPanel() override;

    void InitUi() override;

    Ui_C12gOXUi& Ui() { return *mUi; }

private slots:
    void S_12gOXSelectCh56Embed(int index);
    void S_12gOXSelectCh78Embed(int index);
    void S_12gOXSelectCh12Src(int index);
    void S_12gOXSelectCh34Src(int index);
    void S_12gOXSelectCh56Src(int index);
    void S_12gOXSelectCh78Src(int index);

private:
    C12gAudioBlock* AudioBlock() const override;
    void ShowModelSettings(const C12gAudioBlock& block) override;
    void PaintAudioStatus(const C12gAudioBlock& block) override;

    std::unique_ptr<Ui_C12gOXUi> mUi;
};
