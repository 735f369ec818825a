#pragma once

#include <QString>

#include "app/modelpanel.h"

class QLabel;
class QSpinBox;
class QTextEdit;
class QWidget;

// A panel whose developer Debug page shows the FPGA version (registers 1
// and 2 of the cache) and a text view the converter has nothing to report
// in yet, starts an FPGA update with a chosen packet size ("FPGA Up"), and
// dumps the engine's command log as HTML and as text. The panel keeps its
// own slots under the names its buttons are known by; each calls one
// operation here.
class FpgaDebugPanel : public ModelPanel
{
    Q_OBJECT

public:
    // The text the view shows after its Update button.
    static QString PlaceholderDebugText();
    // The Debug page's index in the tab widget; -1 once removed.
    int DebugPageIndex() const { return mDebugPageIndex; }

protected:
    using ModelPanel::ModelPanel;

    struct DebugPage
    {
        QWidget* mPage = nullptr;
        QLabel* mFpgaVersion = nullptr;
        QTextEdit* mText = nullptr;
        QSpinBox* mPacketSize = nullptr;
    };

    // After InitCommonUi: keeps the page and the dump files' stem
    // ("<stem>debug.html"), and removes the page below developer mode.
    void InitDebugPage(const DebugPage& page, const QString& dumpStem);
    // The status refresh's part: the FPGA version while the page is shown.
    void RefreshDebugPage();
    // The page's Update button: the FPGA version and the text view, with
    // the model's own report where it has one.
    void UpdateDebugPage(const QString& text = PlaceholderDebugText());
    // "FPGA Up": the firmware update with the spin box's packet size.
    void StartDebugFpgaUpdate();
    // The dumps; a file that could not be written is named on the status line.
    void DumpDebugHtml();
    void DumpDebugTxt();

private:
    void ShowFpgaVersion();

    DebugPage mDebugPage;
    QString mDumpStem;
    int mDebugPageIndex = -1;
};
