#pragma once

#include <memory>

#include "models/mub/mubpanel.h"

class Ui_Mub3Ui;

// The MUB3 panel (module type 22), form Mub3Ui: the MUB2's panel with four
// more output standards, its own geometry texts and an amber LED for 3G input.
class Mub3Panel : public MubPanel
{
    Q_OBJECT

public:
    static const MubTraits kModel;

    Mub3Panel(MainWindow& window, QWidget* container);
    ~Mub3Panel() override;

    Ui_Mub3Ui& Ui() { return *mUi; }

protected:
    CMubBlock* CurrentBlock() const override;

private:
    std::unique_ptr<Ui_Mub3Ui> mUi;
};
