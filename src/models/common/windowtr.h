#pragma once

// The panels' own texts are translated in the main window's context, the one
// the forms' texts are in.
#include <QCoreApplication>
#include <QString>

#include <cstring>
#include <string>
#include <unordered_map>

// The status painters ask for the same few dozen texts on every tick of the
// poll: each text is translated once per thread and served from then on. The
// program installs no translator after its start. A text is keyed by where
// it lies and checked against what it says, so a buffer that is reused for
// another text is translated again; texts built on the fly (a new buffer
// each time) are let go once the table grows past what the tables of texts
// hold.
inline QString WindowTr(const char* text)
{
    if (!text)
        return QString();
    struct Translated
    {
        std::string source;
        QString text;
    };
    thread_local std::unordered_map<const char*, Translated> translated;
    if (translated.size() > 1024)
        translated.clear();
    Translated& entry = translated[text];
    if (entry.text.isNull() || std::strcmp(entry.source.c_str(), text) != 0)
        entry = {text, QCoreApplication::translate("MainWindow", text)};
    return entry.text;
}
