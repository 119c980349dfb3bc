#pragma once

#include <memory>

#include "morvanelib/graphics/frameimage.h"
#include "morvanelib/graphics/graphicssystem.h"
#include "morvanelib/graphics/nullgraphicsdevice.h"

// A null device whose buffer holds a frame set in advance, as if presented.
class CFramedDevice : public CNullGraphicsDevice
{
public:
    CFramedDevice(const CPresentParameters& parameters, const CFrameImage& frame)
        : CNullGraphicsDevice(parameters), m_frame(frame)
    {
    }

    bool ReadFrame(CFrameImage& image) override
    {
        image = m_frame;
        return true;
    }

private:
    CFrameImage m_frame;
};

// Makes framed devices that hold the frame.
class CFramedSystem : public CNullGraphicsSystem
{
public:
    explicit CFramedSystem(const CFrameImage& frame) : m_frame(frame) {}

    std::unique_ptr<CGraphicsDevice> CreateDevice(int, int, const CPresentParameters& parameters, int& result) override
    {
        result = kDeviceOk;
        return std::make_unique<CFramedDevice>(parameters, m_frame);
    }

private:
    CFrameImage m_frame;
};
