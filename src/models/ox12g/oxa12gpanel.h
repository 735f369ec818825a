#pragma once

#include <memory>

#include "models/ox12g/ox12gpanel.h"

class Ui_C12gOXAUi;

// The 12G-OXA: four analog channels embedded into one group and two
// disembedded from one, and the analog level.
class Oxa12gPanel : public Ox12gPanel
{
    Q_OBJECT

public:
    Oxa12gPanel(MainWindow& window, QWidget* container);
    ~Oxa12gPanel() override;

    void InitUi() override;

    Ui_C12gOXAUi& Ui() { return *mUi; }

private slots:
    void S_12gOXASelectAudioLevels(int index);

private:
    C12gAudioBlock* AudioBlock() const override;
    void ShowModelSettings(const C12gAudioBlock& block) override;
    void PaintAudioStatus(const C12gAudioBlock& block) override;

    std::unique_ptr<Ui_C12gOXAUi> mUi;
};
