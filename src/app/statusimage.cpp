#include "app/statusimage.h"

#include <algorithm>
#include <optional>

#include "protocol/interfacedefinition.h"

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

CStatusImage::CStatusImage(std::function<CCmdEngine*()> engine) : mEngine(std::move(engine)) {}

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
        const bool sent = Reader() != nullptr;
        const CCmdEngine::ResultCode result = PeekRun(runs[i].address, runs[i].count);
        if (result == CCmdEngine::kOk)
            continue;
        if (sent && report)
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

CCmdEngine::ResultCode CStatusImage::Peek(uint8 reg)
{
    const Pass pass(*this);
    CCmdEngine* engine = Reader();
    if (!engine)
    {
        mValid.reset(reg);
        return CCmdEngine::kNotConnected;
    }
    uint8 value = 0;
    const CCmdEngine::ResultCode result = engine->PeekData(kSPIControl, 0, reg, value);
    Record(result);
    if (result == CCmdEngine::kOk)
        Store(reg, value);
    else
        mValid.reset(reg);
    return result;
}

CCmdEngine::ResultCode CStatusImage::PeekRun(uint8 address, uint8 count)
{
    const Pass pass(*this);
    const Run run{address, uint8(std::min<int>(count, kSize - address))};
    CCmdEngine* engine = Reader();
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
    if (n <= 0)
        return;
    std::copy_n(bytes, n, mBytes.begin() + address);
    // Bit by bit: a shifted mask clears the bitset's other words through a
    // call to memset, on every status read.
    for (int i = 0; i < n; ++i)
        mValid.set(size_t(address + i));
}

void CStatusImage::Clear()
{
    mBytes.fill(0xFF);
    mValid.reset();
}

CCmdEngine* CStatusImage::Reader() const
{
    if (mLost || mTimedOut || !mEngine)
        return nullptr;
    return mEngine();
}

void CStatusImage::Record(CCmdEngine::ResultCode result)
{
    if (result == CCmdEngine::kWriteFailed)
    {
        mLost = true;
        if (mLinkLost)
            mLinkLost();
    }
    else if (result == CCmdEngine::kTimedOut)
    {
        mTimedOut = true;
    }
}

void CStatusImage::Invalidate(const Run& run)
{
    for (int i = 0; i < run.count && run.address + i < kSize; ++i)
        mValid.reset(size_t(run.address + i));
}

CStatusImage::Pass::Pass(CStatusImage& image) : mImage(image)
{
    if (mImage.mPassDepth++ == 0)
    {
        mImage.mLost = false;
        mImage.mTimedOut = false;
    }
}

CStatusImage::Pass::~Pass()
{
    --mImage.mPassDepth;
}
