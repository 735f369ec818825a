// MainWindow: the developer's register panel. Sixteen rows that show and
// write single status registers, and a grid of 64 consecutive registers that
// marks the values that change. Both show the status image of the panel
// shown, which its status poll fills; a write goes straight to the converter
// (interface 1, device 0).
#include "app/mainwindow.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>

#include "app/modelpanel.h"
#include "app/registerpanel.h"
#include "platform/runmode.h"
#include "ui_registerpanelsui.h"

namespace
{
// The looks a grid value passes through in UpdateStatusPokeUi: strong red at the poll that sees a
// change, pale red while the count runs down, then grey again. The sixteen single rows are not
// coloured.
const char* const kStrongRed = " QLabel { background-color : rgba(255,0,0,115)}";
const char* const kPaleRed = " QLabel { background-color : rgba(255,0,0,80)}";
const char* const kResting = " QLabel { background-color : rgba(204,204,204,255)}";

// Addresses and write values are hexadecimal texts, digits in either case
// and an optional sign.
bool ParseHex(const QString& text, int& value)
{
    // toInt() leaves 0 in value when the text is empty, malformed or too large for an int, so a
    // caller tells a real 0 from a failure only by the result.
    bool ok = false;
    value = text.toInt(&ok, 16);
    return ok;
}

// A field's hexadecimal value; 0 when it holds none.
int HexOf(const QLineEdit* edit)
{
    int value = 0;
    return edit && ParseHex(edit->text(), value) ? value : 0;
}

// Gives null when there is no form or it has no such child, which is why the arrays filled from it
// are tested entry by entry before use.
template <class T> T* FormChild(QWidget* form, const QString& name)
{
    return form ? form->findChild<T*>(name) : nullptr;
}

// The grid's switch spells its word one letter per line in a button of fixed
// height. Its letters take the largest size up to the form's 16 pixels at
// which all six lines stand inside the button's frame, whatever the font.
void FitLettersToButton(QPushButton* button)
{
    const int lines = int(button->text().count(QLatin1Char('\n'))) + 1;
    const int room = button->height() - 6; // the frame and its margin
    QFont font = button->font();
    int pixels = 16;
    // Sizes 16 down to 9 are measured and the first that fits is kept; 8 is the floor, taken
    // without measuring. With six lines and a button 102 pixels high, the room is 96, so a line
    // spacing of 16 or less passes.
    for (; pixels > 8; --pixels)
    {
        font.setPixelSize(pixels);
        if (QFontMetrics(font).lineSpacing() * lines <= room)
            break;
    }
    button->setStyleSheet(QStringLiteral("font: %1px;").arg(pixels));
}
} // namespace

// Defined here, where the generated form header is included: destroying the owned
// Ui_RegisterPanelsUi needs its complete type.
CRegisterPanel::CRegisterPanel() = default;
CRegisterPanel::~CRegisterPanel() = default;

// Sets the register widgets up on the same central widget as the main form. It has to run before
// InitPokeUi, which dereferences mRegisterUi; where it is not run, the null pointer tells
// ShowRegisterPanel and ControlsOverStatusLine that there is nothing to handle.
void MainWindow::BuildRegisterPanelForm(QWidget* central)
{
    CRegisterPanel& panel = *mRegisterPanel;
    panel.mRegisterUi = std::make_unique<Ui_RegisterPanelsUi>();
    panel.mRegisterUi->setupUi(central);
    panel.mAutoUpdateCheckBox = panel.mRegisterUi->mAutoUpdateCheckBox;
}

void MainWindow::ShowRegisterPanel(bool shown)
{
    const Ui_RegisterPanelsUi* form = mRegisterPanel->mRegisterUi.get();
    if (!form)
        return;
    for (QWidget* widget : {static_cast<QWidget*>(form->mRegisterGroupBox),
                            static_cast<QWidget*>(form->mUpdateAllButton),
                            static_cast<QWidget*>(form->mAutoUpdateCheckBox)})
        widget->setVisible(shown);
    // The grid lies beside the window until EXTEND widens it: hidden, Tab
    // does not walk it out of sight.
    form->mRegisterGroupBox_Enhanced->setVisible(shown && mRegisterPanel->mExtendedDebugMode);
}

// Tells the grid's switch state only, not whether the panel itself is visible, so
// UpdateUserRunModeUi combines it with the developer mode before it picks the wide window.
bool MainWindow::IsRegisterGridShown() const
{
    return mRegisterPanel->mExtendedDebugMode;
}

// The controls are listed whether or not they are visible at the moment; without a register form
// the list is empty.
QList<const QWidget*> MainWindow::ControlsOverStatusLine() const
{
    const Ui_RegisterPanelsUi* form = mRegisterPanel->mRegisterUi.get();
    if (!form)
        return {};
    return {form->mUpdateAllButton, form->mAutoUpdateCheckBox};
}

// Fills only the stored numbers, a missing key giving 0. The fields get them in InitPokeUi, so the
// preferences must be read before it to show up there.
void MainWindow::ReadRegisterPreferences(const QSettings& settings)
{
    CRegisterPanel& panel = *mRegisterPanel;
    for (int i = 0; i < 16; ++i)
        panel.mRegAddress[i] = settings.value(QStringLiteral("mRegAddress%1").arg(i), 0).toInt();
    for (int i = 0; i < 16; ++i)
        panel.mRegValue[i] = settings.value(QStringLiteral("mRegValue%1").arg(i), 0).toInt();
}

void MainWindow::WriteRegisterPreferences(QSettings& settings) const
{
    // What the rows' fields hold now, sent or not.
    const CRegisterPanel& panel = *mRegisterPanel;
    // The fields' texts are saved as plain numbers: an address field reading 1F is stored as 31.
    // An empty or malformed field is stored as 0.
    for (int i = 0; i < 16; ++i)
        settings.setValue(QStringLiteral("mRegAddress%1").arg(i),
                          HexOf(panel.mAddressLineEdits[i]));
    for (int i = 0; i < 16; ++i)
        settings.setValue(QStringLiteral("mRegValue%1").arg(i),
                          HexOf(panel.mPokeValueLineEdits[i]));
}

void MainWindow::InitPokeUi()
{
    CRegisterPanel& panel = *mRegisterPanel;
    for (int& countdown : panel.mHighlightCountdown)
        countdown = 0;

    QWidget* form = centralWidget();
    for (int n = 0; n < 16; ++n)
    {
        panel.mPokePushButtons[n] =
            FormChild<QPushButton>(form, QStringLiteral("mPokePushButton%1").arg(n));
        panel.mAddressLineEdits[n] =
            FormChild<QLineEdit>(form, QStringLiteral("mAddressLineEdit%1").arg(n));
        panel.mPokeValueLineEdits[n] =
            FormChild<QLineEdit>(form, QStringLiteral("mPokeValueLineEdit%1").arg(n));
        panel.mPeekValueLabels[n] =
            FormChild<QLabel>(form, QStringLiteral("mPeekValueLabel%1").arg(n));
    }
    // The names carry column then row, and the slot is 8 * column + row: mAddressLineEdit2_5 goes
    // to slot 21. SetExPokeRegisterAddresses and the countdowns rely on the same numbering.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
        {
            panel.mExAddressLineEdits[8 * c + r] =
                FormChild<QLineEdit>(form, QStringLiteral("mAddressLineEdit%1_%2").arg(c).arg(r));
            panel.mExPeekValueLabels[8 * c + r] =
                FormChild<QLabel>(form, QStringLiteral("mPeekValueLabel%1_%2").arg(c).arg(r));
        }

    connect(panel.mRegisterUi->mUpdateAllButton, &QPushButton::clicked, this,
            &MainWindow::PokeUpdateAll);
    // PokeRegister finds its row by comparing the sender with this array, so the buttons must have
    // been looked up before they are connected.
    for (QPushButton* button : panel.mPokePushButtons)
        if (button)
            connect(button, &QPushButton::clicked, this, &MainWindow::PokeRegister);
    for (QPushButton* button :
         {panel.mRegisterUi->mSetAddresses0, panel.mRegisterUi->mSetAddresses40,
          panel.mRegisterUi->mSetAddresses80, panel.mRegisterUi->mSetAddressesC0})
        connect(button, &QPushButton::clicked, this, &MainWindow::SetExPokeRegisterAddresses);
    connect(panel.mRegisterUi->mSetExtendedDebugModeButton, &QPushButton::clicked, this,
            &MainWindow::SetExtendedDebugMode);
    FitLettersToButton(panel.mRegisterUi->mSetExtendedDebugModeButton);
    // Starts with the grid folded away; InitUi calls UpdateUserRunModeUi afterwards, which hides
    // the grid and sizes the window from this flag.
    panel.mExtendedDebugMode = false;

    const int base = panel.mRegisterUi->mDecimalViewCheckBox->isChecked() ? 10 : 16;
    for (int n = 0; n < 16; ++n)
    {
        if (panel.mAddressLineEdits[n])
            panel.mAddressLineEdits[n]->setText(
                QStringLiteral("%1").arg(panel.mRegAddress[n], 1, base));
        if (panel.mPokeValueLineEdits[n])
            panel.mPokeValueLineEdits[n]->setText(
                QStringLiteral("%1").arg(panel.mRegValue[n], 1, base));
    }

    // Set last: AutoUpdatePokeUi holds back until the fields and labels have been looked up and
    // filled.
    panel.mPokeUiReady = true;
}

// Shows one byte of the current panel's status image and asks nothing of the converter. The
// address is read as hexadecimal, while the check box chooses the base of the value only. With no
// panel built, or an address that is malformed or outside 0 to 255, the label keeps its old text.
void MainWindow::PeekRegisterValue(const QString& addressText, QLabel* label)
{
    int address = 0;
    const ModelPanel* shown = CurrentPanel();
    if (!label || !shown || !ParseHex(addressText, address) || address < 0 || address > 255)
        return;
    QString text;
    text.setNum(shown->StatusImage()[uint8(address)],
                mRegisterPanel->mRegisterUi->mDecimalViewCheckBox->isChecked() ? 10 : 16);
    label->setText(text);
}

// The check box pointer is null unless the register form was built, so this does nothing in a run
// without it.
void MainWindow::AutoUpdatePokeUi()
{
    const CRegisterPanel& panel = *mRegisterPanel;
    if (sUserRunMode >= kDeveloperMode && panel.mAutoUpdateCheckBox &&
        panel.mAutoUpdateCheckBox->isChecked() && panel.mPokeUiReady)
        UpdateStatusPokeUi();
}

void MainWindow::UpdateStatusPokeUi()
{
    CRegisterPanel& panel = *mRegisterPanel;
    // The extra one accounts for the poll that sees the change. With 3 in the field the count
    // starts at 4: that poll is strong red and leaves 3, the next two are pale and leave 2 and 1,
    // and the third restores grey. With 0 the count starts at 1 and the label goes back to grey in
    // the same pass. Text that is no number counts as 0.
    panel.mHighlightDecay =
        panel.mRegisterUi->mHighlightDecayValueLE->text().toInt(nullptr, 10) + 1;

    for (int n = 0; n < 16; ++n)
        if (panel.mAddressLineEdits[n])
            PeekRegisterValue(panel.mAddressLineEdits[n]->text(), panel.mPeekValueLabels[n]);

    if (!panel.mExtendedDebugMode)
        return;
    const int decay = panel.mHighlightDecay;
    for (int k = 0; k < 64; ++k)
    {
        QLabel* label = panel.mExPeekValueLabels[k];
        if (!label || !panel.mExAddressLineEdits[k])
            continue;
        int& countdown = panel.mHighlightCountdown[k];
        // A change is judged by the text shown, not by the register. A new address or the other
        // number base therefore marks a label too if its text differs: 16 turns from 10 to 16,
        // while 5 reads the same in both.
        const QString before = label->text();
        PeekRegisterValue(panel.mExAddressLineEdits[k]->text(), label);
        if (label->text() != before)
        {
            countdown = decay;
            label->setStyleSheet(QLatin1String(kStrongRed));
        }
        // The poll that saw the change stays strong red; the ones after it
        // are pale until the count runs out.
        if (countdown == 1 || countdown < decay)
        {
            if (countdown >= 2)
            {
                --countdown;
                label->setStyleSheet(QLatin1String(kPaleRed));
            }
            else if (countdown == 1)
            {
                countdown = 0;
                label->setStyleSheet(QLatin1String(kResting));
            }
        }
        else
        {
            // Reached in the pass that set the count, which drops below the decay here so that the
            // next pass takes the pale branch.
            --countdown;
        }
    }
}

void MainWindow::PokeRegister()
{
    // The engine has no lock: a write must not cut into a job's transfer.
    if (LinkBusy())
    {
        PostAppStatusMessage(
            tr("Register writes are disabled during a firmware update or LUT transfer."));
        return;
    }
    const CRegisterPanel& panel = *mRegisterPanel;
    const QObject* button = sender();
    for (int n = 0; n < 16; ++n)
    {
        // The test for a null sender matters because a button missing from the form leaves a null
        // entry, which would otherwise match it.
        if (!button || button != panel.mPokePushButtons[n])
            continue;
        if (panel.mAddressLineEdits[n] && panel.mPokeValueLineEdits[n])
            PokeRegisterValue(panel.mAddressLineEdits[n]->text(),
                              panel.mPokeValueLineEdits[n]->text());
        break;
    }
    // Runs whether or not the row held a valid address and value.
    UpdateUi();
}

void MainWindow::PokeRegisterValue(const QString& addressText, const QString& valueText)
{
    int address = 0;
    int value = 0;
    // The address is refused outside 0 to 255, but the value is cut to its low byte further down:
    // 1FF and -1 both write FF.
    if (!ParseHex(addressText, address) || !ParseHex(valueText, value) || address < 0 ||
        address > 255)
        return;
    if (!mCmdEngine || !mCmdEngine->isConnected() || LinkBusy())
        return;
    const int result = WriteRegisters(
        {CRegisterWrite::Register(kSPIControl, 0, uint32(address), uint8(value & 0xFF))}, true,
        false);
    const QCheckBox* autoUpdate = mRegisterPanel->mAutoUpdateCheckBox;
    if (result == CCmdEngine::kOk && autoUpdate && autoUpdate->isChecked())
        UpdateUi();
}

void MainWindow::PokeUpdateAll()
{
    // The register load itself is skipped while the link is busy.
    LoadRegisters();
    // Redraws from the panel's status image as it stands, also when the load was skipped.
    UpdateStatusPokeUi();
}

void MainWindow::SetExPokeRegisterAddresses()
{
    // One slot serves all four buttons and knows them by object name, so these strings must match
    // the form's; an unknown sender changes nothing.
    const QString name = sender() ? sender()->objectName() : QString();
    int base = -1;
    if (name == QLatin1String("mSetAddresses0"))
        base = 0x00;
    else if (name == QLatin1String("mSetAddresses40"))
        base = 0x40;
    else if (name == QLatin1String("mSetAddresses80"))
        base = 0x80;
    else if (name == QLatin1String("mSetAddressesC0"))
        base = 0xC0;
    if (base < 0)
        return;
    // Addresses run along the rows although the slots run down the columns: with base 40, column 1
    // of row 2 is slot 10 and gets 51. The highest, from base C0, is FF, so the grid stays within
    // the register range. The values follow at the next UpdateStatusPokeUi.
    for (int c = 0; c < 8; ++c)
        for (int r = 0; r < 8; ++r)
            if (QLineEdit* edit = mRegisterPanel->mExAddressLineEdits[8 * c + r])
                edit->setText(QStringLiteral("%1").arg(base + 8 * r + c, 1, 16));
}

void MainWindow::SetExtendedDebugMode()
{
    CRegisterPanel& panel = *mRegisterPanel;
    // Flipped before UpdateUserRunModeUi, which reads it to show the grid and choose the width.
    // The button names what the next click does; both words have six letters, so the font size
    // fitted in InitPokeUi serves either.
    panel.mExtendedDebugMode = !panel.mExtendedDebugMode;
    if (panel.mRegisterUi)
        panel.mRegisterUi->mSetExtendedDebugModeButton->setText(
            panel.mExtendedDebugMode ? QStringLiteral("S\nH\nR\nI\nN\nK")
                                     : QStringLiteral("E\nX\nT\nE\nN\nD"));
    UpdateUserRunModeUi(0);
}
