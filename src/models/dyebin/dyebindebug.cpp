// The DYE-BIN panel's Debug page: FPGA version, EDID and payload reports, and the flash
// tools that work on the LUT sectors directly, bypassing the LUT jobs.
#include "models/dyebin/dyebinpanel.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextEdit>

#include "models/common/controltable.h"
#include "models/common/videotexts.h"
#include "models/dyebin/dyebinstatus.h"
#include "protocol/exchangeoutcome.h"
#include "ui_dyebinui.h"

namespace
{
// Tells whether one bit of value is set, counting from bit 0, the lowest: for 0x90, bit 7 gives
// yes and bit 5 gives no. The trailing space makes both answers three characters wide, so that
// they take the same room in a fixed-pitch report.
QString YesNo(uint8 value, int bit)
{
    return ((value >> bit) & 1) ? QStringLiteral("yes") : QStringLiteral("no ");
}
} // namespace

// Builds the sink's part of the report from the register image r, which must reach at least as far
// as register 30. Without a connected HDMI sink the text ends after the line that says so, and
// register 30 is not decoded.
QString DyeBinPanel::EdidReport(const uint8* r)
{
    QString text = QStringLiteral("- - - EDID Status - - -\n");
    if (!DyeBinStatusFields::Parse(r).mHdmiConnected)
        return text + QStringLiteral("  No sink detected!\n");
    // Register 30 as it stands, bit by bit.
    const uint8 f = r[30];
    // The register's number is printed in hexadecimal like its value, both padded to two digits:
    // 30 comes out as 0x1e, and a value of 5 as 0x05.
    text += QStringLiteral("\nRegister  0x%1: 0x%2\n")
                .arg(30, 2, 16, QLatin1Char('0'))
                .arg(f, 2, 16, QLatin1Char('0'));
    text += QStringLiteral("      HDMI: %1\n").arg(YesNo(f, 7));
    text += QStringLiteral("     YC422: %1\n").arg(YesNo(f, 5));
    text += QStringLiteral("     YC444: %1\n").arg(YesNo(f, 4));
    text += QStringLiteral("   Deep Color:\n");
    text += QStringLiteral("        YC444: %1\n").arg(YesNo(f, 3));
    text += QStringLiteral("       12-bit: %1\n").arg(YesNo(f, 2));
    text += QStringLiteral("       10-bit: %1\n").arg(YesNo(f, 1));
    text += QStringLiteral("   Audio 8-ch: %1\n").arg(YesNo(f, 0));
    return text;
}

// The input counts from 0 and the heading from 1: input 0 is reported as SDI Input 1.
// UpdateDebugTabDyeBin appends this text to the EDID report, which is why it starts with a line
// break.
QString DyeBinPanel::PayloadReport(const uint8* r, int input)
{
    const DyeBinSdiInputStatus in = DyeBinSdiInputStatus::Parse(r, input);
    QString text = QStringLiteral("\nSDI Input %1 Payload ID:\n").arg(input + 1);
    if (!in.mPayloadPresent)
        return text + QStringLiteral("   No Payload ID detected.\n");
    static const char* const kLinks[] = {"Single-Link", "Dual-Link", "Dual-Stream", "???"};
    static const char* const kDepths[] = {" 8-bit", "10-bit", "12-bit", "???"};
    static const char* const kSamplings[] = {"YCbCr 4:2:2", "RGB 4:4:4", "YCbCr 4:4:4",
                                             "XYZ 4:4:4"};
    QString rateText = VideoTexts::RateText(in.mPayloadRate, VideoTexts::kHdRateCodes);
    if (rateText.isEmpty())
        rateText = QStringLiteral("???");
    // One arg call with four strings replaces its markers in a single pass, so a text put in for
    // %1 is not searched for further markers.
    text += QStringLiteral("   %1%2 %3 %4\n")
                .arg(VideoTexts::StandardText(in.mPayloadRaster), rateText,
                     QLatin1String(kSamplings[in.mPayloadSampling]),
                     QLatin1String(kDepths[in.mPayloadDepth]));
    text += QStringLiteral("   Transport: %1, %2\n")
                .arg(QLatin1String(kLinks[in.mPayloadTransport]),
                     in.mPayloadProgressive ? QStringLiteral("Progressive")
                                            : QStringLiteral("Interlaced"));
    return text;
}

void DyeBinPanel::ConnectDebugTools()
{
    // The sector buttons share one slot for each kind of work, and the slot finds the clicked
    // button by sender(). A new button therefore needs its row here and its place in the array its
    // slot hands to SenderSector.
    Ui_DyeBinUi& ui = *mUi;
    WireControls(
        this, &QPushButton::clicked,
        {
            {ui.mDyeBinDebugUpdatePushButton, &DyeBinPanel::DyeBinDebugUpdatePushButtonChanged},
            {ui.mDyeBinDebugFlashEraseButton, &DyeBinPanel::DyeBinDebugFlashEraseButtonChanged},
            {ui.mDyeBinDebugFlashSE0Button, &DyeBinPanel::DyeBinDebugFlashEraseButtonChanged},
            {ui.mDyeBinDebugFlashSE1Button, &DyeBinPanel::DyeBinDebugFlashEraseButtonChanged},
            {ui.mDyeBinDebugFlashSE2Button, &DyeBinPanel::DyeBinDebugFlashEraseButtonChanged},
            {ui.mDyeBinDebugFlashSE3Button, &DyeBinPanel::DyeBinDebugFlashEraseButtonChanged},
            {ui.mDyeBinDebugFlashSR0Button, &DyeBinPanel::DyeBinDebugFlashSectorReadButtonChanged},
            {ui.mDyeBinDebugFlashSR1Button, &DyeBinPanel::DyeBinDebugFlashSectorReadButtonChanged},
            {ui.mDyeBinDebugFlashSR2Button, &DyeBinPanel::DyeBinDebugFlashSectorReadButtonChanged},
            {ui.mDyeBinDebugFlashSR3Button, &DyeBinPanel::DyeBinDebugFlashSectorReadButtonChanged},
            {ui.mDyeBinDebugFlashSW0Button, &DyeBinPanel::DyeBinDebugFlashSectorWriteButtonChanged},
            {ui.mDyeBinDebugFlashSW1Button, &DyeBinPanel::DyeBinDebugFlashSectorWriteButtonChanged},
            {ui.mDyeBinDebugFlashSW2Button, &DyeBinPanel::DyeBinDebugFlashSectorWriteButtonChanged},
            {ui.mDyeBinDebugFlashSW3Button, &DyeBinPanel::DyeBinDebugFlashSectorWriteButtonChanged},
            {ui.mDyeBinDebugFlashReadAddrButton, &DyeBinPanel::DyeBinDebugFlashRWAddr},
            {ui.mDyeBinDebugFlashWriteAddrButton, &DyeBinPanel::DyeBinDebugFlashRWAddr},
        });
    WireControls(this, &QCheckBox::stateChanged,
                 {
                     {ui.mEnablePolling, &DyeBinPanel::DyeBinSelectEnablePolling},
                 });
}

// The status pass calls this with withText false while the Debug page is shown, so it renews the
// version alone and leaves the text of the flash tools standing. The Update button passes true and
// replaces that text with the three reports, built from the registers as last cached.
void DyeBinPanel::UpdateDebugTabDyeBin(bool withText)
{
    const uint8* r = RegisterCache();
    const DyeBinStatusFields fields = DyeBinStatusFields::Parse(r);
    mUi->mFpgaVersionData->setText(
        QStringLiteral("%1.%2").arg(fields.mFpgaVersionMajor).arg(fields.mFpgaVersionMinor));
    if (withText)
        ShowDebugText(EdidReport(r) + PayloadReport(r, 0) + PayloadReport(r, 1));
}

void DyeBinPanel::ShowDebugText(const QString& text)
{
    QTextEdit* edit = mUi->mDyeBinDebugTextEdit;
    // Clearing puts the cursor at the start of the document. setPlainText keeps the current
    // character format just in that case, so without this step the font set below could be lost.
    edit->clear();
    QFont font(QStringLiteral("Davadi"), 8);
    if (!font.exactMatch())
        font = QFont(QStringLiteral("Courier New"), 8);
    font.setFixedPitch(true);
    edit->setCurrentFont(font);
    edit->setPlainText(text);
}

void DyeBinPanel::DyeBinDebugUpdatePushButtonChanged()
{
    UpdateDebugTabDyeBin(true);
}

// Finds the sector by the button's place in the array: the second button gives 1. It works only
// inside a slot run by a button's signal, as sender() is null otherwise. A sender that is not
// among the four ends at 3, so a caller with further buttons has to tell them apart itself.
int DyeBinPanel::SenderSector(const std::array<QPushButton*, 4>& buttons) const
{
    for (int n = 0; n < 4; ++n)
        if (sender() == buttons[size_t(n)])
            return n;
    return 3;
}

QString DyeBinPanel::DebugWriteNotTaken(int result) const
{
    // The door has said it on the status line too; the page keeps it beside
    // the tool's own lines.
    if (result == CCmdEngine::kOk)
        return QString();
    // The result code alone does not name the cause, so the panel's state is asked as well, in
    // this order: a missing connection comes before a running job, and that before a converter
    // that is not answering. The last line is left for a write that none of these explains.
    if (result == CCmdEngine::kNotConnected || !IsConnected())
        return QStringLiteral("no converter is connected");
    if (result == CCmdEngine::kAborted || IsJobRunning() || IsUpdateInProgress())
        return QStringLiteral("a firmware update or LUT transfer is running");
    if (ConverterNotAnswering())
        return QStringLiteral("the converter is not answering");
    return QStringLiteral("the converter did not take it");
}

// To be called straight after the read that failed, with no exchange in between, because the words
// come from the protocol's last exchange.
QString DyeBinPanel::DebugReadFailed() const
{
    if (!IsConnected())
        return QStringLiteral("no converter is connected");
    const CCmdEngine* engine = Engine();
    if (!engine)
        return QStringLiteral("a firmware update or LUT transfer is running");
    const CExchangeRecord last = engine->mProtocol.LastExchange();
    if (last.mOutcome == ExchangeOutcome::kAnswered)
        return QStringLiteral("the converter is not answering");
    return ExchangeFailureWords(last);
}

void DyeBinPanel::DyeBinDebugFlashEraseButtonChanged()
{
    Ui_DyeBinUi& ui = *mUi;
    // With the bulk button SenderSector finds no match and n is 3, but both the address and the
    // wording then go by all, and n is not used.
    const bool all = sender() == ui.mDyeBinDebugFlashEraseButton;
    const int n = SenderSector({ui.mDyeBinDebugFlashSE0Button, ui.mDyeBinDebugFlashSE1Button,
                                ui.mDyeBinDebugFlashSE2Button, ui.mDyeBinDebugFlashSE3Button});
    const uint32 address = all ? LutFlash::kEraseAll : LutFlash::SlotEraseAddress(n);
    const QString notTaken = DebugWriteNotTaken(WriteRegisters(
        {CRegisterWrite::Register(kSPIControl, 0, address, LutFlash::kEraseCommand)}));
    const QString what =
        all ? QStringLiteral("Bulk Erase") : QStringLiteral("Sector %1 Erase").arg(n);
    ShowDebugText(notTaken.isEmpty() ? QStringLiteral("%1 done").arg(what)
                                     : QStringLiteral("%1 not done: %2").arg(what, notTaken));
}

void DyeBinPanel::DyeBinDebugFlashSectorReadButtonChanged()
{
    Ui_DyeBinUi& ui = *mUi;
    const int n = SenderSector({ui.mDyeBinDebugFlashSR0Button, ui.mDyeBinDebugFlashSR1Button,
                                ui.mDyeBinDebugFlashSR2Button, ui.mDyeBinDebugFlashSR3Button});
    const CCmdEngine* engine = Engine();
    if (!engine)
    {
        ShowDebugText(QStringLiteral("Sector %1 not read: %2").arg(n).arg(DebugReadFailed()));
        return;
    }
    QDir().mkpath(WorkFolder());
    ShowDebugText(QStringLiteral("Reading Sector %1").arg(n));
    // Lets the line above be painted before the loop, which holds this thread until the last batch
    // is read or one fails.
    QCoreApplication::processEvents();
    QByteArray sector;
    sector.reserve(1024 * LutFlash::kChunkSize);
    QString log;
    for (int i = 0; i < 1024; ++i)
    {
        uint8 buffer[LutFlash::kChunkSize] = {};
        QElapsedTimer clock;
        clock.start();
        // Batch i starts 32 * i bytes past the slot's start: batch 5 reads from offset 160.
        const int result = engine->PeekDataBuffer(
            kSPIControl, 0, LutFlash::SlotStart(n) + uint32(32 * i), buffer, LutFlash::kChunkSize);
        const qint64 ms = clock.elapsed();
        if (result != CCmdEngine::kOk)
        {
            // A converter that does not answer would cost every batch its
            // time-out; a sector file with holes would pass for the flash.
            const bool refused = engine->mProtocol.LastExchange().Refused();
            ShowDebugText(log + QStringLiteral("Read stopped at batch %1: %2\n")
                                    .arg(i)
                                    .arg(refused ? QStringLiteral("the converter refused it")
                                                 : QStringLiteral("the converter did not answer")));
            return;
        }
        sector.append(reinterpret_cast<const char*>(buffer), LutFlash::kChunkSize);
        log += QStringLiteral("Batch %1 (32 bytes): Read time - %2ms\n").arg(i).arg(ms);
    }
    log += QStringLiteral("Read Finished\n");
    ShowDebugText(log);
    // Reached only after all 1,024 batches were read: a read that stopped returned above and left
    // the file of an earlier read as it was.
    WriteDebugFile(WorkFolder() + QStringLiteral("/sector%1.mem").arg(n), sector);
}

void DyeBinPanel::DyeBinDebugFlashSectorWriteButtonChanged()
{
    Ui_DyeBinUi& ui = *mUi;
    const int n = SenderSector({ui.mDyeBinDebugFlashSW0Button, ui.mDyeBinDebugFlashSW1Button,
                                ui.mDyeBinDebugFlashSW2Button, ui.mDyeBinDebugFlashSW3Button});
    ShowDebugText(QStringLiteral("Writing Sector %1").arg(n));
    QCoreApplication::processEvents();
    // The erase, 1,024 chunks of the test pattern and the commit, in one
    // write of the door's: it stops at the first the converter does not take.
    constexpr int kChunks = 1024;
    // The position in this list tells the callback and the error text what was written: index 0 is
    // the erase, 1 to 1024 are batches 0 to 1023, 1025 is the commit request and 1026 sets the
    // commit register back to 0. A write added in between would shift that count.
    CRegisterWrites writes;
    writes.reserve(kChunks + 3);
    writes.push_back(CRegisterWrite::Register(kSPIControl, 0, LutFlash::SlotEraseAddress(n),
                                              LutFlash::kEraseCommand));
    for (int i = 0; i < kChunks; ++i)
        writes.push_back(CRegisterWrite::Registers(
            kSPIControl, 0, LutFlash::SlotStart(n) + uint32(LutFlash::kChunkSize * i),
            std::vector<uint8>(LutFlash::kChunkSize, 0x33)));
    writes.push_back(CRegisterWrite::Register(kSPIControl, 0, LutFlash::kCommitRegister,
                                              LutFlash::kCommitRequest));
    writes.push_back(CRegisterWrite::Register(kSPIControl, 0, LutFlash::kCommitRegister, 0x00));
    QString log;
    size_t taken = 0;
    QElapsedTimer clock;
    clock.start();
    const int result =
        WriteRegisters(writes, kStored,
                       [&](size_t index)
                       {
                           // taken counts the writes that went in, so after a stop it is also the
                           // index of the one that did not. The clock restarts after each write,
                           // the erase included, so that batch 0 is not charged with the erase's
                           // time.
                           taken = index + 1;
                           const int chunk = int(index) - 1;
                           if (chunk >= 0 && chunk < kChunks)
                               log += QStringLiteral("Batch %1 (32 bytes): Write time - %2ms\n")
                                          .arg(chunk)
                                          .arg(clock.restart());
                           else
                               clock.restart();
                       });
    if (result == CCmdEngine::kOk)
        log += QStringLiteral("Write Finished\n");
    else
    {
        // With taken 0 nothing went in and the erase failed. With taken 1 the erase went in and
        // batch 0 did not; 1024 names batch 1023, and 1025 or 1026 the commit.
        const QString where = taken == 0                 ? QStringLiteral("the erase")
                              : taken <= size_t(kChunks) ? QStringLiteral("batch %1").arg(taken - 1)
                                                         : QStringLiteral("the commit");
        log += QStringLiteral("Write stopped at %1: %2\n").arg(where, DebugWriteNotTaken(result));
    }
    ShowDebugText(log);
}

void DyeBinPanel::DyeBinDebugFlashRWAddr()
{
    // The address is read as hexadecimal, so 100 means 256. Text that is not a hexadecimal number,
    // an empty field included, ends the call with nothing read, written or shown.
    const QString typed = mUi->mFlashAddr->text();
    bool ok = false;
    const uint32 address = typed.toUInt(&ok, 16);
    if (!ok)
        return;
    QElapsedTimer clock;
    clock.start();
    if (sender() == mUi->mDyeBinDebugFlashReadAddrButton)
    {
        uint8 value = 0;
        const CCmdEngine* engine = IsConnected() ? Engine() : nullptr;
        if (!engine || engine->PeekData(kSPIControl, 0, address, value) != CCmdEngine::kOk)
        {
            // A value the converter did not give is not shown as one.
            ShowDebugText(QStringLiteral("Addr - 0x%1 not read: %2").arg(typed, DebugReadFailed()));
            return;
        }
        ShowDebugText(
            QStringLiteral("Addr - 0x%1 Value - 0x%2, Time to read - %3ms")
                .arg(typed, QString::number(value, 16), QString::number(clock.elapsed())));
        return;
    }
    // The write puts the fixed byte 0x33 at the address, the same pattern the sector write uses.
    // It goes without an erase before it.
    const QString notTaken = DebugWriteNotTaken(
        WriteRegisters({CRegisterWrite::Register(kSPIControl, 0, address, 0x33)}));
    ShowDebugText(notTaken.isEmpty()
                      ? QStringLiteral("Time to write - %1ms").arg(clock.elapsed())
                      : QStringLiteral("Addr - 0x%1 not written: %2").arg(typed, notTaken));
}

void DyeBinPanel::DyeBinSelectEnablePolling(int state)
{
    // Without a converter neither the box's text nor the poll changes. When switched on, the poll
    // starts before the converter is discovered again.
    if (!IsConnected())
        return;
    if (state != 0)
    {
        mUi->mEnablePolling->setText(tr("Polling On"));
        StartStatusPoll();
        Rediscover();
    }
    else
    {
        mUi->mEnablePolling->setText(tr("Polling Off"));
        StopStatusPoll();
    }
}
