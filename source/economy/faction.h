#pragma once

// Stand-in until factions come: only the null faction exists.
class CFaction
{
};

CFaction* GetNullFaction();
