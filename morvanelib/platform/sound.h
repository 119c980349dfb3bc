#pragma once

// The sound system. Its operations come with the sound subsystem; until then
// the platform makes only the silent one.
class CSound
{
public:
    virtual ~CSound() = default;
};

class CNullSound : public CSound
{
};
