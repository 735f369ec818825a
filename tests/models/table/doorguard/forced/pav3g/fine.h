#pragma once

#include "app/modelpanel.h"

// What a model may write that looks like a forced door: a class of its own
// with a probe's name in its name, its own friend, its own access, its own
// macros, a cast that keeps const, the window named as a panel names it, a
// class of its own nested in another of its own.
#define FINE_FIELDS(x) x
#undef FINE_FIELDS
#define FINE_PRIVATE_BYTES 4

class CProtocolProbeRow
{
public:
    const CCmdEngine* mEngine = nullptr;

private:
    friend class CFineFriend;
    uint8 mBytes[FINE_PRIVATE_BYTES] = {};
};

inline const uint8* FineBytes(const void* bytes)
{
    return static_cast<const uint8*>(bytes);
}

// A template of its own, instantiated for types.
template <class T> struct FineRow
{
    T value;
};
template struct FineRow<int>;

class MainWindow;
void FineOpen(MainWindow& window, class MainWindow* other);

class FinePanel
{
    struct Side;
    class Row;
};
struct FinePanel::Side
{
};
class FinePanel::Row final : public FineRow<int>
{
};
