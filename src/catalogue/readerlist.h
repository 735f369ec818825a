#pragma once

// The item readers the XML readers hand out (one per element) are the
// caller's: this deletes a list of them and empties it.
#include <list>

template <class Reader> void DeleteReaders(std::list<Reader*>& readers)
{
    for (Reader* reader : readers)
        delete reader;
    readers.clear();
}
