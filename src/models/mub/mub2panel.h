/*
 * Supplies the shared MUB panel with the MUB2's form, traits and block.
 */
#pragma once

#include <memory>

#include "models/mub/mubpanel.h"

class Ui_Mub2Ui;

// The MUB2 panel (module type 2), form Mub2Ui.
class Mub2Panel : public MubPanel
{
    Q_OBJECT

public:
    static const MubTraits kModel;

    Mub2Panel(MainWindow& window, QWidget* container);
    // Defined in the .cpp file, where Ui_Mub2Ui is complete, as the unique_ptr's delete needs.
    ~Mub2Panel() override;

    Ui_Mub2Ui& Ui() { return *mUi; }

protected:
    CMubBlock* CurrentBlock() const override;

private:
    std::unique_ptr<Ui_Mub2Ui> mUi;
};
