#pragma once

#include <array>
#include <functional>
#include <initializer_list>
#include <optional>

#include "base/vyrtypes.h"
#include "engine/cmdengine.h"

// The converter's 256 status registers (interface 1, device 0) as a panel
// last read them, register n at index n, and which of them the last read
// that asked for them brought. Every read of the status registers goes
// through here, so the rules of a read are written once:
// - a run counts only when it arrives whole;
// - a pass (a status tick, a refresh, a handler) makes no command after the
//   link is lost or a read went unanswered: it holds the protocol's time-out
//   fuse (the window's act holds it already), so a silent converter costs
//   one time-out per act, and a gone one is reported once;
// - a load and a single read outside any pass are passes of their own.
// GUI thread only, like everything that reads status.
class CStatusImage
{
public:
    static constexpr int kSize = 256;

    // How a load treats a run that did not arrive.
    enum LoadPolicy
    {
        kWholeRuns,    // the runs that arrived are kept, a failed one keeps its old bytes
        kAllOrNothing, // one failed run keeps the whole image as it was
    };

    struct Run
    {
        uint8 address;
        uint8 count;
    };
    // A set of registers, a 64-bit word for every 64: every status read
    // marks its run valid, a word at a time.
    class RegisterSet
    {
    public:
        bool Has(uint8 reg) const { return (mWords[reg >> 6] >> (reg & 63)) & 1; }
        void Add(uint8 reg) { mWords[reg >> 6] |= Bit(reg); }
        // The registers [address, address + count), those past 255 left out.
        void AddRun(int address, int count) { ChangeRun(address, count, true); }
        void RemoveRun(int address, int count) { ChangeRun(address, count, false); }
        void RemoveAll(const RegisterSet& other)
        {
            for (size_t w = 0; w < kWords; ++w)
                mWords[w] &= ~other.mWords[w];
        }
        void Clear() { mWords.fill(0); }
        bool IsEmpty() const { return mWords == Words{}; }
        // f(reg) for each register of the set, lowest first.
        template <class F> void ForEach(F f) const
        {
            for (size_t w = 0; w < kWords; ++w)
                for (uint64 word = mWords[w]; word != 0; word &= word - 1)
                    f(uint8(w * 64 + size_t(__builtin_ctzll(word))));
        }
        bool operator==(const RegisterSet& other) const { return mWords == other.mWords; }

    private:
        static constexpr size_t kWords = kSize / 64;
        using Words = std::array<uint64, kWords>;
        static uint64 Bit(uint8 reg) { return uint64(1) << (reg & 63); }
        void ChangeRun(int address, int count, bool add)
        {
            // A run inside one word, as nearly every read's is, is one mask.
            const int bit = address & 63;
            if (address >= 0 && address < kSize && count > 0 && count < 64 && bit + count <= 64)
            {
                const uint64 mask = ((uint64(1) << count) - 1) << bit;
                uint64& word = mWords[size_t(address >> 6)];
                word = add ? word | mask : word & ~mask;
                return;
            }
            ChangeWords(address, count, add);
        }
        // Any run, word by word.
        void ChangeWords(int address, int count, bool add);

        Words mWords{};
    };
    // The runs of one load, at most one per register, held in place: the
    // status tick asks for its runs every time, and an idle tick allocates
    // nothing.
    class RunList
    {
    public:
        RunList() {}
        RunList(std::initializer_list<Run> runs);

        // Runs beyond one per register are dropped.
        void push_back(const Run& run)
        {
            if (mCount < mRuns.size())
                mRuns[mCount++] = run;
        }
        size_t size() const { return mCount; }
        const Run& operator[](size_t i) const { return mRuns[i]; }
        const Run& back() const { return mRuns[mCount - 1]; }

    private:
        // Nothing past mCount is ever read, so nothing fills it.
        std::array<Run, kSize> mRuns;
        size_t mCount = 0;
    };
    // count-register runs from first to last (inclusive), the way the larger
    // models read their status: RunsOf(0, 255, 32) is eight runs of 32.
    static RunList RunsOf(uint8 first, uint8 last, uint8 count);

    // engine gives the engine a pass may read through, or null (no
    // converter, or another thread owns the link); asked once per pass.
    explicit CStatusImage(std::function<CCmdEngine*()> engine);

    // Called once per pass when a read finds the link gone (-68).
    void SetLinkLostHandler(std::function<void()> handler) { mLinkLost = std::move(handler); }

    // Told of each run a load sent that failed: its index in the load and the result.
    using FailedRunReport = std::function<void(int run, CCmdEngine::ResultCode result)>;

    // --- reads from the converter ---
    // The runs in order, by policy; after a time-out or a lost link the
    // runs left are not sent. Returns 0 or the first failure.
    CCmdEngine::ResultCode Load(const RunList& runs, LoadPolicy policy,
                                const FailedRunReport& report = {});
    // One register now: the same read as a run of one.
    CCmdEngine::ResultCode Peek(uint8 reg) { return PeekRun(reg, 1); }
    // One run now, with one register read; a run past register 255 is cut
    // short, and a run of no registers is sent all the same (some converters
    // want an empty read first).
    CCmdEngine::ResultCode PeekRun(uint8 address, uint8 count);

    // --- the bytes ---
    uint8 operator[](uint8 reg) const { return mBytes[reg]; }
    // (image[reg] & mask) >> shift; the mask is given in place.
    uint8 Bits(uint8 reg, uint8 mask, uint8 shift) const
    {
        return uint8((mBytes[reg] & mask) >> shift);
    }
    // Whether the last read that asked for reg brought it.
    bool IsValid(uint8 reg) const { return mValid.Has(reg); }
    // All 256 bytes, for decoders that take the whole image.
    const uint8* Bytes() const { return mBytes.data(); }
    // The bytes and which of them are valid, as a value: two images whose
    // contents compare equal show the same.
    struct Content
    {
        std::array<uint8, kSize> bytes{};
        RegisterSet valid;

        bool operator==(const Content& other) const
        {
            return bytes == other.bytes && valid == other.valid;
        }
        bool operator!=(const Content& other) const { return !(*this == other); }
    };
    Content Contents() const { return Content{mBytes, mValid}; }
    // The same with the registers of leftOut read as 0 and not valid: what a
    // reader that never looks at them sees.
    Content ContentsWithout(const RegisterSet& leftOut) const
    {
        Content content = Contents();
        // Every status tick compares the image: only the left-out registers
        // are visited, and most panels leave none out.
        if (leftOut.IsEmpty())
            return content;
        leftOut.ForEach([&content](uint8 reg) { content.bytes[reg] = 0; });
        content.valid.RemoveAll(leftOut);
        return content;
    }
    // Bytes that arrived by another road (a probe, a test), register
    // address on; what lies past register 255 is dropped.
    void Store(uint8 address, const uint8* bytes, int count);
    void Store(uint8 reg, uint8 value)
    {
        mBytes[reg] = value;
        mValid.Add(reg);
    }
    // Every byte 0xFF and none valid: the image before a fresh whole read.
    void Clear();

    // --- the link state of the running pass ---
    bool LinkLost() const { return mLost; }
    // A read of the pass (or of the act it runs in) went unanswered.
    bool TimedOut() const { return mPassEngine && mPassEngine->mProtocol.FuseBlown(); }

    // An entry point that reads status (a refresh, a status pass, a
    // handler): the outermost one starts with a fresh link state and holds
    // the protocol's time-out fuse, unless the act it runs in (the window's
    // status tick) holds one already. One inside it (each read of a
    // refresh) only counts itself in, with no call.
    class Pass
    {
    public:
        explicit Pass(CStatusImage& image) : Pass(image, true) {}
        ~Pass()
        {
            if (--mImage.mPassDepth == 0)
                End();
        }
        Pass(const Pass&) = delete;
        Pass& operator=(const Pass&) = delete;

    private:
        friend class CStatusImage;
        // fused false: a single read of its own, which holds no fuse (see
        // PeekRun).
        Pass(CStatusImage& image, bool fused) : mImage(image)
        {
            if (mImage.mPassDepth++ == 0)
                Begin(fused);
        }
        void Begin(bool fused);
        void End();

        CStatusImage& mImage;
        std::optional<CTimeOutFuse> mFuse; // the outermost pass's, if it takes one
    };

private:
    // The engine when the running pass may send another read; null otherwise.
    // A converter that went (a discovery started from the pass's own
    // handler disconnects it) is read no more.
    CCmdEngine* Reader() const
    {
        if (mLost || TimedOut() || !mPassEngine || !mPassEngine->isConnected())
            return nullptr;
        return mPassEngine;
    }
    // One run through engine, a reader of the running pass, or through none.
    CCmdEngine::ResultCode ReadRun(CCmdEngine* engine, const Run& run);
    // Notes what a read's result says about the link.
    void Record(CCmdEngine::ResultCode result)
    {
        if (result == CCmdEngine::kWriteFailed)
            LoseLink();
    }
    void LoseLink();
    void Invalidate(const Run& run);

    std::function<CCmdEngine*()> mEngine;
    // What mEngine gave at the outermost pass's start, while it runs.
    CCmdEngine* mPassEngine = nullptr;
    std::function<void()> mLinkLost;
    std::array<uint8, kSize> mBytes{};
    RegisterSet mValid;
    bool mLost = false;
    int mPassDepth = 0;
};
