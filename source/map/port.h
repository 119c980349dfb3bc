#pragma once

// The harbour of a land province, opening onto one sea province. Only what
// the map load gives it so far: the sea zone.
class CPort
{
public:
    explicit CPort(int seaZone) : m_seaZone(seaZone) {}

    int GetSeaZone() const { return m_seaZone; }

private:
    int m_seaZone;
};
