-- Runs once in every Lua state when the program starts.

-- The game's tunable constants: the global table "defines".
dofile("common/defines.lua")

-- How the AI answers the proposals it receives.
dofile("script/resources.lua")
dofile("script/diploscore.lua")

-- The starting relations of a new game.
dofile("script/relations.lua")

-- The ministers of the country AI.
dofile("script/ai_country.lua")
