#pragma once

// The music player. Its operations come with the music subsystem; until then
// the platform makes only the silent one.
class CMusic
{
public:
    virtual ~CMusic() = default;
};

class CNullMusic : public CMusic
{
};
