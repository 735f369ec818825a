#pragma once

// Result codes of the LUT file interface and the texts the user sees for them.
// The codes are shared with the LUT transfer jobs, which store them with the job's result.
#include <QString>

class CLutIF;

enum LutResultCode : int
{
    kLutOk = 0,
    kLutFileOpenError = -45,
    kLutExtensionNotSupported = -46,
    kLutNot3DLutFile = -48,
    kLutDomainReversed = -49,
    kLutKeywordRepeated = -51,
    kLutLineSizeError = -52,
    kLutFileReadError = -55,
    kLutMissingEntries = -57,
    kLutBitDepthError = -58,
    kLutNoFileSelected = -60,
    kLutFormatNotSupported = -61,
    kLutKeywordNotRecognized = -64,
    kLutValueOutOfRange = -65,
    kLutNot1DLutFile = -66,
    // Set by the transfer jobs themselves when the main window has no CLutIF.
    kLutInterfaceNotDefined = -67,
    // A work file or a destination could not be written whole.
    kLutFileWriteError = -68,
    // A ".cube" input domain other than 0 to 1: the converter's grid cannot take it.
    kLutDomainNotSupported = -69,
    // The slot's work file is missing or shorter than a slot.
    kLutImageIncomplete = -70,
    // The slot read back holds no table (erased or never written).
    kLutSlotEmpty = -71,
    // More lines or bytes than the reader takes: no table the converter holds comes near it.
    kLutFileTooLong = -72,
};

// Writes the text for lut's result into *message (when given) and returns the result code.
// A null lut gives the transfer jobs' own -67 text.
int LutResultMessage(const CLutIF* lut, QString* message);
// The same for a failure the transfer jobs find themselves: the library's text for code, with
// failure (the file or slot concerned) where the text names one.
int LutResultMessage(int code, const QString& failure, QString* message);
