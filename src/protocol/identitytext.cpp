/*
 * Judges a field erased by its first character alone and shows it empty.
 */
#include "protocol/identitytext.h"

bool IsErasedIdentityText(const QString& text)
{
    return !text.isEmpty() && (text.at(0) == QChar(0x00FF) || text.at(0) == QChar(0xFFFD));
}

QString ShownIdentityText(const QString& text)
{
    return IsErasedIdentityText(text) ? QString() : text;
}
