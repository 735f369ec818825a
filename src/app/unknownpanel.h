#pragma once

#include "app/modelpanel.h"
#include "ui_unknownui.h"

// The panel for no converter, and for converters without a panel of their
// own: the Update and Info pages beside a generic converter picture.
class UnknownPanel : public ModelPanel
{
    Q_OBJECT

public:
    UnknownPanel(MainWindow& window, QWidget* container);

    void InitUi() override;
    void UpdateUi() override;
    void SetEnableState(bool, bool) override {}
    CCmdEngine::ResultCode LoadRegisters(const CCmdEngine&) override { return CCmdEngine::kOk; }
    void UpdateStatusUi() override {}

    Ui_UnknownUi mUi;
};
