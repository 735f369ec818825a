#include "app/statusimage.h"

#include <algorithm>
#include <optional>

#include "protocol/interfacedefinition.h"

namespace
{
// The run cut short at register 255.
CStatusImage::Run Within(const CStatusImage::Run& run)
{
    return {run.address, uint8(std::min<int>(run.count, CStatusImage::kSize - run.address))};
}
} // namespace

CStatusImage::RunList::RunList(std::initializer_list<Run> runs)
{
    for (const Run& run : runs)
        push_back(run);
}

CStatusImage::RunList CStatusImage::RunsOf(uint8 first, uint8 last, uint8 count)
{
    RunList runs;
    if (count == 0 || first > last)
        return runs;
    for (int address = first; address <= last; address += count)
        runs.push_back({uint8(address), uint8(std::min<int>(count, last - address + 1))});
    return runs;
}

void CStatusImage::RegisterSet::ChangeWords(int address, int count, bool add)
{
    const int end = std::min(address + count, kSize);
    for (int first = std::max(address, 0); first < end;)
    {
        // The run's part in this word.
        const int bit = first & 63;
        const int bits = std::min(end - first, 64 - bit);
        const uint64 mask = (bits == 64 ? ~uint64(0) : (uint64(1) << bits) - 1) << bit;
        uint64& word = mWords[size_t(first >> 6)];
        word = add ? word | mask : word & ~mask;
        first += bits;
    }
}

CStatusImage::CStatusImage(std::function<CCmdEngine*()> engine) : mEngine(std::move(engine)) {}

void CStatusImage::Pass::Begin(bool fused)
{
    mImage.mLost = false;
    // Asked once: who owns the link does not change within a pass on the
    // GUI thread.
    mImage.mPassEngine = mImage.mEngine ? mImage.mEngine() : nullptr;
    // Inside a fuse already held (the window's act), this pass's would
    // only count itself in: what blows one blows the other.
    if (CCmdEngine* engine = mImage.mPassEngine; engine && fused && !engine->mProtocol.FuseHeld())
        mFuse.emplace(engine->mProtocol);
}

void CStatusImage::Pass::End()
{
    mImage.mPassEngine = nullptr;
}

CCmdEngine::ResultCode CStatusImage::Load(const RunList& runs, LoadPolicy policy,
                                          const FailedRunReport& report)
{
    const Pass pass(*this);
    // Only an all-or-nothing load may have to put the image back.
    std::optional<Content> before;
    if (policy == kAllOrNothing)
        before = Contents();
    CCmdEngine::ResultCode first = CCmdEngine::kOk;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        // A run after a time-out or a lost link is not sent: it fails unread.
        CCmdEngine* engine = Reader();
        const CCmdEngine::ResultCode result = ReadRun(engine, Within(runs[i]));
        if (result == CCmdEngine::kOk)
            continue;
        if (engine && report)
            report(int(i), result);
        if (first == CCmdEngine::kOk)
            first = result;
    }
    if (before && first != CCmdEngine::kOk)
    {
        mBytes = before->bytes;
        mValid = before->valid;
    }
    return first;
}

CCmdEngine::ResultCode CStatusImage::PeekRun(uint8 address, uint8 count)
{
    // A read of its own (a panel's own timer reads so, ten times a second)
    // is one exchange: a fuse would have nothing after it to hold back, and
    // would cost a clock read. A lost link's handler still runs as under a
    // blown one.
    const Pass pass(*this, false);
    return ReadRun(Reader(), Within(Run{address, count}));
}

CCmdEngine::ResultCode CStatusImage::ReadRun(CCmdEngine* engine, const Run& run)
{
    if (!engine)
    {
        Invalidate(run);
        return CCmdEngine::kNotConnected;
    }
    // A short reply stores what arrived: the run reaches the image only whole.
    uint8 whole[kSize];
    const CCmdEngine::ResultCode result =
        engine->PeekDataBuffer(kSPIControl, 0, run.address, whole, run.count);
    Record(result);
    if (result == CCmdEngine::kOk)
        Store(run.address, whole, run.count);
    else
        Invalidate(run);
    return result;
}

void CStatusImage::Store(uint8 address, const uint8* bytes, int count)
{
    const int n = std::min(count, kSize - address);
    if (n == 1)
    {
        // A one-register read, as most of a tick's are, needs no call.
        Store(address, bytes[0]);
        return;
    }
    if (n <= 0)
        return;
    std::copy_n(bytes, n, mBytes.begin() + address);
    mValid.AddRun(address, n);
}

void CStatusImage::Clear()
{
    mBytes.fill(0xFF);
    mValid.Clear();
}

void CStatusImage::LoseLink()
{
    mLost = true;
    if (!mLinkLost)
        return;
    // Nothing the handler asks goes out on the lost link: a fuse held is
    // blown already, and a read of its own held none.
    std::optional<CTimeOutFuse> fuse;
    if (mPassEngine)
        fuse.emplace(mPassEngine->mProtocol, true);
    mLinkLost();
}

void CStatusImage::Invalidate(const Run& run)
{
    mValid.RemoveRun(run.address, run.count);
}
