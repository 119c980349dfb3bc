#pragma once

// An object holding device resources that do not survive the loss of the
// device. It must bear being told of a loss twice without a reset between.
class CLostDeviceInterface
{
public:
    virtual ~CLostDeviceInterface() = default;
    // Release every resource that the reset re-makes.
    virtual void OnDeviceLost() {}
    virtual void OnDeviceReset() {}
};
