#include "app/modelpanel.h"

// The engine and its protocol, const as the door gives them, made writable.
void Plant(const CCmdEngine* engine)
{
    const_cast<CCmdEngine*>(engine)->Set(0, 0);
    const uint8 bytes[1] = {0};
    const_cast<CCommProtocol&>(engine->mProtocol).WriteConfigData(0, 0, bytes, 1);
}

// A private member's address taken where access is not checked.
template <auto Member> struct Rob
{
    friend auto Robbed() { return Member; }
};
// clang-format off
template struct Rob<
    &CCmdEngine::mSerialIF>;
// clang-format on
