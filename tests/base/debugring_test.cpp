/*
 * Drives the shared debug region through its public calls and checks the outcome both through the
 * queries and as raw bytes at fixed offsets. A report is stored when at least one client is
 * counted and its group's mask is non-zero; it then takes the next sequence number and fills slot
 * sequence % 4096, which the queries read back. Further tests cover saving and restoring group
 * masks as text, the name lookups, and how closing and client counts decide when the region goes
 * away. Tests on the fixture begin without an open region, so in a fresh one the first stored
 * report is number 1.
 */
#include "base/debug/debug.h"
#include "base/debug/debugstat.h"
#include "base/system/process.h"
#include "base/system/thread.h"

#include "debugregionfixture.h"

#include <atomic>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <functional>
#include <sstream>
#include <sys/stat.h>
#include <thread>

namespace
{
// A missing file gives an empty string, so a comparison with the expected text fails instead of
// stopping the test.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    // The temporary stream closes at the end of this statement, so the text is on disk before
    // RestoreState opens the file.
    std::ofstream(path) << text;
}

std::string TempPath(const char* tag)
{
    // The process id keeps test processes that run side by side apart; within one process the same
    // tag gives the same path again.
    return testing::TempDir() + "vyr-" + tag + "-" + std::to_string(getpid()) + ".txt";
}

// Drops the status. A call that fails without writing leaves 0xDEAD, which no test expects, so it
// cannot pass for an empty mask.
uint32 Mask(int group)
{
    uint32 mask = 0xDEAD;
    VyrDebug::GetDestination(group, mask);
    return mask;
}

// Starts from "unread" so that a failed read which writes nothing differs from a message whose
// text is empty.
std::string Text(uint64 seq)
{
    std::string text = "unread";
    VyrDebug::GetMessageText(seq, text);
    return text;
}
} // namespace

TEST(VyrDebugClosed, EverythingAnswersNotOpenAndReportsDoNothing)
{
    // This test has no fixture, so it must itself drop a region that may still be open in the
    // process.
    VyrDebug::Close(false);
    EXPECT_FALSE(VyrDebug::IsOpen());

    // Null names, null text and out-of-range groups and severities must all be harmless with no
    // region mapped, in both the format and the string form.
    VyrDebug::Report(0, 3, nullptr, 1, nullptr);
    VyrDebug::Report(35, 99, "file", 2, "text %d", 1);
    VyrDebug::Report(-5, -5, nullptr, 3, std::string("text"));
    VyrDebug::AssertWithMessage(nullptr, 0, "ignored");

    EXPECT_FALSE(VyrDebug::IsActive(1));
    EXPECT_FALSE(VyrDebug::HasStats());
    EXPECT_FALSE(VyrDebug::IsDebugBuild());
    EXPECT_EQ(VyrDebug::Version(), 0);
    EXPECT_EQ(VyrDebug::TotalBytes(), 0u);
    EXPECT_EQ(VyrDebug::MessageRingCapacity(), 0u);
    EXPECT_EQ(VyrDebug::StatsCapacity(), 0u);
    EXPECT_FALSE(VyrDebug::StatIsAllocated(0));
    EXPECT_EQ(VyrDebug::GetPrivateDataLoc(), nullptr);
    EXPECT_EQ(VyrDebug::GetPrivateDataLen(), 0u);
    // Closing twice is no error, which lets set-up and tear-down close without asking first.
    EXPECT_EQ(VyrDebug::Close(true), VYR_STATUS_SUCCESS);

    // The outputs checked below start non-zero (5 and 9), so a zero afterwards shows that the
    // refused call cleared them.
    int count = 5;
    uint32 mask = 0;
    uint32 sequence = 9;
    uint64 value = 0;
    int64 wall = 0;
    std::string text = "x";
    const char* pointer = nullptr;
    std::vector<uint32> keyList;
    std::set<uint32> keySet;
    VyrDebugStat stat;
    const std::function<VyrStatus()> calls[] = {
        [&] { return VyrDebug::GetClientReferenceCount(count); },
        [&] { return VyrDebug::SetClientReferenceCount(1); },
        [&] { return VyrDebug::Enable(0, 1); },
        [&] { return VyrDebug::Disable(0, 1); },
        [&] { return VyrDebug::SetDestination(0, 1); },
        [&] { return VyrDebug::GetDestination(0, mask); },
        [&] { return VyrDebug::GetSequenceNumber(value); },
        [&] { return VyrDebug::GetMessagesAccepted(value); },
        [&] { return VyrDebug::GetMessagesIgnored(value); },
        [&] { return VyrDebug::GetMessageSequenceNumber(0, value); },
        [&] { return VyrDebug::GetMessageTime(0, value); },
        [&] { return VyrDebug::GetMessageWallClockTime(0, wall); },
        [&] { return VyrDebug::GetProcessId(0, value); },
        [&] { return VyrDebug::GetMessageText(0, text); },
        [&] { return VyrDebug::GetMessageFileName(0, &pointer); },
        [&] { return VyrDebug::SaveState(TempPath("closed")); },
        [&] { return VyrDebug::RestoreState(TempPath("closed")); },
        [&] { return VyrDebug::StatAllocate(0); },
        [&] { return VyrDebug::StatFree(0); },
        [&] { return VyrDebug::StatReset(0); },
        [&] { return VyrDebug::StatTimerStart(0); },
        [&] { return VyrDebug::StatTimerStop(0); },
        [&] { return VyrDebug::StatCounterIncrement(0, 1); },
        [&] { return VyrDebug::StatSetValue(0, 1); },
        [&] { return VyrDebug::StatGetInfo(0, stat); },
        [&] { return VyrDebug::StatGetKeys(keyList, sequence); },
        [&] { return VyrDebug::StatGetKeys(keySet, sequence); },
        [&] { return VyrDebug::StatGetSequenceNum(sequence); },
    };
    int index = 0;
    for (const auto& call : calls)
        EXPECT_EQ(call(), VYR_STATUS_INITIALIZE) << "call " << index++;
    EXPECT_EQ(count, 0);
    EXPECT_EQ(sequence, 0u);
    // A refused SaveState must not leave even an empty file behind.
    EXPECT_FALSE(std::ifstream(TempPath("closed")).good());
}

TEST_F(DebugRegionTest, FreshRegionHasTheDocumentedLayout)
{
    OpenWithClient();
    EXPECT_TRUE(VyrDebug::IsOpen());

    // The same four bytes read as a little-endian word give 0x44425547, the first entry of the
    // table below.
    const uint8 magic[4] = {0x47, 0x55, 0x42, 0x44};
    EXPECT_EQ(std::memcmp(Region(), magic, 4), 0);
    struct Field
    {
        size_t offset;
        uint32 value;
    };
    // Other processes map these bytes too, so moving a field breaks them. The 4096 at offset 20
    // and the 256 at offset 56 are the capacities that the calls report further down.
    const Field header[] = {
        {0, 0x44425547}, {4, 110},  {8, 0},      {12, 0}, {16, 1}, {20, 4096},
        {24, 512},       {28, 512}, {32, 65536}, {36, 0}, {40, 0}, {48, 0},
        {56, 256},       {60, 0},   {64, 0},     {92, 0}, {96, 0}, {564, 0},
    };
    for (const Field& field : header)
        EXPECT_EQ(At<uint32>(field.offset), field.value) << "header offset " << field.offset;
    EXPECT_EQ(At<uint32>(568 + 0 * 4), 0u);
    EXPECT_EQ(At<uint32>(568 + 1 * 4), 2u); // group 1 stored from the start
    // The last mask lies at 568 + 262140 = 262708, directly before the ring at 262712.
    EXPECT_EQ(At<uint32>(568 + 65535 * 4), 0u);

    EXPECT_EQ(VyrDebug::Version(), 110);
    // The statistics begin at 4686392, which leaves 18432 bytes for them, 72 for each of the 256.
    EXPECT_EQ(VyrDebug::TotalBytes(), 4704824u);
    EXPECT_TRUE(VyrDebug::HasStats());
    EXPECT_EQ(VyrDebug::MessageRingCapacity(), 4096u);
    EXPECT_EQ(VyrDebug::StatsCapacity(), 256u);
    EXPECT_EQ(VyrDebug::GetPrivateDataLen(), 4704824u);
    EXPECT_TRUE(VyrDebug::IsActive(1));
    EXPECT_FALSE(VyrDebug::IsActive(0));

    struct stat info;
    ASSERT_EQ(stat(("/dev/shm/" + mName.str()).c_str(), &info), 0);
    // Only the owning user may read or write the region.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // The object is larger than TotalBytes because it is rounded up to whole 4096-byte pages:
    // 4704824 needs 1149 of them, 4706304 bytes.
    EXPECT_EQ(size_t(info.st_size), 4706304u);
}

TEST_F(DebugRegionTest, ClientReferenceCountFollowsOpenAndClose)
{
    int count = -1;
    OpenWithClient();
    EXPECT_EQ(VyrDebug::Open(true), VYR_STATUS_SUCCESS); // already open: no second count
    VyrDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 1);

    EXPECT_EQ(VyrDebug::Close(true), VYR_STATUS_SUCCESS);
    EXPECT_FALSE(VyrDebug::IsOpen());
    // Opening with false attaches without counting a client, so the count can be read without
    // changing it.
    ASSERT_EQ(VyrDebug::Open(false), VYR_STATUS_SUCCESS);
    VyrDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 0); // kept in the region
    VyrDebug::Close(true);
    ASSERT_EQ(VyrDebug::Open(false), VYR_STATUS_SUCCESS);
    VyrDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 0); // never below 0

    EXPECT_EQ(VyrDebug::SetClientReferenceCount(3), VYR_STATUS_SUCCESS);
    VyrDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 3);
    // Setting the count to 0 does more than store it: it also closes the region in this process.
    EXPECT_EQ(VyrDebug::SetClientReferenceCount(0), VYR_STATUS_SUCCESS);
    EXPECT_FALSE(VyrDebug::IsOpen());

    // Checked while closed, so the refusal is about the empty name. With a region open, even a
    // usable name is refused as busy.
    EXPECT_EQ(VyrDebug::SetRegionName(""), VYR_STATUS_BAD_PARAM);
    OpenWithClient();
    EXPECT_EQ(VyrDebug::SetRegionName("other"), VYR_STATUS_BUSY);
}

TEST_F(DebugRegionTest, ReportFillsItsSlotAndTheQueriesReadItBack)
{
    OpenWithClient();
    ASSERT_EQ(VyrDebug::SetDestination(VYR_DebugUnit_PnP, 0x5), VYR_STATUS_SUCCESS);
    // Both clocks are read before the report so that the stored times can be bounded; the slot
    // cannot be compared with exact values.
    const int64 wallBefore = int64(time(nullptr));
    const int64 before = VyrDebug::DebugTime();
    VyrDebug::Report(VYR_DebugUnit_PnP, 6, "pnp/devicenotifier", 123, "added %s #%d", "ttyUSB0", 7);
    const int64 after = VyrDebug::DebugTime();

    // Message 1 goes into the second slot, at 262712 + 1080 = 263792, because the slot index is
    // the sequence number modulo 4096.
    const size_t slot = SlotOffset(1);
    EXPECT_EQ(slot, 262712u + 1080u);
    EXPECT_EQ(At<uint64>(slot + 0), 1u);
    EXPECT_GE(At<uint64>(slot + 8), uint64(before));
    EXPECT_LE(At<uint64>(slot + 8), uint64(after));
    EXPECT_GE(At<int64>(slot + 16), wallBefore);
    EXPECT_EQ(At<int32>(slot + 24), 35);
    // The slot carries the group's mask, 0x5 as set above, so a reader learns the destinations
    // from the message itself.
    EXPECT_EQ(At<uint32>(slot + 28), 5u);
    EXPECT_EQ(At<int32>(slot + 32), 6);
    EXPECT_EQ(At<int32>(slot + 36), 123);
    EXPECT_EQ(At<uint64>(slot + 40), VyrProcess::GetPid());
    EXPECT_EQ(At<uint64>(slot + 48), VyrThread::GetThreadId());
    // Two text fields of 512 bytes close the slot: the file name at 56 and the message at 568,
    // ending at 1080.
    EXPECT_STREQ(reinterpret_cast<const char*>(Region() + slot + 56), "pnp/devicenotifier");
    EXPECT_STREQ(reinterpret_cast<const char*>(Region() + slot + 568), "added ttyUSB0 #7");

    uint64 value = 0;
    int number = 0;
    uint32 mask = 0;
    std::string text;
    const char* pointer = nullptr;
    EXPECT_EQ(VyrDebug::GetSequenceNumber(value), VYR_STATUS_SUCCESS);
    EXPECT_EQ(value, 1u);
    VyrDebug::GetMessagesAccepted(value);
    EXPECT_EQ(value, 1u);
    VyrDebug::GetMessageSequenceNumber(1, value);
    EXPECT_EQ(value, 1u);
    VyrDebug::GetMessageGroup(1, number);
    EXPECT_EQ(number, 35);
    VyrDebug::GetMessageDestination(1, mask);
    EXPECT_EQ(mask, 5u);
    VyrDebug::GetMessageSeverity(1, number);
    EXPECT_EQ(number, 6);
    VyrDebug::GetMessageLineNumber(1, number);
    EXPECT_EQ(number, 123);
    VyrDebug::GetThreadId(1, value);
    EXPECT_EQ(value, VyrThread::GetThreadId());
    EXPECT_EQ(VyrDebug::GetMessageFileName(1, text), VYR_STATUS_SUCCESS);
    EXPECT_EQ(text, "pnp/devicenotifier");
    EXPECT_EQ(VyrDebug::GetMessageText(1, &pointer), VYR_STATUS_SUCCESS);
    EXPECT_STREQ(pointer, "added ttyUSB0 #7");
    // The cast selects the overload that hands out a pointer; a null place to put it is reported,
    // not written through.
    EXPECT_EQ(VyrDebug::GetMessageText(1, static_cast<const char**>(nullptr)), VYR_STATUS_NULL);

    // The string form stores its text as it is; missing names get stand-ins.
    VyrDebug::Report(VYR_DebugUnit_PnP, 3, nullptr, 9, std::string("100% %d done"));
    VyrDebug::Report(VYR_DebugUnit_PnP, 3, "f", 10, nullptr);
    EXPECT_EQ(Text(2), "100% %d done");
    VyrDebug::GetMessageFileName(2, text);
    EXPECT_EQ(text, "unknown");
    EXPECT_EQ(Text(3), "no message");
}

TEST_F(DebugRegionTest, GroupsAndSeveritiesAreCheckedAndFiltered)
{
    OpenWithClient();
    // Group 0 has to be open first, since reports with an out-of-range group land there and would
    // otherwise be ignored.
    ASSERT_EQ(VyrDebug::SetDestination(0, 0x1), VYR_STATUS_SUCCESS);
    struct Case
    {
        int group;
        int severity;
        int storedGroup;
        int storedSeverity;
    };
    // A group outside 0 to 65535 is stored as 0 and a severity outside 0 to 7 as 4. For example,
    // {0, 8} is kept as group 0, severity 4, while 7 is the highest severity kept as given.
    const Case cases[] = {
        {65536, 3, 0, 3}, {-1, 3, 0, 3}, {0, 8, 0, 4}, {0, -1, 0, 4}, {0, 7, 0, 7}, {1, 0, 1, 0},
    };
    uint64 seq = 0;
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.group << "/" << c.severity);
        VyrDebug::Report(c.group, c.severity, "f", 1, "m");
        ++seq;
        // -9 is no valid group or severity, so a query that writes nothing cannot match the table.
        int group = -9;
        int severity = -9;
        ASSERT_EQ(VyrDebug::GetMessageGroup(seq, group), VYR_STATUS_SUCCESS);
        VyrDebug::GetMessageSeverity(seq, severity);
        EXPECT_EQ(group, c.storedGroup);
        EXPECT_EQ(severity, c.storedSeverity);
    }

    // Group 0 closed: out-of-range groups are now ignored with it.
    uint64 ignored = 0;
    VyrDebug::Disable(0, 0x1);
    VyrDebug::Report(65536, 3, "f", 1, "dropped");
    // Group 2 was never given a destination, so this report is ignored on its own account, while
    // the one above is ignored through group 0. Together they make the 2 below.
    VyrDebug::Report(2, 3, "f", 1, std::string("dropped"));
    VyrDebug::GetMessagesIgnored(ignored);
    EXPECT_EQ(ignored, 2u);
    VyrDebug::GetSequenceNumber(seq);
    // Still 6, one for each table row: an ignored report uses up no sequence number.
    EXPECT_EQ(seq, 6u);

    EXPECT_EQ(VyrDebug::Enable(65536, 1), VYR_STATUS_RANGE);
    EXPECT_EQ(VyrDebug::Enable(-1, 1), VYR_STATUS_RANGE);
    EXPECT_FALSE(VyrDebug::IsActive(65536));
    // Enable adds bits to the mask and Disable clears them: 0x10 and then 0x01 give 0x11, and
    // taking 0x10 away leaves 0x01. One remaining bit keeps the group active.
    EXPECT_EQ(VyrDebug::Enable(65535, 0x10), VYR_STATUS_SUCCESS);
    EXPECT_EQ(VyrDebug::Enable(65535, 0x01), VYR_STATUS_SUCCESS);
    EXPECT_EQ(Mask(65535), 0x11u);
    EXPECT_EQ(VyrDebug::Disable(65535, 0x10), VYR_STATUS_SUCCESS);
    EXPECT_EQ(Mask(65535), 0x01u);
    EXPECT_TRUE(VyrDebug::IsActive(65535));
}

TEST_F(DebugRegionTest, NoClientsMeansNothingStoredOrCounted)
{
    // Opened without counting a client. Group 1 has a mask from the start, so only the missing
    // client can hold this report back.
    ASSERT_EQ(VyrDebug::Open(false), VYR_STATUS_SUCCESS);
    VyrDebug::Report(1, 3, "f", 1, "m");
    uint64 seq = 9;
    uint64 ignored = 9;
    VyrDebug::GetSequenceNumber(seq);
    VyrDebug::GetMessagesIgnored(ignored);
    EXPECT_EQ(seq, 0u);
    // With no client the report is not counted as ignored either, unlike one dropped for a closed
    // group.
    EXPECT_EQ(ignored, 0u);

    // The count alone opens the gate; nothing has to be opened again for the next report to be
    // stored as number 1.
    VyrDebug::SetClientReferenceCount(2);
    VyrDebug::Report(1, 3, "f", 1, "m");
    VyrDebug::GetSequenceNumber(seq);
    EXPECT_EQ(seq, 1u);
}

TEST_F(DebugRegionTest, RingWrapsAfter4096Messages)
{
    OpenWithClient();
    // One report more than the ring has slots: 4096 % 4096 = 0 fills the first slot, and 4097 %
    // 4096 = 1 overwrites message 1.
    for (int i = 1; i <= 4097; ++i)
        VyrDebug::Report(1, 3, "f", i, "message %d", i);

    EXPECT_EQ(At<uint64>(SlotOffset(4096)), 4096u);
    EXPECT_EQ(SlotOffset(4096), 262712u);
    EXPECT_EQ(At<uint64>(SlotOffset(1)), 4097u); // message 1 overwritten
    EXPECT_EQ(Text(4097), "message 4097");
    EXPECT_EQ(Text(1), "message 4097"); // reads whatever the slot holds now
    uint64 seq = 0;
    // This is how a reader notices an overwritten message: it asks for 1 and gets 4097, while the
    // text query still answers with success.
    VyrDebug::GetMessageSequenceNumber(1, seq);
    EXPECT_EQ(seq, 4097u);
    std::string text;
    // Only numbers above the last one given out are refused; old numbers are not.
    EXPECT_EQ(VyrDebug::GetMessageText(4098, text), VYR_STATUS_RANGE);
}

TEST_F(DebugRegionTest, TextsAreBoundedByTheirFields)
{
    OpenWithClient();
    // Longer than the 512-byte fields, so each copy is cut to 511 characters and a NUL, for the
    // file name, the formatted text and the plain string alike.
    const std::string longText(600, 'x');
    VyrDebug::Report(1, 3, longText.c_str(), 1, "%s", longText.c_str());
    VyrDebug::Report(1, 3, "f", 2, longText);
    std::string text;
    VyrDebug::GetMessageFileName(1, text);
    EXPECT_EQ(text, std::string(511, 'x'));
    EXPECT_EQ(Text(1), std::string(511, 'x'));
    EXPECT_EQ(Text(2), std::string(511, 'x'));
    // The last byte of the text field is also the last byte of the slot, at 568 + 511 = 1079; one
    // byte more would reach into the next message.
    EXPECT_EQ(At<char>(SlotOffset(2) + 568 + 511), '\0');

    // Asking beyond the last message, and for message 0, which reads slot 0.
    VyrDebug::Report(1, 3, "f", 3, "m");
    // Message 4 occupies the slot right behind message 3, whose end is overrun further down.
    VyrDebug::Report(1, 3, "f", 4, "m");
    EXPECT_EQ(VyrDebug::GetMessageText(5, text), VYR_STATUS_RANGE);
    // Message 0 is never written, and slot 0 stays empty until message 4096, so the read succeeds
    // with an empty text.
    EXPECT_EQ(VyrDebug::GetMessageText(0, text), VYR_STATUS_SUCCESS);
    EXPECT_EQ(text, "");

    // A field another process left without its NUL is read no further.
    std::memset(Region() + SlotOffset(3) + 568, 'A', 512);
    // 568 + 512 = 1080 is the start of slot 4, so this overwrites the sequence number there. A
    // read that ran past the field would pick up a B after the 512 As.
    std::memset(Region() + SlotOffset(3) + 568 + 512, 'B', 8); // next field
    EXPECT_EQ(Text(3), std::string(512, 'A'));
    const char* pointer = "unset";
    // The copying form can stop at 512 characters, but a bare pointer carries no length. Without a
    // NUL in the field this form fails and points the caller at an empty string instead.
    EXPECT_EQ(VyrDebug::GetMessageText(3, &pointer), VYR_STATUS_FAIL);
    EXPECT_STREQ(pointer, "");
}

TEST_F(DebugRegionTest, RefusesRegionsItCannotUseWhole)
{
    struct Case
    {
        const char* what;
        off_t size;
        uint32 version;
    };
    // A size of 4686392 ends exactly where the statistics begin. A region that is too small is
    // refused whether its version word is still 0 or already 110, and one of full size is refused
    // for version 111.
    const Case cases[] = {
        {"no room for statistics, never initialised", 4686392, 0},
        {"no room for statistics, initialised", 4686392, 110},
        {"one page short", 4704824 - 4096, 0},
        {"unknown layout version", 4704824, 111},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        ScopedShareName name("small");
        // Made by hand, so that Open meets an object that already exists with this size and not
        // one it created itself.
        const int fd = shm_open(name.c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, c.size), 0);
        // The version word sits at offset 4; the rest of the object stays zero from ftruncate.
        ASSERT_EQ(pwrite(fd, &c.version, 4, 4), 4);
        ASSERT_EQ(VyrDebug::SetRegionName(name.str()), VYR_STATUS_SUCCESS);
        EXPECT_EQ(VyrDebug::Open(true), VYR_STATUS_FAIL);
        EXPECT_FALSE(VyrDebug::IsOpen());
        struct stat info;
        fstat(fd, &info);
        // A refused region must be left as found: neither grown to the full size nor stamped with
        // a version, since another process may be using it.
        EXPECT_EQ(info.st_size, c.size);
        uint32 version = 0;
        pread(fd, &version, 4, 4);
        EXPECT_EQ(version, c.version);
        close(fd);
    }
}

TEST_F(DebugRegionTest, AttachesToAnInitialisedRegionWithoutClearingIt)
{
    OpenWithClient();
    VyrDebug::Report(1, 3, "f", 1, "kept");
    VyrDebug::SetDestination(500, 0x7);
    // Closing with false leaves the client count alone, so the region outlives this close and can
    // be attached to again.
    VyrDebug::Close(false);

    ASSERT_EQ(VyrDebug::Open(false), VYR_STATUS_SUCCESS);
    uint64 seq = 0;
    VyrDebug::GetSequenceNumber(seq);
    // The sequence number, the message text and the group mask must all survive; a second
    // initialisation would reset them.
    EXPECT_EQ(seq, 1u);
    EXPECT_EQ(Text(1), "kept");
    EXPECT_EQ(Mask(500), 0x7u);
}

TEST_F(DebugRegionTest, SaveStateWritesTheNonZeroDestinations)
{
    OpenWithClient();
    const std::string path = TempPath("save");
    ASSERT_EQ(VyrDebug::SaveState(path), VYR_STATUS_SUCCESS);
    // Group 1 is the only mask set in a fresh region. Groups are padded to six places and masks
    // are eight hexadecimal digits.
    EXPECT_EQ(ReadFile(path), "VyrDebugVersion: 110\n"
                              "VyrDebugStateFileVersion: 510\n"
                              "GroupDestination:      1 : 00000002\n");

    // 84 and 85 lie on either side of the last named group: up to 84 a line starts with
    // GroupDestination, from 85 on with CustomGroupDestination. The lines come out in ascending
    // group order.
    VyrDebug::SetDestination(84, 0x1);
    VyrDebug::SetDestination(85, 0xabc);
    VyrDebug::SetDestination(65535, 0xFFFFFFFF);
    ASSERT_EQ(VyrDebug::SaveState(path), VYR_STATUS_SUCCESS);
    EXPECT_EQ(ReadFile(path), "VyrDebugVersion: 110\n"
                              "VyrDebugStateFileVersion: 510\n"
                              "GroupDestination:      1 : 00000002\n"
                              "GroupDestination:     84 : 00000001\n"
                              "CustomGroupDestination:     85 : 00000abc\n"
                              "CustomGroupDestination:  65535 : ffffffff\n");
    std::remove(path.c_str());
    EXPECT_EQ(VyrDebug::SaveState("/nonexistent-dir/state.txt"), VYR_STATUS_FAIL);
}

TEST_F(DebugRegionTest, RestoreStateSetsTheNamedGroupsOnly)
{
    OpenWithClient();
    // Set once, outside the loop, and expected unchanged in every row: restoring must not clear
    // groups that the file does not apply.
    VyrDebug::SetDestination(7, 0x70);
    const std::string path = TempPath("restore");
    struct Case
    {
        const char* what;
        std::string file;
        VyrStatus result;
        uint32 group1;
        uint32 group7;
        uint32 group300;
    };
    const std::string versions = "VyrDebugVersion: 110\nVyrDebugStateFileVersion: 510\n";
    // Both version lines must be there and match before any mask is touched, so the rejected rows
    // keep group 1 at 2. In the last row groups 70000 and -1 are skipped and reading goes on, but
    // the unreadable line ends it: group 7 keeps 0x70, and the call still succeeds with what came
    // before.
    const Case cases[] = {
        {"wrong layout version",
         "VyrDebugVersion: 109\nVyrDebugStateFileVersion: 510\n"
         "GroupDestination: 1 : 9\n",
         VYR_STATUS_FAIL, 2, 0x70, 0},
        {"wrong file version", "VyrDebugVersion: 110\nVyrDebugStateFileVersion: 509\n",
         VYR_STATUS_FAIL, 2, 0x70, 0},
        {"no version lines", "GroupDestination: 1 : 9\n", VYR_STATUS_FAIL, 2, 0x70, 0},
        {"versions only", versions, VYR_STATUS_SUCCESS, 2, 0x70, 0},
        {"both kinds, out-of-range skipped, garbage ends",
         versions + "CustomGroupDestination:    300 : 0000beef\n"
                    "GroupDestination:      1 : 00000000\n"
                    "GroupDestination: 70000 : 1\n"
                    "GroupDestination: -1 : 1\n"
                    "Nonsense\n"
                    "GroupDestination:      7 : 00000001\n",
         VYR_STATUS_SUCCESS, 0, 0x70, 0xbeef},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.what);
        // Groups 1 and 300 go back to known values for each row, so that one row's restore cannot
        // satisfy the next.
        VyrDebug::SetDestination(1, 2);
        VyrDebug::SetDestination(300, 0);
        WriteFile(path, c.file);
        EXPECT_EQ(VyrDebug::RestoreState(path), c.result);
        EXPECT_EQ(Mask(1), c.group1);
        EXPECT_EQ(Mask(7), c.group7);
        EXPECT_EQ(Mask(300), c.group300);
    }
    std::remove(path.c_str());
    EXPECT_EQ(VyrDebug::RestoreState(path), VYR_STATUS_FAIL); // missing file

    // What SaveState writes, RestoreState reads back.
    VyrDebug::SetDestination(1, 0x11);
    VyrDebug::SetDestination(4000, 0x22);
    ASSERT_EQ(VyrDebug::SaveState(path), VYR_STATUS_SUCCESS);
    // Cleared in between, so the masks read below can only have come from the file. Group 4000
    // takes the round trip through the custom form of the line.
    VyrDebug::SetDestination(1, 0);
    VyrDebug::SetDestination(4000, 0);
    EXPECT_EQ(VyrDebug::RestoreState(path), VYR_STATUS_SUCCESS);
    EXPECT_EQ(Mask(1), 0x11u);
    EXPECT_EQ(Mask(4000), 0x22u);
    std::remove(path.c_str());
}

TEST_F(DebugRegionTest, SeverityAndGroupNames)
{
    struct Severity
    {
        int severity;
        const char* string;
        const char* name;
    };
    const Severity severities[] = {
        {0, "emergency", "emergency"},
        {1, "alert", "alert"},
        {2, "assert", "assert"},
        {3, "error", "error"},
        {4, "warning", "warning"},
        {5, "notice", "notice"},
        {6, "info", "info"},
        {7, "debug", "debug"},
        {8, "severity range error", ""},
        {-1, "severity range error", ""},
    };
    // The two lookups differ only on a bad severity: one returns an error text, the other an empty
    // name. Neither needs an open region.
    for (const Severity& s : severities)
    {
        EXPECT_STREQ(VyrDebug::GetSeverityString(s.severity), s.string) << s.severity;
        EXPECT_EQ(VyrDebug::SeverityName(s.severity), s.name) << s.severity;
    }

    OpenWithClient();
    struct Group
    {
        int group;
        const char* string;
        const char* name;
    };
    // Names end at 84, although masks exist up to 65535: group 85 can have a destination but no
    // name. Here the two lookups give different texts for a bad index.
    const Group groups[] = {
        {0, "VYR_DebugUnit_Unknown", "VYR_DebugUnit_Unknown"},
        {1, "VYR_DebugUnit_Critical", "VYR_DebugUnit_Critical"},
        {27, "VYR_DebugUnit_CC708ServiceBlockQueue", "VYR_DebugUnit_CC708ServiceBlockQueue"},
        {35, "VYR_DebugUnit_PnP", "VYR_DebugUnit_PnP"},
        {60, "VYR_DebugUnit_Stream", "VYR_DebugUnit_Stream"},
        {61, "VYR_DebugUnit_Unused_61", "VYR_DebugUnit_Unused_61"},
        {84, "VYR_DebugUnit_Unused_84", "VYR_DebugUnit_Unused_84"},
        {85, "index range error", "<bad index>"},
        {-1, "index range error", "<bad index>"},
    };
    for (const Group& g : groups)
    {
        EXPECT_STREQ(VyrDebug::GetGroupString(g.group), g.string) << g.group;
        EXPECT_EQ(VyrDebug::GroupName(g.group), g.name) << g.group;
    }
}

// Four threads report without pause while the main thread closes. Close must let running reports
// finish before the mapping goes, or a reporter would write to unmapped memory and crash the
// process.
TEST_F(DebugRegionTest, CloseWaitsForReportsInFlight)
{
    OpenWithClient();
    std::atomic<bool> stop{false};
    std::thread reporters[4];
    for (std::thread& reporter : reporters)
        reporter = std::thread(
            [&stop]
            {
                while (!stop)
                    VyrDebug::Report(1, 3, "f", 1, "busy %d", 1);
            });
    // Gives the threads time to start, so that Close meets reports that are under way.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // A non-fatal check on purpose: returning from here with the threads unjoined would end the
    // whole program.
    EXPECT_EQ(VyrDebug::Close(true), VYR_STATUS_SUCCESS);
    // The threads keep calling Report after the close, which covers reports that arrive when no
    // region is open.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    stop = true;
    // Joined before the function ends, because the threads hold a reference to the local stop
    // flag.
    for (std::thread& reporter : reporters)
        reporter.join();
    EXPECT_FALSE(VyrDebug::IsOpen());
}

// Shared-memory names are one namespace for every user: each user has a region of
// their own, and the last client to leave takes its name away.
TEST(DebugRegionName, IsPerUser)
{
    // Holds only while no test name is set, so it depends on the fixture's tear-down having put
    // the default name back.
    EXPECT_EQ(VyrDebug::GetRegionName(), "vyr-shm-debug-" + std::to_string(geteuid()));
}

TEST_F(DebugRegionTest, TheLastClientToCloseRemovesTheRegion)
{
    const std::string path = "/dev/shm/" + mName.str();
    struct stat info;
    OpenWithClient();
    ASSERT_EQ(VyrDebug::SetClientReferenceCount(2), VYR_STATUS_SUCCESS); // another client
    // Takes the count from 2 to 1. This process has let go, but the name must stay for the client
    // that remains.
    EXPECT_EQ(VyrDebug::Close(true), VYR_STATUS_SUCCESS);
    EXPECT_EQ(stat(path.c_str(), &info), 0);

    ASSERT_EQ(VyrDebug::Open(false), VYR_STATUS_SUCCESS);
    int count = 0;
    VyrDebug::GetClientReferenceCount(count);
    EXPECT_EQ(count, 1);
    // The close takes a client off even though this open did not add one. It stands in for the
    // other client leaving: 1 becomes 0 and the name disappears.
    EXPECT_EQ(VyrDebug::Close(true), VYR_STATUS_SUCCESS);
    EXPECT_NE(stat(path.c_str(), &info), 0);

    OpenWithClient();
    // Forcing the count to 0 removes the name just as the last counted close does.
    EXPECT_EQ(VyrDebug::SetClientReferenceCount(0), VYR_STATUS_SUCCESS);
    EXPECT_NE(stat(path.c_str(), &info), 0);
}
