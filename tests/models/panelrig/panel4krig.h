#pragma once

// What the tests of the 4K panels (PAV-4K, PAV-4K-P, TULVA) share: the
// family's factory metadata bytes and a rig that starts the window on a
// given block, polls a set of status registers and runs the family's status
// tables, each row on a fresh window.

#include <QHash>
#include <QImage>
#include <QLineEdit>
#include <QTemporaryDir>

#include <functional>
#include <utility>
#include <vector>

#include "block4kcases.h"
#include "panelrig.h"
#include "pausedwrites.h"

using Block4kCases::Factory4kMetadataBlock;

// polledRegisters: how many status registers, from 0, PollRegisters clears
// before it sets the given ones.
template <class Panel, class Block> class Panel4kRig : public ModelPanelRig<Panel, Block>
{
protected:
    using Registers = std::vector<std::pair<uint32, uint8>>;
    using LabelExpect = typename ModelPanelRig<Panel, Block>::LabelExpect;

    Panel4kRig(ModuleTypeID type, const char* container, uint32 polledRegisters)
        : ModelPanelRig<Panel, Block>(type, container), mPolledRegisters(polledRegisters)
    {
    }

    QLineEdit* Edit(const char* name) const { return this->template Find<QLineEdit>(name); }
    // The user types text into an edit.
    void Type(const char* name, const QString& text)
    {
        Edit(name)->setText(text);
        emit Edit(name)->textEdited(text);
    }
    // The polled status registers as the poll finds them (the rest 0), then one poll.
    void PollRegisters(const Registers& registers)
    {
        this->PollRegisterImage(0, mPolledRegisters, registers);
    }

    // From the factory block, the controls the PAV-4K and the TULVA place
    // alike in bytes 0 to 3 and 7, then the model's own.
    void ExpectEachShared4kControlWrites(const std::vector<PanelRig::ControlWrite>& own,
                                         const Bytes& factory)
    {
        const auto wire = [&factory](const std::vector<std::pair<int, uint8>>& changes)
        { return WithBytes(factory, changes); };
        this->ExpectEachControlWrites(
            {
                {"mInputVideoSourceComboBox", 7, wire({{1, 0x07}})},
                {"mInputColorSpaceComboBox", 3, wire({{0, 0x0C}})},
                {"mInputBitDepthComboBox", 2, wire({{0, 0x40}})},
                {"mInputRGBRangeComboBox", 1, wire({{0, 0x80}})},
                {"mInputVideoFormatComboBox", 3, wire({{0, 0x03}})},
                {"mInput3gbModeComboBox", 2, wire({{1, 0x20}})},
                {"mInput3gbModeComboBox", 3, wire({{1, 0x40}})}, // "B-DS Link 1" is mode 4
                {"mInput3gbModeComboBox", 4, wire({{1, 0x50}})},
                {"mInputMappingComboBox", 2, wire({{2, 0x02}})},
                {"mOutputColorSpaceComboBox", 2, wire({{3, 0x08}})},
                {"mOutputBitDepthComboBox", 1, wire({{3, 0x10}})},
                {"mOutputRGBRangeComboBox", 2, wire({{3, 0x80}})},
                {"mOutputProtocolComboBox", 1, wire({{3, 0x01}})},
                {"mOutputAudioChannelsComboBox", 1, wire({{7, 0x40}})},
            },
            own, factory);
    }

    // What a preset's File > Open came to: the settings writes the converter
    // received from the open on, past every pause; the blocks it took; the
    // status line after the open, and after the pauses and a status poll.
    struct PresetOpen
    {
        CSettingsWrites writes{0, 0, 0};
        std::vector<Bytes> written;
        QString said;
        QString saidAfter;
    };
    // File > Save of the converter's settings as "preset.ini", the user's
    // change (whose write may wait for its pause), then File > Open of the
    // saved file; with refused, the converter refuses every block write
    // from the open on.
    PresetOpen SaveChangeAndOpen(const std::function<void()>& change, bool refused)
    {
        PresetOpen open;
        QTemporaryDir dir;
        this->AnswerPresetDialogs(dir.filePath(QStringLiteral("preset.ini")));
        EXPECT_TRUE(this->mWindow->Save());
        change();
        if (refused)
            this->mConverter.FailWithStatus(SimCode::kWriteConfigData,
                                            SimCode::kStatusInvalidConfigData, kSimForever);
        this->mConverter.ClearFrames();
        open.written = this->OpenPreset();
        open.said = this->mWindow->StatusText();
        PassEveryPause(*this->mPanel);
        this->Poll();
        open.writes = CSettingsWrites(this->mConverter);
        open.saidAfter = this->mWindow->StatusText();
        return open;
    }
    // The same on a converter that refuses it: the open's one block write
    // is all the converter gets, and what the open said stays said, each
    // row's change waiting for its pause when the file is opened.
    void ExpectARefusedPresetOpenOutlivesNoChange(
        const std::vector<std::pair<const char*, std::function<void()>>>& changes,
        const Bytes& block)
    {
        for (const auto& [name, change] : changes)
        {
            SCOPED_TRACE(name);
            this->StartOn(block);
            const PresetOpen open = SaveChangeAndOpen(change, true);
            EXPECT_EQ(open.writes, CSettingsWrites(1, 0, 0));
            EXPECT_EQ(open.said, QStringLiteral("Settings of preset.ini not written: the "
                                                "converter did not take them"));
            EXPECT_EQ(open.saidAfter, open.said);
            this->mWindow.reset();
        }
    }

    // One row of "these registers show these texts and colours": the
    // settings change the block the window opened on, then one poll.
    struct StatusCase
    {
        const char* name;
        Registers registers;
        std::function<void(Block&)> settings;
        std::vector<LabelExpect> expect;
    };
    // Each row on a fresh window over the converter's block.
    void ExpectEachStatusCase(const std::vector<StatusCase>& cases, const Bytes& block)
    {
        for (const StatusCase& c : cases)
        {
            SCOPED_TRACE(c.name);
            this->StartOn(block);
            c.settings(*this->ConnectedBlock());
            PollRegisters(c.registers);
            this->ExpectLabels(c.expect);
            this->mWindow.reset();
        }
    }

    // After a poll with register 78 = 0xE4: LED 1 off, 2 green, 3 red, 4
    // amber.
    void ExpectLeds() const
    {
        EXPECT_TRUE(ShowsImage(this->Label("mImageLed1IconLabel"), "ledoffright"));
        EXPECT_TRUE(ShowsImage(this->Label("mImageLed2IconLabel"), "ledgreenright"));
        EXPECT_TRUE(ShowsImage(this->Label("mImageLed3IconLabel"), "ledredright"));
        EXPECT_TRUE(ShowsImage(this->Label("mImageLed4IconLabel"), "ledamberright"));
    }

    // The pixels between the output format label's right edge and the
    // first pixel the protocol label draws of its text, found on the
    // protocol label's picture: the first column with a pixel of another
    // colour than the label's ground (its most common colour).
    int GapBeforeProtocolText() const
    {
        QLabel* protocol = this->Label("mImageHdmiProtocolLabel");
        QLabel* format = this->Label("mImageHdmiOutFormatLabel");
        const QImage picture = protocol->grab().toImage();
        QHash<QRgb, int> counts;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                ++counts[picture.pixel(x, y)];
        QRgb ground = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it)
            if (it.value() > counts.value(ground))
                ground = it.key();
        int firstColumn = picture.width();
        for (int x = 0; x < picture.width() && firstColumn == picture.width(); ++x)
            for (int y = 0; y < picture.height(); ++y)
                if (picture.pixel(x, y) != ground)
                    firstColumn = x;
        return protocol->x() + firstColumn - (format->x() + format->width());
    }

    // One poll of the picture's output line: the registers, and the format
    // and protocol texts they show.
    struct FormatLineCase
    {
        Registers registers;
        const char* format;
        const char* protocol;
    };
    // Each case on a fresh, shown window over block: the format label ends
    // 4 pixels before the first pixel of the protocol's text.
    void ExpectFormatFourPixelsBeforeProtocolText(const std::vector<FormatLineCase>& cases,
                                                  const Bytes& block)
    {
        for (const FormatLineCase& c : cases)
        {
            SCOPED_TRACE(c.format);
            SCOPED_TRACE(c.protocol);
            this->StartOn(block);
            this->mWindow->show();
            PollRegisters(c.registers);
            ASSERT_EQ(this->Label("mImageHdmiOutFormatLabel")->text(), c.format);
            ASSERT_EQ(this->Label("mImageHdmiProtocolLabel")->text(), c.protocol);
            EXPECT_EQ(GapBeforeProtocolText(), 4);
            this->mWindow.reset();
        }
    }

    // The LEDs as ExpectLeds, and the output format label ending 4 pixels
    // before the first pixel of the protocol's text.
    void ExpectLedsAndFormatBesideProtocol() const
    {
        ExpectLeds();
        EXPECT_EQ(GapBeforeProtocolText(), 4);
    }

private:
    uint32 mPolledRegisters;
};
