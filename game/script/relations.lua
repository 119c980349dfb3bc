-- The starting relations of a new game. Called once for every pair of
-- countries, with the country and the other country's tag (both as tags),
-- on every machine in the same order: it must draw no random numbers.

-- Pairs that begin the game on bad terms; all others start from 0.
local rivals = {
	GER = { FRA = -60, POL = -40, CZE = -80, SOV = -120 },
	FRA = { GER = -60, ITA = -20 },
	SOV = { GER = -120, POL = -60, FIN = -40 },
	ITA = { ETH = -150, FRA = -20, YUG = -30 },
	HUN = { CZE = -60, ROM = -60 },
}

function AI_GenerateNonHistoricalRelation(country, tag)
	local own = rivals[country]
	if own ~= nil and own[tag] ~= nil then
		return own[tag]
	end
	return 0
end
