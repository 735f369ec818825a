#pragma once

#include "app/modelpanel.h"

#include <QThread>

// What a model may write that looks like a forced door: a class of its own
// with a probe's name in its name, its own friend, its own access, its own
// macros, a cast that keeps const, the window named as a panel names it, a
// class of its own nested in another of its own, a member named Quit, a
// thread's own end, the program's ends in a comment or a string.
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

class FineQuitter
{
public:
    void Quit();
};
/* A panel never calls QCoreApplication::quit() or
   qApp->exit(1) or std::exit(0): the window quits. */
inline void FineEnd(FineQuitter& quitter, QThread& thread)
{
    quitter.Quit();
    thread.quit();
    thread.exit(1); // not QApplication::exit(1)
    const QString said = QStringLiteral("qApp->quit(), std::exit(0) and QEvent::Quit, said");
    QObject::connect(&thread, SIGNAL(finished()), &thread, SLOT(quit()));
}
