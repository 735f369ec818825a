// The core's private members opened by the preprocessor, in each spelling.
// clang-format off
#define private public
#  define protected public
#undef private
#define \
    class struct
#/* after the hash */ define const
// clang-format on
#include "engine/cmdengine.h"
