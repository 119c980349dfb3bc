-- The ministers of every country the AI runs. The game calls each *_Tick
-- function with its minister at most once a game day; whatever a minister
-- decides reaches the game as commands, posted for the minister's own
-- country only. The ministers keep no memory of their own between calls:
-- each decides from the game as it finds it, so that a loaded game goes on
-- as the one that was saved.

dofile("script/resources.lua")
dofile("script/ai_leanings.lua")
dofile("script/ai_foreign.lua")
dofile("script/ai_production.lua")
dofile("script/ai_intelligence.lua")
dofile("script/ai_tech.lua")
dofile("script/ai_politics.lua")
dofile("script/ai_army.lua")
