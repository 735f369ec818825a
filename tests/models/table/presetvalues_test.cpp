// Every model's presets, key by key: a preset saved from the factory
// settings, then each key in turn given values a control may not offer (-1,
// one past the top of the field's values, a value wider than the bits that
// travel, a text that is no number). Each value either is taken or is not:
// - not taken: File > Open asks about that one setting, and Apply writes
//   what a preset without that key writes, no other;
// - taken: every list shows an item, and File > Save writes the value back
//   as the file had it (an on/off key's number as on), every other key as
//   before but for the bits it echoes from the changed one.
// Either way no list is left blank, no value reaches the converter cut to
// its bits, and none changes on its way there and back.
#include "panelrig.h"

#include <QComboBox>
#include <QFile>
#include <QSettings>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <limits>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "catalogue/moduletype.h"
#include "models/common/fieldblock.h"
#include "models/modelpanels.h"
#include "models/scan/scanblock.h"
#include "protocol/moduletypeid.h"

namespace
{
// Keys outside the field tables that take any number but 0, or a text that
// reads as true, as on; Save writes them back as 1 or true.
const char* const kOnOffKeys[] = {"_saveRoi", "_HdrEnabled", "_avSync"};

// A value the converter reports in the key's place once it is read: the
// scan converters' stored input timing too, which a load takes and the panel
// then replaces with the timing the converter measures.
bool IsMeasured(const QString& key, const CBlockField* field)
{
    if (field != nullptr)
        return field->Has(CBlockField::kReported);
    for (int i = 0; i < CScanBlock::kTimingSize; ++i)
        if (key == QLatin1String(CScanBlock::TimingKey(i)))
            return true;
    return false;
}

std::vector<ModuleTypeID> EveryModel()
{
    std::vector<ModuleTypeID> types;
    for (const ModelPanelRow& row : ModelPanels())
        if (row.makeBlock)
            types.insert(types.end(), row.ids.begin(), row.ids.end());
    return types;
}

bool IsOnOffKey(const QString& key, const CBlockField* field)
{
    if (field != nullptr)
        return field->Has(CBlockField::kNonZeroIsOn);
    return std::any_of(std::begin(kOnOffKeys), std::end(kOnOffKeys),
                       [&key](const char* onOff) { return key == QLatin1String(onOff); });
}

// The same value, as a number where both are numbers ("0.000000" is 0).
bool SameValue(const QString& a, const QString& b)
{
    if (a == b)
        return true;
    bool aNumber = false;
    bool bNumber = false;
    const double x = a.toDouble(&aNumber);
    const double y = b.toDouble(&bNumber);
    return aNumber && bNumber && x == y;
}

// A value that came back with bits another setting echoes into its field,
// and none lost.
bool Echoed(const QString& file, const QString& saved, const CBlockField* field)
{
    bool fileNumber = false;
    bool savedNumber = false;
    const uint32 sent = uint32(file.toInt(&fileNumber));
    const uint32 back = uint32(saved.toInt(&savedNumber));
    return field != nullptr && fileNumber && savedNumber && (sent & ~back) == 0 &&
           (back & ~sent & ~field->mEchoed) == 0;
}

// An on/off key's value as a file opened reads: any number but 0, or true.
bool OpenedAsOn(const QString& file)
{
    bool isNumber = false;
    const int number = file.toInt(&isNumber);
    return isNumber ? number != 0 : file.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

// An on/off key's value as Save writes on: 1 or true.
bool SavedAsOn(const QString& saved)
{
    return saved == QLatin1String("1") ||
           saved.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
}

const char* OnOffText(bool on)
{
    return on ? "on" : "off";
}

using Preset = std::vector<std::pair<QString, QString>>;

// The window with the program's own table over the model's converter, its
// factory settings written and saved as a preset.
class PresetRig : public PanelRig
{
protected:
    void StartFromFactory(ModuleTypeID type)
    {
        ASSERT_TRUE(mFolder.isValid());
        mPath = mFolder.filePath(QStringLiteral("preset.ini"));
        // The model's simulator where it has one: its FPGA registers hold
        // what the block writes, as a converter's do.
        ASSERT_TRUE(SetUpModelConverter(mConverter, type));
        AttachSimModel(mConverter, type);
        OpenWindow(ModelPanels(), kEndUserMode);
        ASSERT_TRUE(SpinUntil([&] { return Connected() && Probe().CurrentDeviceUi() == type; }));
        AnswerPresetDialogs(mPath);
        ASSERT_TRUE(mWindow->Revert());
        mFactory = Stored();
        ASSERT_TRUE(mWindow->Save());
        const QStringList groups = SavedFile()->childGroups();
        ASSERT_EQ(groups.size(), 1);
        mGroup = groups[0];
        mSaved = Read();
        ASSERT_FALSE(mSaved.empty());
        // The factory preset itself loads without a question.
        OpenOverFactory();
        EXPECT_TRUE(mPresetQuestions.isEmpty());
    }

    // The preset file as it is now, read from a copy under a name of its
    // own. QSettings keeps the files it has read in a process-wide cache and
    // reads one again only when its size or time has changed: Save replacing
    // what Write put there with as many bytes, within one tick of the file
    // system's clock, would read as what Write put there.
    std::unique_ptr<QSettings> SavedFile() const
    {
        const QString copy = mFolder.filePath(QStringLiteral("read-%1.ini").arg(++mReads));
        EXPECT_TRUE(QFile::copy(mPath, copy)) << copy.toStdString();
        return std::make_unique<QSettings>(copy, QSettings::IniFormat);
    }

    // The keys and values of the preset's group.
    Preset Read() const
    {
        const std::unique_ptr<QSettings> settings = SavedFile();
        settings->beginGroup(mGroup);
        Preset preset;
        for (const QString& key : settings->childKeys())
            preset.emplace_back(key, settings->value(key).toString());
        return preset;
    }

    void Write(const Preset& preset) const
    {
        QSettings settings(mPath, QSettings::IniFormat);
        settings.beginGroup(mGroup);
        settings.remove(QString());
        for (const auto& [key, value] : preset)
            settings.setValue(key, value);
    }

    const CFieldBlock* Block() const { return dynamic_cast<CFieldBlock*>(Probe().ConfigBlock()); }

    const CBlockField* FieldOf(const QString& key) const
    {
        if (const CFieldBlock* block = Block())
            for (const CBlockField& field : block->Fields())
                if (field.mKey != nullptr && key == QLatin1String(field.mKey))
                    return &field;
        return nullptr;
    }

    // Values a control may not offer for the key.
    QStringList Trials(const QString& key, const QString& saved) const
    {
        std::vector<int64_t> numbers = {-1};
        bool isNumber = false;
        saved.toInt(&isNumber);
        QStringList trials;
        if (!isNumber)
            trials << QStringLiteral("junk") << QStringLiteral("0.5");
        if (const CBlockField* field = FieldOf(key))
        {
            if (field->mChoices.mMax < std::numeric_limits<int32>::max())
                numbers.push_back(int64_t(field->mChoices.mMax) + 1);
            const int width = field->mLow.Width() + field->mHigh.Width();
            if (width > 0 && width < 31)
                numbers.push_back(int64_t(1) << width);
        }
        else
        {
            numbers.insert(numbers.end(), {2, 128, 256, 65536});
        }
        for (const int64_t number : numbers)
            trials << QString::number(number);
        trials.removeDuplicates();
        trials.removeAll(saved);
        return trials;
    }

    QWidget* Container() const { return mWindow->CurrentPanel()->Container(); }

    void ExpectNoBlankList(const std::string& what) const
    {
        for (const QComboBox* combo : Container()->findChildren<QComboBox*>())
            if (combo->count() > 0)
            {
                EXPECT_NE(combo->currentIndex(), -1)
                    << what << ": " << combo->objectName().toStdString() << " shows no item";
            }
    }

    // File > Open of the preset over a converter at its factory settings (a
    // key a load leaves as the block held it keeps the factory one); the
    // blocks the converter received.
    std::vector<Bytes> OpenOverFactory()
    {
        if (!mConverter.SetConfigBlock(0, 0, mFactory))
            ADD_FAILURE() << "the converter did not take the factory block";
        mWindow->UpdateUi();
        return OpenPreset();
    }

    // The preset with the changes, opened. Not taken: as many settings asked
    // about as replaced says (when it is given), the factory settings
    // written. Taken (no question; replaced 0 when given): the controls show
    // the file's values and Save writes them back.
    void Try(const std::vector<std::pair<QString, QString>>& changes, int replaced = -1)
    {
        std::string what;
        Preset preset = mSaved;
        std::vector<size_t> changed;
        for (const auto& [key, value] : changes)
        {
            what += (what.empty() ? "" : " ") + key.toStdString() + "=" + value.toStdString();
            const auto at = std::find_if(preset.begin(), preset.end(),
                                         [&key = key](const auto& entry) { return entry.first == key; });
            ASSERT_NE(at, preset.end()) << key.toStdString();
            at->second = value;
            changed.push_back(size_t(at - preset.begin()));
        }
        Write(preset);
        const std::vector<Bytes> written = OpenOverFactory();
        ExpectNoBlankList(what);
        if (replaced >= 0)
        {
            EXPECT_EQ(mPresetQuestions.size(), replaced > 0 ? 1 : 0) << what;
        }
        if (!mPresetQuestions.isEmpty())
        {
            // Not taken: those settings, and the factory settings written.
            const QString asked = QString::number(replaced > 0 ? replaced : 1) + " of ";
            EXPECT_EQ(mPresetQuestions.size(), 1) << what;
            EXPECT_TRUE(mPresetQuestions[0].startsWith(asked))
                << what << ": " << mPresetQuestions[0].toStdString();
            // Apply wrote the factory values for them: as a file without
            // those keys is written.
            Preset without;
            for (size_t i = 0; i < preset.size(); ++i)
                if (std::find(changed.begin(), changed.end(), i) == changed.end())
                    without.push_back(preset[i]);
            Write(without);
            EXPECT_EQ(written, OpenOverFactory()) << what;
            return;
        }
        ASSERT_TRUE(mWindow->Save()) << what;
        const Preset saved = Read();
        ASSERT_EQ(saved.size(), preset.size()) << what;
        for (size_t i = 0; i < saved.size(); ++i)
        {
            const auto& [key, savedValue] = saved[i];
            const QString& expected = preset[i].second;
            ASSERT_EQ(key, preset[i].first) << what;
            const CBlockField* field = FieldOf(key);
            if (IsMeasured(key, field))
                continue;
            const bool onOff = std::find(changed.begin(), changed.end(), i) != changed.end() &&
                               IsOnOffKey(key, field);
            if (onOff)
            {
                EXPECT_EQ(OpenedAsOn(expected), SavedAsOn(savedValue))
                    << what << " was taken: " << key.toStdString() << "=" << expected.toStdString()
                    << " opened as " << OnOffText(OpenedAsOn(expected)) << ", and saved back as "
                    << key.toStdString() << "=" << savedValue.toStdString() << ", which is "
                    << OnOffText(SavedAsOn(savedValue));
                continue;
            }
            EXPECT_TRUE(SameValue(expected, savedValue) || Echoed(expected, savedValue, field))
                << what << " was taken: " << key.toStdString() << "=" << expected.toStdString()
                << " opened, and saved back as " << key.toStdString() << "="
                << savedValue.toStdString() << " (compared as numbers, with the bits other "
                << "settings echo into it)";
        }
    }

    QTemporaryDir mFolder;
    mutable int mReads = 0; // copies SavedFile made
    QString mPath;
    QString mGroup;
    Bytes mFactory;
    Preset mSaved;
};

class PresetValuesTest : public PresetRig, public ::testing::WithParamInterface<ModuleTypeID>
{
};

TEST_P(PresetValuesTest, EachValueIsTakenAsTheControlsShowItOrAskedAboutAndLeftAtTheFactoryOne)
{
    StartFromFactory(GetParam());
    if (HasFatalFailure())
        return;
    for (const auto& [key, saved] : mSaved)
    {
        // The file's format, which Save writes as its own.
        if (key == QLatin1String("VERSION"))
            continue;
        for (const QString& value : Trials(key, saved))
            Try({{key, value}});
    }
}

INSTANTIATE_TEST_SUITE_P(EveryModel, PresetValuesTest, ::testing::ValuesIn(EveryModel()),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });

// Values that each key's trials above meet only one at a time.
struct Together
{
    const char* name;
    ModuleTypeID type;
    std::vector<std::pair<QString, QString>> changes;
    int replaced; // settings asked about; 0: taken
};

const Together kTogether[] = {
    // A delay of -1 sixteenth: the slider offers 0 to 1600.
    {"Pav12GDelayBelowTheSlider",
     kPav12GModuleType,
     {{"_outputAudioDelay", "-1"}, {"_outputAudioDelay2", "-1"}},
     1},
    {"Pav12GLongestDelay",
     kPav12GModuleType,
     {{"_outputAudioDelay", "64"}, {"_outputAudioDelay2", "6"}},
     0},
    // Level B as two links: the 3G list has no such item.
    {"Ruk4kLevelBOnTwoLinks",
     kRuk4KModuleType,
     {{"_output3GSDIMode", "1"}, {"_output3GHDDLEnable", "1"}},
     2},
    {"Ruk4kTwoLinks", kRuk4KModuleType, {{"_output3GHDDLEnable", "1"}}, 0},
    // 1920x1080i60, as the preferred-format list sets it.
    {"Zeb4kEdid1080i60",
     kZeb4KModuleType,
     {{"_eDIDPreferredVideoFormat", "7"}, {"_eDIDFrameRate", "7"}},
     0},
    // 1280x720p24: no item of the list.
    {"Zeb4kEdid720p24",
     kZeb4KModuleType,
     {{"_eDIDPreferredVideoFormat", "5"}, {"_eDIDFrameRate", "1"}},
     2},
    // SMPTE on a composite input (the factory's) or S-Video without a
    // pedestal is a blank converter's state, which goes back as it was (SMPTE
    // carries no pedestal: the Q9 block test).
    {"Q9DigitalCompositeSmpte", kQ9DigitalModuleType, {{"_inputColorSpace", "1"}}, 0},
    {"Q9DigitalSVideoSmpteNoPedestal",
     kQ9DigitalModuleType,
     {{"_inputFormat", "2"}, {"_inputColorSpace", "1"}},
     0},
    {"Q9DigitalComponentSmpte",
     kQ9DigitalModuleType,
     {{"_inputFormat", "0"}, {"_inputColorSpace", "1"}},
     0},
};

void PrintTo(const Together& together, std::ostream* out)
{
    *out << together.name;
}

class PresetValuesTogetherTest : public PresetRig, public ::testing::WithParamInterface<Together>
{
};

TEST_P(PresetValuesTogetherTest, AreTakenOnlyWhereTheControlsOfferThemTogether)
{
    StartFromFactory(GetParam().type);
    if (HasFatalFailure())
        return;
    Try(GetParam().changes, GetParam().replaced);
}

INSTANTIATE_TEST_SUITE_P(Presets, PresetValuesTogetherTest, ::testing::ValuesIn(kTogether),
                         [](const ::testing::TestParamInfo<Together>& info)
                         { return std::string(info.param.name); });

// Values within a field's bits that no control offers, over a converter
// that holds the settings of before: each is counted in the question, and
// Apply leaves its setting as Revert to Factory Settings leaves it.
struct Unoffered
{
    const char* name;
    ModuleTypeID type;
    std::vector<std::pair<QString, QString>> changes;
    std::vector<std::pair<QString, QString>> before;
};

void PrintTo(const Unoffered& unoffered, std::ostream* out)
{
    *out << unoffered.name;
}

std::vector<Unoffered> UnofferedValues()
{
    std::vector<Unoffered> rows;
    // The genlock delays stop at the SDI output raster's last sample and
    // line (1080i59.94, the factory format: 2199 and 1124), whatever their bits hold.
    const std::pair<ModuleTypeID, const char*> scan[] = {
        {kKivModuleType, "Kiv"},         {kKivDviModuleType, "KivDvi"},
        {kKivHdmiModuleType, "KivHdmi"}, {kKivSdiModuleType, "KivSdi"},
        {kKivDpModuleType, "KivDp"},
    };
    for (const auto& [type, model] : scan)
    {
        for (const char* h : {"2200", "4095"})
            rows.push_back({model, type, {{"_horizontalDelay", h}}, {}});
        for (const char* v : {"1125", "1601", "4095"})
            rows.push_back({model, type, {{"_verticalDelay", v}}, {}});
        rows.push_back({model, type, {{"_roiCtrl", "256"}}, {}});
    }
    // The KIV-DP's box counts tens of samples: it stops at 2190.
    for (const char* h : {"2191", "2199"})
        rows.push_back({"KivDp", kKivDpModuleType, {{"_horizontalDelay", h}}, {}});
    // The KIV-SDI's region codes 1 to 4 name no region choice of its lists.
    for (const char* code : {"1", "2", "3", "4"})
        rows.push_back({"KivSdi", kKivSdiModuleType, {{"_swStateSelect", code}}, {}});
    for (const char* mode : {"1", "2"})
        rows.push_back(
            {"Pav12G", kPav12GModuleType, {{"_switchOverMode", "3"}}, {{"_switchOverMode", mode}}});
    return rows;
}

class UnofferedValueTest : public PresetRig, public ::testing::WithParamInterface<Unoffered>
{
};

TEST_P(UnofferedValueTest, IsCountedAndLeftAsRevertLeavesIt)
{
    const Unoffered& row = GetParam();
    StartFromFactory(row.type);
    if (HasFatalFailure())
        return;
    if (!row.before.empty())
        Try(row.before, 0);
    // The converter's settings before the preset, for Revert to start from.
    const Bytes held = Stored();
    Preset preset = mSaved;
    for (const auto& [key, value] : row.changes)
        for (auto& entry : preset)
            if (entry.first == key)
                entry.second = value;
    Write(preset);
    mWindow->UpdateUi();
    OpenPreset();
    ASSERT_EQ(mPresetQuestions.size(), 1);
    EXPECT_TRUE(mPresetQuestions[0].startsWith(QString::number(row.changes.size()) + " of "))
        << mPresetQuestions[0].toStdString();
    ASSERT_TRUE(mWindow->Save());
    const Preset applied = Read();

    ASSERT_TRUE(mConverter.SetConfigBlock(0, 0, held));
    mWindow->UpdateUi();
    ASSERT_TRUE(RevertToFactorySettings());
    ASSERT_TRUE(mWindow->Save());
    const Preset reverted = Read();
    const auto valueIn = [](const Preset& p, const QString& key)
    {
        for (const auto& entry : p)
            if (entry.first == key)
                return entry.second.toStdString();
        return std::string();
    };
    for (const auto& [key, value] : row.changes)
    {
        SCOPED_TRACE(key.toStdString() + "=" + value.toStdString());
        // Where Revert leaves the setting as it was, the factory value the
        // question promised.
        const CBlockField* field = FieldOf(key);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(valueIn(applied, key), field->Has(CBlockField::kKeepOnReset)
                                             ? std::to_string(field->mFactory)
                                             : valueIn(reverted, key));
    }
}

INSTANTIATE_TEST_SUITE_P(Presets, UnofferedValueTest, ::testing::ValuesIn(UnofferedValues()),
                         [](const ::testing::TestParamInfo<Unoffered>& info)
                         {
                             std::string name = std::string(info.param.name) + "_";
                             for (const auto& [key, value] : info.param.changes)
                                 name += key.mid(1).toStdString() + "_" + value.toStdString();
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name + "_" + std::to_string(info.index);
                         });

// A preset saved from each model's simulated converter as it starts, opened
// again unchanged: no question, and the converter holds what the file holds
// (File > Save after Apply writes the same file).
class PresetRoundTripTest : public PresetRig, public ::testing::WithParamInterface<ModuleTypeID>
{
};

TEST_P(PresetRoundTripTest, ASavedPresetOpensWithoutAQuestionAndChangesNothing)
{
    ASSERT_TRUE(mFolder.isValid());
    mPath = mFolder.filePath(QStringLiteral("saved.ini"));
    StartSimulated(ModelPanels(), GetParam());
    AnswerPresetDialogs(mPath);
    ASSERT_TRUE(mWindow->Save());
    const auto text = [this]
    {
        QFile file(mPath);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QByteArray saved = text();
    ASSERT_FALSE(saved.isEmpty());
    const std::vector<Bytes> written = OpenPreset();
    EXPECT_TRUE(mPresetQuestions.isEmpty()) << mPresetQuestions.join('\n').toStdString();
    EXPECT_FALSE(written.empty());
    ASSERT_TRUE(mWindow->Save());
    EXPECT_EQ(text().toStdString(), saved.toStdString());
}

INSTANTIATE_TEST_SUITE_P(SimulatedModels, PresetRoundTripTest,
                         ::testing::ValuesIn(SimulatedModels()),
                         [](const ::testing::TestParamInfo<ModuleTypeID>& info)
                         { return ModelTestName(info.param); });

} // namespace
