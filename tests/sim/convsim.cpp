// convsim: one simulated converter on a pseudo-terminal.
//
// Prints the terminal's device path as its first line on standard output,
// then answers whatever arrives there until it is killed or standard input
// closes. The program opens the printed path like any serial port (for the
// program under test, through TRIMDECK_EXTRA_PORTS). With --resources it
// simulates a converter as the program's own definition files describe it.
// A model with behaviour of its own in the simulator (models/) gets it: its
// status registers answer its settings, and it starts under USB control
// unless --locked says its switch 1 has taken control.

#include "simconverter.h"
#include "simmodels.h"
#include "simresources.h"
#include "twelvegsim.h"

#include "catalogue/moduletype.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <getopt.h>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
// ParseOptions prints this on standard output for --help and on standard error for a bad option.
// The text and the kOptions table there are kept in step by hand, so a new option needs an entry
// in both.
const char kUsage[] =
    "usage: convsim [options]\n"
    "From a resource folder (other options then change the converter it describes):\n"
    "  --resources DIR        the resource folder whose types/ folder describes the converter\n"
    "  --type NAME            with --resources: a module-type name (PAV-3G), a folder name\n"
    "                         under types/ (pav3g) or a module type id\n"
    "  --release MAJ.MIN      with --resources: the release (default: the newest)\n"
    "  --board ID             with --resources: the board assembly, which picks the release\n"
    "Identity:\n"
    "  --serial TEXT          serial id (8 bytes)\n"
    "  --type N|NAME          module type id (0-255; 255 is unset) or module-type name\n"
    "  --release MAJ.MIN      release version\n"
    "  --name TEXT            module name (16 bytes; the short form is its first 8); with\n"
    "                         --resources the type's name (PAV-4K-P) unless given\n"
    "  --assembly TEXT        board assembly id (9 bytes); --board is the same without "
    "--resources\n"
    "  --module-info HEX      the 5-byte module-info record as 10 hex digits\n"
    "  --protocol N           protocol version (default 1)\n"
    "  --packet-size N        packet size announced for transfers (default 256)\n"
    "Contents:\n"
    "  --fpga ID:IF:DEV[:[MAJ.MIN][:ADDR]]\n"
    "                         an FPGA on bus IF, device DEV, with its version and the\n"
    "                         address of its revision registers (default 0)\n"
    "  --block FPGA:BLOCK:SIZE[:START]  a configuration block\n"
    "  --lut FPGA:LUT:DEV:START[:MAJ.MIN]  a LUT of an FPGA, with its version\n"
    "Faults (CODE is a command code, or 'any'):\n"
    "  --busy CODE:N          N busy answers before every answer to CODE; N 'forever':\n"
    "                         busy answers until the next frame, which gets the same\n"
    "                         (--busy any:forever: a converter busy from the start)\n"
    "  --error CODE:STATUS    answer CODE with the status byte STATUS\n"
    "  --unknown CODE         answer CODE as an unknown command\n"
    "  --garble CODE[:N]      after the first N answers to CODE (default 0), answer it\n"
    "                         with random bytes of the answer's length: a line that\n"
    "                         garbles (--garble 0x9E: status reads only)\n"
    "  --stop-after N         answer N frames, then nothing\n"
    "  --vanish-after N       answer N frames, then close the terminal and exit\n"
    "Model behaviour (models with status that answers their settings):\n"
    "  --locked               switch 1 takes control from USB (default: USB control)\n"
    "  --probe ANSWER         a 12G FPGA's answer to the probe: answers (default), ff,\n"
    "                         fail (the read fails) or unknown (an unknown command)\n"
    "Another converter on the same terminal:\n"
    "  --then-serial TEXT     after a silence (SIGUSR1), SIGUSR2 brings back another\n"
    "                         converter: this one again, with this serial id\n"
    "  --then-type NAME       ... of this module type (the forms --type takes); its\n"
    "                         serial stays unless --then-serial gives another\n"
    "  --then-probe ANSWER    the other converter's FPGA answers its probe so (the\n"
    "                         forms --probe takes; default: as --probe)\n"
    "  --lose-next CODE       SIGHUP loses the answer to the next CODE on the line:\n"
    "                         the converter carries the command out, the host hears\n"
    "                         nothing\n"
    "Other:\n"
    "  --no-stdin             keep running when standard input closes\n"
    "  --verbose              print every frame received on standard error\n"
    "While it runs:\n"
    "  SIGUSR1                the converter falls silent: it hears frames, answers none\n"
    "  SIGUSR2                it answers again; the first time after a silence with\n"
    "                         --then-serial or --then-type, the other converter does\n"
    "  SIGHUP                 with --lose-next, the next answer to its command is lost\n"
    "  SIGTERM                it vanishes, as a converter that is unplugged\n";

// What the last SIGUSR1 or SIGUSR2 asked for, until the serving loop acts on it.
volatile sig_atomic_t sAnsweringSignal = 0;

// The handler only stores the number, which is about all that may be done while other code is
// interrupted. Printing and changing the converter wait for ApplyAnsweringSignal in the serving
// loop. There is one slot, so a second signal that arrives before the loop acts replaces the
// first.
void NoteAnsweringSignal(int signal)
{
    sAnsweringSignal = signal;
}

// SIGUSR1 silences the converter and SIGUSR2 brings it back (or another in
// its place); a signal ends the loop's wait (no SA_RESTART), so it holds
// before the next frame is read.
void WatchAnsweringSignals()
{
    struct sigaction action = {};
    action.sa_handler = NoteAnsweringSignal;
    sigemptyset(&action.sa_mask);
    sigaction(SIGUSR1, &action, nullptr);
    sigaction(SIGUSR2, &action, nullptr);
    // Caught even without --lose-next. ApplyAnsweringSignal then ignores it, whereas the default
    // action of SIGHUP would end the process.
    sigaction(SIGHUP, &action, nullptr);
}

// The converter that serves the terminal, and the one that may power on
// behind the same adapter once the first has fallen silent (and serves from
// then on).
struct CServing
{
    // Not owned. It points at main's first converter until the takeover and at the object held by
    // mNext after it.
    CSimConverter* mConverter = nullptr;
    // Empty unless --then-serial or --then-type was given. It keeps ownership after the takeover
    // too, so it must not be reset while the loop runs.
    std::unique_ptr<CSimConverter> mNext;
    // The command whose next answer SIGHUP loses, if any.
    std::optional<int> mLoseNext;
};

std::string SerialText(const CSimConverter& converter)
{
    // A field with 0xFF in every byte of its width counts as no serial id, and raw 0xFF bytes
    // would not print usefully.
    if (converter.SerialIDField() == std::string(kSimSerialIDWidth, '\xFF'))
        return "unset";
    return converter.SerialID();
}

std::string TypeText(uint8 type)
{
    // 0xFF is tested first because it means unset. The check against kModuleTypeCount then keeps
    // the catalogue lookup inside its table, and an id beyond it is shown as a plain number.
    if (type == 0xFF)
        return "unset";
    if (type < kModuleTypeCount)
        return CModuleType::ModuleTypeRowOf(type).mModuleName;
    return std::to_string(type);
}

// True when another converter took the terminal over.
bool ApplyAnsweringSignal(CServing& serving)
{
    const int signal = sAnsweringSignal;
    // Cleared so that one request is acted on once. The loop calls this after every poll, and 0
    // matches none of the branches below.
    sAnsweringSignal = 0;
    CSimConverter& converter = *serving.mConverter;
    if (signal == SIGUSR1)
    {
        converter.StopAnswering();
        std::fputs("convsim: silent\n", stderr);
    }
    else if (signal == SIGUSR2 && serving.mNext && serving.mConverter != serving.mNext.get() &&
             !converter.IsAnswering())
    {
        // What the first had not sent yet died with it.
        converter.DiscardOutput();
        // This branch can be taken only once: from here on mConverter equals mNext's object, so a
        // later SIGUSR2 falls to the plain resume below. A SIGUSR2 sent while the first converter
        // is still answering goes there as well, and the other converter stays in waiting.
        serving.mConverter = serving.mNext.get();
        std::fprintf(stderr, "convsim: answering as another converter (serial %s, type %s)\n",
                     SerialText(*serving.mConverter).c_str(),
                     TypeText(serving.mConverter->ModuleTypeID()).c_str());
        // The caller has to fetch mConverter again and restart its count of printed frames, since
        // both belonged to the converter just replaced.
        return true;
    }
    else if (signal == SIGUSR2)
    {
        converter.ResumeAnswering();
        std::fputs("convsim: answering\n", stderr);
    }
    else if (signal == SIGHUP && serving.mLoseNext)
    {
        // mLoseNext stays set, so every further SIGHUP adds another such fault.
        converter.AddFault(CSimFault::On(*serving.mLoseNext, CSimFault::kAnswerLost));
        std::fprintf(stderr, "convsim: the next answer to 0x%02x is lost\n", *serving.mLoseNext);
    }
    return false;
}

// Status 2 is also what a bad option exits with. Being noreturn lets functions such as ParseProbe
// end in a call to it without returning a value.
[[noreturn]] void Fail(const std::string& text)
{
    std::fprintf(stderr, "convsim: %s\n", text.c_str());
    std::exit(2);
}

// Returns a value from 0 to max or ends the program, so callers can cast to a narrower type after
// passing that type's limit. Base 0 lets the prefix choose the notation: 0x9E, 158 and 0236 are
// all the same command code, the last one in octal.
unsigned long ParseNumber(const std::string& text, unsigned long max, const char* what)
{
    if (text.empty())
        Fail(std::string("missing ") + what);
    // strtoul reports overflow through errno but does not clear it on success, so a value left by
    // an earlier call would look like a failure here.
    errno = 0;
    char* end = nullptr;
    unsigned long value = std::strtoul(text.c_str(), &end, 0);
    // The whole text must be used up, so "12x" fails at the x. strtoul accepts a minus sign and
    // wraps the value round without an error, hence the separate test for a leading one.
    if (errno != 0 || *end != '\0' || text[0] == '-' || value > max)
        Fail(std::string("bad ") + what + ": " + text);
    return value;
}

int ParseCode(const std::string& text)
{
    // -1 lies outside the range 0 to 0xFF that a typed code can have, so "any" cannot be confused
    // with a real command.
    if (text == "any")
        return -1;
    return static_cast<int>(ParseNumber(text, 0xFF, "command code"));
}

// A number of busy answers, or "forever".
uint32 ParseBusyCount(const std::string& text)
{
    if (text == "forever")
        return kSimBusyForever;
    // The limit stops one short of kSimBusyForever, so a typed number can never turn into the
    // endless case by accident.
    return static_cast<uint32>(ParseNumber(text, kSimBusyForever - 1, "busy count"));
}

// Splits "a:b:c" into its parts.
std::vector<std::string> Split(const std::string& text, char separator)
{
    // Empty parts are kept: "1:0:2::0x10" gives five parts with an empty fourth, which --fpga
    // relies on to skip the version. An empty text gives one empty part, so the result has at
    // least one element.
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;)
    {
        size_t at = text.find(separator, start);
        // At the last part, at is npos and the count at - start is far larger than the text.
        // substr cuts it to what is left.
        parts.push_back(text.substr(start, at - start));
        if (at == std::string::npos)
            return parts;
        start = at + 1;
    }
}

void ParseVersion(const std::string& text, uint8& major, uint8& minor)
{
    std::vector<std::string> parts = Split(text, '.');
    // Exactly two parts are needed, so "2" and "2.5.1" are both refused. They are whole numbers
    // and not decimals: "2.10" is major 2, minor 10.
    if (parts.size() != 2)
        Fail("bad version: " + text);
    major = static_cast<uint8>(ParseNumber(parts[0], 0xFF, "version"));
    minor = static_cast<uint8>(ParseNumber(parts[1], 0xFF, "version"));
}

std::vector<uint8> ParseHex(const std::string& text, size_t bytes)
{
    // The exact length is checked first, so each substr below finds a full pair. With 5 bytes,
    // "0205012781" becomes 02 05 01 27 81.
    if (text.size() != bytes * 2)
        Fail("bad hex record: " + text);
    std::vector<uint8> out;
    // The added prefix makes ParseNumber read the pair as hexadecimal; without it "27" would
    // become decimal 27 instead of 39. A pair that is not hexadecimal stops strtoul at the x and
    // is refused.
    for (size_t i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8>(ParseNumber("0x" + text.substr(i * 2, 2), 0xFF, "hex")));
    return out;
}

enum EOption
{
    // Starts above every character code, so that no option can be mistaken for the '?' or ':' that
    // getopt_long may return in its place.
    kSerial = 1000,
    kType,
    kRelease,
    kName,
    kAssembly,
    kBoard,
    kResources,
    kModuleInfo,
    kProtocol,
    kPacketSize,
    kFpga,
    kBlock,
    kLut,
    kBusy,
    kError,
    kUnknown,
    kGarble,
    kStopAfter,
    kVanishAfter,
    kNoStdin,
    kVerbose,
    kLocked,
    kProbe,
    kThenSerial,
    kThenType,
    kThenProbe,
    kLoseNext,
    kHelp,
};

uint8 ParseType(const std::string& text)
{
    // The name is tried first, and only a text the catalogue does not know has to be a number. Any
    // id up to 0xFF is accepted here, including 255 for unset, while LoadResources takes only ids
    // below kModuleTypeCount.
    const ModuleTypeID byName = CModuleType::GetModuleTypeID(QString::fromStdString(text));
    if (byName != kUnknownModuleType)
        return static_cast<uint8>(byName);
    return static_cast<uint8>(ParseNumber(text, 0xFF, "type"));
}

// Builds the converter from the resource folder before any other option
// shapes it, so that those change what the files describe. whose prefixes
// the line that names what was loaded.
void LoadResources(CSimConverter& converter, const std::string& root, const std::string& type,
                   const std::string& release, const std::string& board, const char* whose)
{
    if (type.empty())
        Fail("--resources needs --type");
    // Stays the null version when no --release was given, which leaves the choice of release to
    // the loader.
    CVersion version = CVersion::_nullVersion;
    if (!release.empty())
    {
        uint8 major = 0, minor = 0;
        ParseVersion(release, major, minor);
        version = CVersion{major, minor, 0, false};
    }
    const QString rootText = QString::fromStdString(root);
    const QString typeText = QString::fromStdString(type);
    const QString boardText = QString::fromStdString(board);
    CSimLoadedRelease loaded;
    int result = kSimNoType;
    // A number names a module type id; a text a type or its folder.
    char* end = nullptr;
    const unsigned long id = std::strtoul(type.c_str(), &end, 0);
    // Both tests are needed. A name that merely begins with a digit, such as "12g", stops strtoul
    // before the end and counts as text, while the digit test keeps out the signs and spaces
    // strtoul would accept. The cast is there because isdigit is undefined for negative char
    // values.
    if (*end == '\0' && std::isdigit(static_cast<unsigned char>(type[0])))
    {
        // Checked before the cast to ModuleTypeID. This also catches a number too large for
        // strtoul, which then returns its highest value.
        if (id >= kModuleTypeCount)
            Fail("bad type: " + type);
        // The cast picks the overload that looks up by id; the call in the other branch passes the
        // text for a type or folder name.
        result = SimConverterFromResources(converter, rootText, static_cast<ModuleTypeID>(id),
                                           version, boardText, &loaded);
    }
    else
        result =
            SimConverterFromResources(converter, rootText, typeText, version, boardText, &loaded);
    if (result != kSimLoadOk)
        Fail("cannot load " + type + " from " + root + ": " + loaded.mErrorText.toStdString());
    // Named after its type, which no two models share even in the 8-byte short form a
    // device list shows; --name, applied later, replaces it.
    converter.SetModuleName(loaded.mTypeName.toStdString());

    std::string what = loaded.mTypeName.toStdString() + " release " +
                       loaded.mReleaseVersion.GetVersionStr().toStdString();
    if (!loaded.mBoardAssembly.isEmpty())
        what += " board " + loaded.mBoardAssembly.toStdString();
    std::fprintf(stderr, "convsim: %s%s from %s\n", whose, what.c_str(),
                 loaded.mModuleTypeFilename.toStdString().c_str());
}

struct CRunOptions
{
    bool mWatchStdin = true;
    bool mVerbose = false;
    CSimSwitches mSwitches;
    // Empty means that BuildConverter does not call SetProbe at all.
    std::optional<SimTwelveG::EProbe> mProbe;
    std::optional<int> mLoseNext;
};

// What describes a converter: the resource folder's part, and every option
// in the order given, applied after it.
struct CConverterOptions
{
    // Follows the presence of the option and not the text of its argument. BuildConverter uses it
    // to decide whether --type, --release and --board go to the loader or straight to the
    // converter.
    bool mHaveResources = false;
    // The last value given for each option. Only LoadResources uses these; without resources
    // BuildConverter takes type, release and board from mOptions.
    std::string mResources, mType, mRelease, mBoard;
    // Holds every option, also those already stored in a field of their own. BuildConverter's
    // default branch passes over the ones that shape no converter.
    std::vector<std::pair<int, std::string>> mOptions;
    // The converter that may answer in the first one's place.
    std::optional<std::string> mThenSerial, mThenType;
    // Empty lets the other converter keep the --probe answer of the first.
    std::optional<SimTwelveG::EProbe> mThenProbe;
};

SimTwelveG::EProbe ParseProbe(const std::string& text)
{
    if (text == "answers")
        return SimTwelveG::EProbe::kAnswers;
    if (text == "ff")
        return SimTwelveG::EProbe::kNoFpga;
    if (text == "fail")
        return SimTwelveG::EProbe::kReadFails;
    if (text == "unknown")
        return SimTwelveG::EProbe::kUnknownCommand;
    Fail("bad --probe: " + text);
}

// Only collects; no converter is touched here. --resources may stand anywhere on the command line
// and still has to be applied first, and the collected list is applied a second time when another
// converter is built.
void ParseOptions(int argc, char** argv, CConverterOptions& converter, CRunOptions& run)
{
    static const option kOptions[] = {
        {"serial", required_argument, nullptr, kSerial},
        {"type", required_argument, nullptr, kType},
        {"release", required_argument, nullptr, kRelease},
        {"name", required_argument, nullptr, kName},
        {"assembly", required_argument, nullptr, kAssembly},
        {"board", required_argument, nullptr, kBoard},
        {"resources", required_argument, nullptr, kResources},
        {"module-info", required_argument, nullptr, kModuleInfo},
        {"protocol", required_argument, nullptr, kProtocol},
        {"packet-size", required_argument, nullptr, kPacketSize},
        {"fpga", required_argument, nullptr, kFpga},
        {"block", required_argument, nullptr, kBlock},
        {"lut", required_argument, nullptr, kLut},
        {"busy", required_argument, nullptr, kBusy},
        {"error", required_argument, nullptr, kError},
        {"unknown", required_argument, nullptr, kUnknown},
        {"garble", required_argument, nullptr, kGarble},
        {"stop-after", required_argument, nullptr, kStopAfter},
        {"vanish-after", required_argument, nullptr, kVanishAfter},
        {"no-stdin", no_argument, nullptr, kNoStdin},
        {"verbose", no_argument, nullptr, kVerbose},
        {"locked", no_argument, nullptr, kLocked},
        {"probe", required_argument, nullptr, kProbe},
        {"then-serial", required_argument, nullptr, kThenSerial},
        {"then-type", required_argument, nullptr, kThenType},
        {"then-probe", required_argument, nullptr, kThenProbe},
        {"lose-next", required_argument, nullptr, kLoseNext},
        {"help", no_argument, nullptr, kHelp},
        {nullptr, 0, nullptr, 0},
    };

    int option;
    while ((option = getopt_long(argc, argv, "", kOptions, nullptr)) != -1)
    {
        // optarg is null for options without an argument, and a std::string must not be built from
        // a null pointer.
        const std::string arg = optarg != nullptr ? optarg : "";
        switch (option)
        {
        case kResources:
            converter.mResources = arg;
            converter.mHaveResources = true;
            break;
        case kType:
            converter.mType = arg;
            break;
        case kRelease:
            converter.mRelease = arg;
            break;
        case kBoard:
            // Has two uses: with resources it helps the loader pick the release, and without them
            // BuildConverter sets it as the board assembly id.
            converter.mBoard = arg;
            break;
        case kThenSerial:
            converter.mThenSerial = arg;
            break;
        case kThenType:
            converter.mThenType = arg;
            break;
        case kThenProbe:
            converter.mThenProbe = ParseProbe(arg);
            break;
        case kLoseNext:
            run.mLoseNext = ParseCode(arg);
            break;
        case kNoStdin:
            run.mWatchStdin = false;
            break;
        case kVerbose:
            run.mVerbose = true;
            break;
        case kLocked:
            run.mSwitches.mLockedBySwitch = true;
            break;
        case kProbe:
            run.mProbe = ParseProbe(arg);
            break;
        case kHelp:
            std::fputs(kUsage, stdout);
            std::exit(0);
        case '?':
        case ':':
            // Reached for an unknown option or a missing argument. getopt_long has by then printed
            // its own message about it.
            std::fputs(kUsage, stderr);
            std::exit(2);
        default:
            // Options that only shape the converter need nothing here, because the line after the
            // switch records them for BuildConverter.
            break;
        }
        converter.mOptions.emplace_back(option, arg);
    }
    // getopt_long moves arguments that are not options to the end, so whatever is left from optind
    // on is a stray word, wherever it was typed.
    if (optind < argc)
        Fail(std::string("unexpected argument: ") + argv[optind]);
}

// Builds the converter the options describe, with its model's behaviour;
// serial and type, when given, replace the options' own (the converter that
// answers in the first one's place). True when the model has behaviour of
// its own.
bool BuildConverter(CSimConverter& converter, const CConverterOptions& options,
                    const CRunOptions& run, const std::optional<std::string>& serial = {},
                    const std::optional<std::string>& type = {})
{
    const bool haveResources = options.mHaveResources;
    // The files are loaded first even when --resources comes last on the command line. Another
    // converter is looked up with the same --release and --board as the first; only its type can
    // differ.
    if (haveResources)
        LoadResources(converter, options.mResources, type.value_or(options.mType), options.mRelease,
                      options.mBoard, serial || type ? "the other converter: " : "");

    // Applied in the order typed, so of two --serial options the later one holds. For the same
    // reason a --block or --lut is added after its --fpga only when it is typed after it.
    for (const auto& [code, arg] : options.mOptions)
    {
        switch (code)
        {
        case kSerial:
            converter.SetSerialID(arg);
            break;
        case kType:
            // With resources this text has already selected the files, and it may be a folder name
            // instead of a type. Setting the type again from it would bypass what the loader
            // found.
            if (!haveResources)
                converter.SetModuleTypeID(ParseType(arg));
            break;
        case kRelease:
        {
            uint8 major = 0, minor = 0;
            ParseVersion(arg, major, minor);
            // With resources the release has already chosen what was loaded, so the number is only
            // checked for its form here.
            if (!haveResources)
                converter.SetReleaseVersion(major, minor);
            break;
        }
        case kName:
            converter.SetModuleName(arg);
            break;
        case kBoard:
            // With resources the board only selects a release. To give the loaded converter a
            // different assembly id, use --assembly, which is applied in both cases.
            if (!haveResources)
                converter.SetBoardAssemblyID(arg);
            break;
        case kAssembly:
            converter.SetBoardAssemblyID(arg);
            break;
        case kModuleInfo:
            converter.SetModuleInfo(ParseHex(arg, kSimModuleInfoSize));
            break;
        case kProtocol:
            converter.SetProtocolVersion(static_cast<uint8>(ParseNumber(arg, 0xFF, "protocol")));
            break;
        case kPacketSize:
            converter.SetPacketSize(static_cast<uint16>(ParseNumber(arg, 0xFFFF, "packet size")));
            break;
        case kFpga:
        {
            std::vector<std::string> parts = Split(arg, ':');
            if (parts.size() < 3 || parts.size() > 5)
                Fail("bad --fpga: " + arg);
            uint8 id = static_cast<uint8>(ParseNumber(parts[0], 0xFF, "FPGA id"));
            uint16 versionAddress = 0;
            // The address is the fifth part, so it can be given only with a version field before
            // it, even an empty one.
            if (parts.size() == 5)
                versionAddress =
                    static_cast<uint16>(ParseNumber(parts[4], 0xFFFF, "version address"));
            converter.AddFPGA(id, static_cast<uint8>(ParseNumber(parts[1], 0xFF, "interface")),
                              static_cast<uint8>(ParseNumber(parts[2], 0xFF, "device")),
                              versionAddress);
            // An empty version field leaves the version unset: ID:IF:DEV::ADDR.
            if (parts.size() >= 4 && (!parts[3].empty() || parts.size() == 4))
            {
                // Reached by 1:0:2:3.4 and by 1:0:2:3.4:0x10. A lone trailing colon, as in 1:0:2:,
                // also gets here, and ParseVersion refuses the empty text.
                uint8 major = 0, minor = 0;
                ParseVersion(parts[3], major, minor);
                converter.SetFPGAVersion(id, major, minor);
            }
            break;
        }
        case kBlock:
        {
            std::vector<std::string> parts = Split(arg, ':');
            if (parts.size() != 3 && parts.size() != 4)
                Fail("bad --block: " + arg);
            converter.AddConfigBlock(
                static_cast<uint8>(ParseNumber(parts[0], 0xFF, "FPGA id")),
                static_cast<uint8>(ParseNumber(parts[1], 0xFF, "block id")),
                static_cast<uint16>(ParseNumber(parts[2], 0xFFFF, "block size")),
                parts.size() == 4
                    ? static_cast<uint16>(ParseNumber(parts[3], 0xFFFF, "block start"))
                    : 0);
            break;
        }
        case kLut:
        {
            std::vector<std::string> parts = Split(arg, ':');
            if (parts.size() != 4 && parts.size() != 5)
                Fail("bad --lut: " + arg);
            const uint8 fpga = static_cast<uint8>(ParseNumber(parts[0], 0xFF, "FPGA id"));
            const uint8 lut = static_cast<uint8>(ParseNumber(parts[1], 0xFF, "LUT id"));
            converter.AddLUT(fpga, lut, static_cast<uint8>(ParseNumber(parts[2], 0xFF, "device")),
                             static_cast<uint32>(ParseNumber(parts[3], 0xFFFFFFFFu, "LUT start")));
            // The version is set by the pair of FPGA and LUT ids, after AddLUT has made the entry
            // it belongs to.
            if (parts.size() == 5)
            {
                uint8 major = 0, minor = 0;
                ParseVersion(parts[4], major, minor);
                converter.SetLUTVersion(fpga, lut, major, minor);
            }
            break;
        }
        case kBusy:
        case kError:
        {
            std::vector<std::string> parts = Split(arg, ':');
            if (parts.size() != 2)
                Fail("bad fault: " + arg);
            // Two counts go into a busy fault. For 0x9E:3 the 3 is the number of busy answers
            // before each real one, while kSimForever keeps the fault in force for every later
            // frame.
            int faultCode = ParseCode(parts[0]);
            if (code == kBusy)
                converter.BusyBefore(faultCode, ParseBusyCount(parts[1]), kSimForever);
            else
                converter.FailWithStatus(faultCode,
                                         static_cast<uint8>(ParseNumber(parts[1], 0xFF, "status")),
                                         kSimForever);
            break;
        }
        case kUnknown:
            converter.AnswerUnknown(ParseCode(arg), kSimForever);
            break;
        case kGarble:
        {
            std::vector<std::string> parts = Split(arg, ':');
            if (parts.size() > 2)
                Fail("bad --garble: " + arg);
            // "0x9E" garbles from the first answer on, and "0x9E:2" lets two answers through
            // first.
            converter.GarbleAnswers(
                ParseCode(parts[0]),
                parts.size() == 2
                    ? static_cast<int>(ParseNumber(parts[1], 0x7FFFFFFF, "answers to let pass"))
                    : 0);
            break;
        }
        case kStopAfter:
            // The limit 0x7FFFFFFF is the largest value an int holds, so the cast cannot turn a
            // count negative.
            converter.StopAnsweringAfter(static_cast<int>(ParseNumber(arg, 0x7FFFFFFF, "count")));
            break;
        case kVanishAfter:
            converter.VanishAfter(static_cast<int>(ParseNumber(arg, 0x7FFFFFFF, "count")));
            break;
        default:
            break;
        }
    }
    // Nothing above sets them once the loop is past them.
    if (serial)
        converter.SetSerialID(*serial);
    // With resources the replacement type has already gone to LoadResources above, in place of the
    // first converter's type.
    if (type && !haveResources)
        converter.SetModuleTypeID(ParseType(*type));

    // The model is chosen by the module type, which is final only now that the files, the options
    // and the replacement type have all had their turn.
    const bool attached = AttachSimModel(converter, converter.ModuleTypeID(), run.mSwitches);
    if (run.mProbe)
        SimTwelveG::SetProbe(converter, *run.mProbe);
    return attached;
}

// Writes the whole buffer to the non-blocking master. A host that stops
// reading for seconds loses the rest, as it would on a real line.
void WriteAll(int fd, const std::vector<uint8>& bytes)
{
    size_t done = 0;
    int stalls = 0;
    while (done < bytes.size())
    {
        // May take only part of the buffer, so each round continues at done. The terminal is
        // non-blocking, and a full one gives EAGAIN instead of holding up the program.
        ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n > 0)
        {
            done += static_cast<size_t>(n);
            // Any progress starts the count again, so a slow host that keeps reading still gets
            // everything.
            stalls = 0;
            continue;
        }
        // A signal cut the call short, which is no sign of a stalled host and is not counted. The
        // main loop acts on the signal later.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0 && errno != EAGAIN)
            return;
        // Allows 25 waits of up to 200 ms each, about five seconds without a single byte taken,
        // before the rest is dropped.
        if (++stalls > 25)
            return;
        pollfd out{fd, POLLOUT, 0};
        // The result does not matter: whether there is room, a time-out or a signal, the next
        // write finds out, and the stall count ends the loop.
        poll(&out, 1, 200);
    }
}

std::vector<uint8> TakeOutput(CSimConverter& converter)
{
    std::vector<uint8> bytes(converter.PendingOutput());
    // The buffer is sized by what is pending and then cut to what Read delivered, so no filler
    // bytes reach the line.
    bytes.resize(converter.Read(bytes.data(), bytes.size()));
    return bytes;
}

void PrintFrames(const CSimConverter& converter, size_t& printed)
{
    std::vector<std::vector<uint8>> frames = converter.Frames();
    // printed belongs to the caller and counts the frames already shown, so each call prints only
    // the new ones. It holds for one converter's list, which is why main sets it back to 0 after a
    // takeover.
    for (; printed < frames.size(); ++printed)
    {
        std::fputs("convsim: frame", stderr);
        for (uint8 byte : frames[printed])
            std::fprintf(stderr, " %02x", byte);
        std::fputc('\n', stderr);
    }
}
} // namespace

int main(int argc, char** argv)
{
    CConverterOptions options;
    CRunOptions run;
    ParseOptions(argc, argv, options, run);
    CSimConverter original;
    // The return value tells whether the model has behaviour of its own, and only then does the
    // state of switch 1 mean anything. --locked on another model gives a message but does not stop
    // the program.
    if (BuildConverter(original, options, run))
        std::fprintf(stderr, "convsim: %s\n",
                     run.mSwitches.mLockedBySwitch ? "switch 1 on: the switches have control"
                                                   : "switch 1 off: under USB control");
    else if (run.mSwitches.mLockedBySwitch)
        std::fputs("convsim: --locked: this model has no switches in the simulator\n", stderr);
    CServing serving;
    serving.mConverter = &original;
    serving.mLoseNext = run.mLoseNext;
    // Built now, so that options it cannot take fail at the start.
    if (options.mThenSerial || options.mThenType)
    {
        serving.mNext = std::make_unique<CSimConverter>();
        // A copy, so that --then-probe changes the other converter only.
        CRunOptions thenRun = run;
        if (options.mThenProbe)
            thenRun.mProbe = options.mThenProbe;
        // The whole option list is applied again, so faults such as --busy and limits such as
        // --stop-after hold for the other converter as well. Only serial, type and probe can
        // differ.
        BuildConverter(*serving.mNext, options, thenRun, options.mThenSerial, options.mThenType);
    }
    const bool watchStdin = run.mWatchStdin;
    const bool verbose = run.mVerbose;

    int master = posix_openpt(O_RDWR | O_NOCTTY);
    // The slave side can be opened only after grantpt and unlockpt, so both come before the open
    // below. O_NOCTTY keeps the terminal from becoming this process's controlling terminal.
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0)
        Fail(std::string("cannot open a pseudo-terminal: ") + std::strerror(errno));
    char path[256] = {};
    if (ptsname_r(master, path, sizeof path) != 0)
        Fail(std::string("cannot name the pseudo-terminal: ") + std::strerror(errno));

    // Holding the slave open keeps the master readable between the host's
    // opens and closes; it also carries the raw line settings.
    int slave = open(path, O_RDWR | O_NOCTTY);
    if (slave < 0)
        Fail(std::string("cannot open ") + path + ": " + std::strerror(errno));
    termios settings{};
    if (tcgetattr(slave, &settings) == 0)
    {
        // Without raw mode the terminal layer would echo the converter's bytes back to it and
        // translate line ends and control characters, which would spoil binary frames.
        cfmakeraw(&settings);
        // With both values at 0 a read on the slave returns at once with whatever is there, even
        // nothing.
        settings.c_cc[VMIN] = 0;
        settings.c_cc[VTIME] = 0;
        tcsetattr(slave, TCSANOW, &settings);
    }
    // WriteAll depends on this: on a blocking master a host that stops reading would hold up the
    // whole loop, and its stall count would never run.
    fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);

    // Installed before the path is printed, because whoever reads the path may send a signal
    // straight away, and the default action of SIGUSR1 would end the process.
    WatchAnsweringSignals();
    std::printf("%s\n", path);
    // Standard output is fully buffered when it is a pipe, so without the flush a parent process
    // would wait for the path while the loop below already runs.
    std::fflush(stdout);

    size_t printed = 0;
    std::vector<uint8> chunk(4096);
    for (;;)
    {
        pollfd fds[2] = {{master, POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        // With --no-stdin only the first entry is polled; the second keeps its revents of 0.
        const int count = watchStdin ? 2 : 1;
        // Fetched anew in each round, since an earlier one may have handed the terminal to the
        // other converter.
        CSimConverter* converter = serving.mConverter;
        // A converter stuck busy sends a busy answer every few milliseconds.
        const int timeout = converter->IsBusyForEver() ? 5 : -1;
        int ready = poll(fds, count, timeout);
        if (ready < 0 && errno != EINTR)
            Fail(std::string("poll: ") + std::strerror(errno));
        // Comes before the check for an interrupted poll and before any reading. The signal that
        // ended the wait thus takes effect at once, and bytes that arrived in the same round go to
        // the converter now in charge.
        if (ApplyAnsweringSignal(serving))
        {
            converter = serving.mConverter;
            printed = 0;
        }
        // The poll was interrupted and reported nothing about the descriptors, so the loop waits
        // again.
        if (ready < 0)
            continue;

        // A closed pipe may report POLLHUP without POLLIN, so both lead to the read.
        if (watchStdin && (fds[1].revents & (POLLIN | POLLHUP | POLLERR)))
        {
            ssize_t n = read(STDIN_FILENO, chunk.data(), chunk.size());
            // Whatever is typed is thrown away; only the end of input or a read error stops the
            // simulator.
            if (n <= 0)
                break;
        }
        if (fds[0].revents & (POLLERR | POLLNVAL))
            Fail("the pseudo-terminal failed");
        if (fds[0].revents & POLLIN)
        {
            ssize_t n = read(master, chunk.data(), chunk.size());
            // Write only hands the bytes to the simulator, which queues its answers. They leave
            // through the WriteAll at the end of the round.
            if (n > 0)
                converter->Write(chunk.data(), static_cast<size_t>(n));
            if (verbose)
                PrintFrames(*converter, printed);
        }
        else if (ready == 0 && converter->IsBusyForEver())
        {
            uint8 first = 0;
            std::vector<uint8> busy;
            // TakeOutput asks only for what PendingOutput reports, so with nothing pending it
            // would ask for no bytes at all. This read asks for one byte regardless, and
            // TakeOutput then collects what is left of the same answer.
            if (converter->Read(&first, 1) == 1)
                busy.push_back(first);
            std::vector<uint8> rest = TakeOutput(*converter);
            busy.insert(busy.end(), rest.begin(), rest.end());
            WriteAll(master, busy);
        }
        // Checked before the last WriteAll, so output still queued at this point is not sent.
        if (converter->IsVanished())
        {
            std::fputs("convsim: the converter vanished\n", stderr);
            break;
        }
        // Runs after every completed poll, whatever ended the wait. With nothing pending it writes
        // nothing.
        WriteAll(master, TakeOutput(*converter));
    }
    close(slave);
    // Closing the master hangs up the host's side, which then sees the port go away as if the
    // converter had been unplugged.
    close(master);
    // Vanishing and the end of standard input both count as normal ends; failures leave through
    // Fail with status 2.
    return 0;
}
