#pragma once
// UVModule, the texture sheet animation: a sheet of tilesX x tilesY equal
// tiles read row by row, through which each particle runs a whole number of
// cycles over its life. Applied while drawing: it fills each particle's
// frame position (0 to 1 over the whole sheet, or over one row of it) in an
// array the renderer owns, which turns it into a tile and its coordinates.

#include <cstdint>

#include "Runtime/Graphics/ParticleSystem/MinMaxCurve.h"
#include "Runtime/Graphics/ParticleSystem/ParticleBuffer.h"
#include "Runtime/Graphics/ParticleSystem/ParticleSystemModule.h"
#include "Runtime/Serialize/TransferNamedType.h"

class UVModule : public ParticleSystemModule
{
public:
    UVModule();

    MinMaxCurve frameOverTime;
    int tilesX;
    int tilesY;
    int animationType;
    int rowIndex;
    float cycles;
    bool randomRow;

    // Type 0 or 1, at least one tile each way, a whole number of cycles of
    // at least 1, the row inside the sheet, the frame scalar in [0, 1].
    void CheckConsistency();

    enum AnimationType : int { kWholeSheet = 0, kSingleRow = 1 };
    void GetNumTiles(int& outTilesX, int& outTilesY) const
    {
        outTilesX = tilesX;
        outTilesY = tilesY;
    }
    // frame[i] for from <= i < to: the position within the current cycle,
    // over the sheet (type 0) or mapped into one row (type 1).
    void Update(const ParticleBuffer& buffer, float* frame, uint32_t from, uint32_t to) const;

    static const char* GetTypeString() { return "UVModule"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        TransferEnabled(transfer);
        transfer.Transfer("frameOverTime", frameOverTime);
        TransferAsInt(transfer, "tilesX", tilesX);
        TransferAsInt(transfer, "tilesY", tilesY);
        TransferAsInt(transfer, "animationType", animationType);
        TransferAsInt(transfer, "rowIndex", rowIndex);
        transfer.Transfer("cycles", cycles);
        transfer.Transfer("randomRow", randomRow);
        transfer.Align();
    }
};

