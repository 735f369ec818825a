// The converter's identity: protocol version, module information and type
// header, model number, release, names, board assembly and serial number.
#include "simconverter.h"

#include "simbytes.h"

// A read command without arguments is the bare 3-byte header, which is why the plain reads here
// insist on a length of 3.
CSimConverter::CAnswer CSimConverter::OnReadProtocolVersion(const CFrame& frame)
{
    return frame.Length() == 3 ? Ok(frame.Response(), {mProtocolVersion}) : BadLength(frame);
}

CSimConverter::CAnswer CSimConverter::OnReadModuleInfo(const CFrame& frame)
{
    return frame.Length() == 3 ? Ok(frame.Response(), mModuleInfo) : BadLength(frame);
}

// Stores the type header, not the record that OnReadModuleInfo returns. At least one byte must
// follow the frame header because WriteModuleTypeHeader reads its first byte unconditionally.
CSimConverter::CAnswer CSimConverter::OnWriteModuleInfo(const CFrame& frame)
{
    if (frame.Length() < 4)
        return BadLength(frame);
    return WriteModuleTypeHeader(frame.Response(),
                                 std::vector<uint8>(frame.From(3), frame.From(frame.Length())));
}

CSimConverter::CAnswer CSimConverter::OnReadModuleTypeID(const CFrame& frame)
{
    return frame.Length() == 3 ? Ok(frame.Response(), {mModuleTypeID}) : BadLength(frame);
}

CSimConverter::CAnswer CSimConverter::OnWriteModuleTypeID(const CFrame& frame)
{
    if (frame.Length() != 4)
        return BadLength(frame);
    mModuleTypeID = frame[3];
    return Ok(frame.Response());
}

CSimConverter::CAnswer CSimConverter::OnReadReleaseVersion(const CFrame& frame)
{
    return frame.Length() == 3 ? Ok(frame.Response(), {mReleaseMajor, mReleaseMinor})
                               : BadLength(frame);
}

CSimConverter::CAnswer CSimConverter::OnWriteReleaseVersion(const CFrame& frame)
{
    if (frame.Length() != 5)
        return BadLength(frame);
    mReleaseMajor = frame[3];
    mReleaseMinor = frame[4];
    return Ok(frame.Response());
}

// Answers with the front part of the same stored name that the 16 form returns in full.
CSimConverter::CAnswer CSimConverter::OnReadModuleName(const CFrame& frame)
{
    return frame.Length() == 3 ? ReadText(frame, mModuleName, kSimShortModuleNameWidth)
                               : BadLength(frame);
}

CSimConverter::CAnswer CSimConverter::OnReadModuleName16(const CFrame& frame)
{
    return frame.Length() == 3 ? ReadText(frame, mModuleName, kSimModuleNameWidth)
                               : BadLength(frame);
}

CSimConverter::CAnswer CSimConverter::OnWriteModuleName(const CFrame& frame)
{
    // The short and the long form share the code; the length tells them apart.
    const size_t length = frame.Length();
    if (length != 3 + kSimShortModuleNameWidth && length != 3 + kSimModuleNameWidth)
        return BadLength(frame);
    // The field is always stored at full width. After a short write the remainder is zero, so no
    // tail of an earlier, longer name survives.
    mModuleName =
        SimBytes::Field(std::string(frame.From(3), frame.From(length)), kSimModuleNameWidth, '\0');
    return Ok(frame.Response());
}

CSimConverter::CAnswer CSimConverter::OnReadBoardAssemblyID(const CFrame& frame)
{
    return frame.Length() == 3 ? ReadText(frame, mBoardAssemblyID, kSimBoardAssemblyIDWidth)
                               : BadLength(frame);
}

// Takes exactly one full field, so the stored width stays right without padding; a shorter text
// has to be padded by the host.
CSimConverter::CAnswer CSimConverter::OnWriteBoardAssemblyID(const CFrame& frame)
{
    if (frame.Length() != 3 + kSimBoardAssemblyIDWidth)
        return BadLength(frame);
    mBoardAssemblyID.assign(frame.From(3), frame.From(frame.Length()));
    return Ok(frame.Response());
}

CSimConverter::CAnswer CSimConverter::OnReadSerialID(const CFrame& frame)
{
    return frame.Length() == 3 ? ReadText(frame, mSerialID, kSimSerialIDWidth) : BadLength(frame);
}

CSimConverter::CAnswer CSimConverter::OnWriteSerialID(const CFrame& frame)
{
    if (frame.Length() != 3 + kSimSerialIDWidth)
        return BadLength(frame);
    mSerialID.assign(frame.From(3), frame.From(frame.Length()));
    return Ok(frame.Response());
}

// Sends the first width bytes raw, padding included. The field must be at least that long, which
// holds because the constructor, the setters and the write handlers store full-width fields.
CSimConverter::CAnswer CSimConverter::ReadText(const CFrame& frame, const std::string& field,
                                               size_t width) const
{
    return Ok(frame.Response(), std::vector<uint8>(field.begin(), field.begin() + width));
}

// Reads the header in two passes, first checking and then applying, so a malformed one leaves the
// table untouched. It starts with the FPGA count. Each FPGA has id, block count, interface and
// device, followed by 5 bytes per block: id, 16-bit start address and 16-bit size. One FPGA with
// two blocks takes 1 + 4 + 10 = 15 bytes. The caller must not pass an empty header.
CSimConverter::CAnswer CSimConverter::WriteModuleTypeHeader(uint8 code,
                                                            const std::vector<uint8>& header)
{
    mModuleTypeHeader = header;
    // The converter takes the FPGAs and blocks the header names into its own
    // table; a header whose counts do not add up to its length is kept as
    // sent but changes nothing else.
    size_t pos = 1;
    bool good = true;
    for (uint32 f = 0; f < header[0] && good; ++f)
    {
        // The subtraction cannot wrap: the loop ends as soon as pos passes the end of the header.
        if (header.size() - pos < 4)
        {
            good = false;
            break;
        }
        pos += 4 + 5u * header[pos + 1];
        good = pos <= header.size();
    }
    // Left-over bytes are refused as well as missing ones.
    if (!good || pos != header.size())
        return Status(code, SimCode::kStatusInvalidConfigData);

    pos = 1;
    for (uint32 f = 0; f < header[0]; ++f)
    {
        const uint8 fpga = header[pos];
        const uint8 blocks = header[pos + 1];
        // The header has no version address, so the entry's present one is handed back to itself.
        // FPGAs and blocks the header does not name stay in the table.
        AddFPGA(fpga, header[pos + 2], header[pos + 3], mFPGAs[fpga].mVersionAddress);
        pos += 4;
        // The size follows the address in the header but precedes it in the call. A block that
        // already exists keeps its bytes up to the new size.
        for (uint32 b = 0; b < blocks; ++b, pos += 5)
            AddConfigBlock(fpga, header[pos], SimBytes::Get16(&header[pos + 3]),
                           SimBytes::Get16(&header[pos + 1]));
    }
    return Ok(code);
}
