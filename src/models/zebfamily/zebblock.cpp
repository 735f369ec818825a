/*
 * Defines the constructors and destructors of CZeb and CFsWisp; the constructors pass their
 * arguments on to CZebFamilyBlock.
 */
#include "models/zebfamily/zebblock.h"

#include "models/zebfamily/fswispblock.h"

CZeb::CZeb(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CZebFamilyBlock(engine, fpgaId, blockId)
{
}

CZeb::~CZeb() = default;

CFsWisp::CFsWisp(const CCmdEngine& engine, uint8 fpgaId, uint8 blockId)
    : CZebFamilyBlock(engine, fpgaId, blockId)
{
}

CFsWisp::~CFsWisp() = default;
