#pragma once

#include <QFont>
#include <QString>

#include <initializer_list>
#include <vector>

#include "app/modelpanel.h"
#include "base/vyrtypes.h"

class QTextEdit;
class QWidget;

// The enable and offline rules most model panels share, and the Debug
// page's helpers.

// Controls follow enable and the status widgets follow show alone, each
// group changed only when its first widget is not as wanted. While show is
// false the converter's status is not current (no converter, its settings
// not read, a converter that does not answer, a job that owns the link):
// every widget that shows what the status says is hidden, so that nothing
// shows an old state as the converter's (the LEDs go out: StatusLeds).
void SetEnableStateOf(std::initializer_list<QWidget*> controls,
                      std::initializer_list<QWidget*> statusWidgets, bool enable, bool show);
// The same for lists a family's widgets struct keeps.
void SetEnableStateOf(const std::vector<QWidget*>& controls,
                      const std::vector<QWidget*>& statusWidgets, bool enable, bool show);
// A warning the status pass shows only when the converter's state calls for
// it: hidden while the status is not shown; once it is, the pass decides.
void HideWarningsUnless(const std::vector<QWidget*>& warnings, bool show);

// "major.minor" of an FPGA version.
QString FpgaVersionText(uint8 major, uint8 minor);

// The font of a Debug page's text view: "Davadi" 8 pt where it is installed,
// else "Courier New" 8 pt; fixed pitch, and a monospace hint so that a
// system without either still lines the columns up.
QFont DebugTextFont();
// Clears the view and gives it (and its document) that font.
void PrepareDebugTextEdit(QTextEdit* edit);

// A model panel with the shared enable rules. Panels whose converter has a
// switch that takes it off USB control derive from it.
class StandardPanel : public ModelPanel
{
    Q_OBJECT

protected:
    using ModelPanel::ModelPanel;

    // The end of every refresh: controls by the last block read, and the
    // offline note cleared while there is no block to go by.
    void FinishUpdateUi();
    // While the converter takes its settings from its own switches the
    // controls are disabled and the main form says so.
    void ApplyUsbControl(bool usbControl);
    // "major.minor" of the FPGA, from registers 1 and 2 of the cache.
    QString FpgaVersionText() const;

private:
    // Whether the last status read found the converter under USB control. A
    // refresh keeps to it, so that it does not enable the controls the
    // status paint then disables again, repainting them every time.
    bool mUsbControl = true;
};
