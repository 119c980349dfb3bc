-- Runs once in every Lua state when the program starts.

-- The game's tunable constants: the global table "defines".
dofile("common/defines.lua")
