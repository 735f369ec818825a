#pragma once

#include <QString>

#include "base/vyrtypes.h"
#include "catalogue/version.h"
#include "protocol/exchangeoutcome.h"

class CAssemblies;
class CAssembly;
class CCmdEngine;
class CModuleType;
class QLabel;
class QLineEdit;
class QTimer;

// The Update and Info panes every panel carries: what they show of the
// connected converter and its release, the manufacturing prompts, the
// slow-boot reload and the reading of a typed module type. The main window
// keeps the state (release catalogue, steps, timer) and hands it in.
namespace UpdateInfoPanes
{
// The converter's release version when its images match a release of the
// catalogue; the null version otherwise (or without a catalogue).
CVersion ValidatedReleaseVersion(const CAssemblies* assemblies, const CModuleType& module);

// Not 0.0 and not 255.255.
bool IsValid(const CVersion& version);

// Installed and selected release versions; the edits are written only when
// their text changes.
void UpdateUpdatePane(const CCmdEngine* engine, const CAssemblies* assemblies,
                      const CAssembly* release, QLineEdit* installedEdit,
                      QLineEdit* selectedEdit);

// The manufacturing prompt for the connected converter, or a null string when
// there is none; moves step on as the prompts do.
QString ManufacturingPrompt(const CModuleType& module, int32& step);

// Type, name, board assembly and serial; an edit with the keyboard focus, or
// one whose text the user typed or recalled (QLineEdit::isModified), is left
// alone while connected, so what the user put there survives the refreshes.
void UpdateInfoPane(const CCmdEngine* engine, QLineEdit* typeEdit, QLineEdit* nameEdit,
                    QLineEdit* assemblyEdit, QLineEdit* serialEdit);

// The summary text, arming or stopping the slow-boot reload on the way.
QString ImageSummary(const CCmdEngine* engine, const CAssemblies* assemblies,
                     bool updateInProgress, QTimer* slowBootTimer, int32& slowBootRetries);

// The validated release version's major and minor, from the version value.
bool ConnectedModuleReleaseVersion(const CCmdEngine* engine, const CAssemblies* assemblies,
                                   bool updateInProgress, uint8& major, uint8& minor);

// A module type typed into the Info pane: a model name (any case) of the
// ids 1 to 33, 37 to 43 and 46, or a decimal number 0 to 46. -1 for text
// that is neither.
int ParseModuleType(const QString& text);

// The type name shown for an id: the name table's row below 47, else empty.
QString ModuleTypeName(int id);

// Why writing the module type (CCmdEngine::SetModuleType) failed, in words:
// the converter's module information may not let it, or what the converter
// did with its exchanges (since, all of them since the write began).
QString SetTypeFailureWords(int result, const CExchangeRecord& since);
} // namespace UpdateInfoPanes
