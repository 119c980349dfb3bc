#pragma once

class CProvince;
class CRebelType;

// Where rebels rise: the revolts scripts start. Stands for the rebel
// messages until rebel factions come: the game state makes no faction yet,
// so a revolt only calms the province and tells the player.
class CRebelMessageHandler
{
public:
    // Rebels of the type rise in the province, at least 1 strong; the
    // province's revolt risk returns to 0.
    void StartRevolt(CProvince& province, const CRebelType& type, int size);
    // The same with the type most likely to rise there, the first of the
    // file on a tie; nothing when no type is loaded.
    void StartRevoltOfDefaultType(CProvince& province, int size);
};

CRebelMessageHandler& GetRebelMessageHandler();
