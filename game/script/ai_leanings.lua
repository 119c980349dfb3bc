-- What the AI of each country leans to. A country not named here takes the
-- default; a named one changes only the entries it gives.
--
-- investment: the production slider shares (consumer goods, production,
--   supplies, reinforcement, upgrades), where the country's own do not
--   serve; leadership: the leadership shares (officers, diplomacy,
--   espionage, research); each set adds up to 100
-- research: the technology folders whose research the country favours,
--   each with the interest it adds (the research minister divides a
--   level's cost by the country's interest in it)
-- laws: the law the country adopts in each law group
-- units: the sub-unit types the production minister asks for, each with its
--   priority, in the order asked
-- building: the building raised in the capital
-- spyOn: the country whose secrets the spies are sent after
-- rival: the country against which a war is prepared
-- trades: the trade agreements of 1936 asked for, each with the partner,
--   the goods (a goods constant of CGoodsPool) and the daily amount, which
--   the partner sends for money when positive and the country sends when
--   negative
-- ally: the country offered an alliance
-- guarantee: the country whose independence is guaranteed
-- pact: the country offered a non-aggression pact
-- align: the faction leader the country aligns towards
-- influence: the country drawn towards the country's faction
-- invite: the country invited into the faction the country leads
-- embargo: the country on which a trade embargo is imposed
-- demandAccess: the country asked for military access through its land
-- offerAccess: the country offered military access through the country's
--   land
-- debt: the country asked to allow the country debts
-- claims: the province ids, cores of the country held by others; once it
--   holds all those an enemy owns it offers that enemy peace for them
-- peaceFrom: the month (year, month) from which it offers that peace
-- settleFrom: the month from which it offers an enemy peace once it holds
--   any of the claims that enemy owns, for those it holds
-- garrison: the province id that one of the country's units holds

local default = {
	leadership = { 20, 15, 15, 50 },
	laws = {},
	units = { { "infantry_brigade", 5 }, { "artillery_brigade", 3 } },
	building = "industry",
}

local leanings = {
	GER = {
		investment = { 15, 45, 20, 15, 5 },
		laws = { conscription_law = "two_year_draft", economic_law = "basic_mobilisation" },
		units = { { "infantry_brigade", 5 }, { "armor_brigade", 4 }, { "interceptor", 2 } },
		research = { armour_folder = 1, aircraft_folder = 0.5 },
		spyOn = "FRA",
		garrison = 110,
		pact = "SOV",
		influence = "AUS",
		invite = "HUN",
		-- Danzig, Posen and the Corridor, which it lost to Poland in 1920 and
		-- whose return it demanded; its war for them comes in September 1939.
		-- From June 1940 it settles for those it holds.
		claims = { 116, 206, 207 },
		peaceFrom = { year = 1940, month = 6 },
		settleFrom = { year = 1940, month = 6 },
	},
	ITA = {
		units = { { "infantry_brigade", 5 }, { "destroyer", 3 } },
		research = { naval_folder = 1, aircraft_folder = 0.5 },
		spyOn = "ENG",
		ally = "AUS",
		offerAccess = "GER",
		debt = "GER",
	},
	SOV = { research = { armour_folder = 1, infantry_folder = 0.5 }, spyOn = "GER" },
	ENG = {
		units = { { "destroyer", 5 }, { "infantry_brigade", 3 } },
		research = { naval_folder = 1, aircraft_folder = 1 },
		building = "naval_base",
		spyOn = "GER",
		trades = { { partner = "SWE", goods = "_METAL_", amount = 5 } },
		embargo = "ITA",
	},
	FRA = {
		units = { { "infantry_brigade", 5 }, { "artillery_brigade", 4 } },
		research = { infantry_folder = 1, armour_folder = 0.5 },
		building = "land_fort",
		spyOn = "GER",
		garrison = 39,
		guarantee = "BEL",
		embargo = "ITA",
	},
	-- Kosice and Uzhhorod, which Hungary lost to Czechoslovakia in 1920; its
	-- war for them comes with the break-up of Czechoslovakia in 1939.
	-- A year into that war it settles for the part of them it holds.
	HUN = {
		align = "GER",
		rival = "CZE",
		claims = { 222, 223 },
		peaceFrom = { year = 1936, month = 6 },
		settleFrom = { year = 1940, month = 3 },
	},
	-- Vardar Macedonia, which Bulgaria claimed of Yugoslavia; its war for it
	-- comes from the Macedonian incident of 1936.
	BUL = { claims = { 247 }, peaceFrom = { year = 1940, month = 1 } },
	POL = { spyOn = "GER" },
	CZE = { spyOn = "HUN", building = "land_fort" },
	-- Swedish iron ore for the Ruhr, Turkish chrome and Romanian oil for
	-- Germany, British coal and Swedish ore for Denmark, Luxemburg's ore for
	-- its customs union with Belgium and Ruhr coke for its steelworks,
	-- Polish coal for Latvia, British coal for Lithuania by the trade
	-- agreement of 1934.
	SWE = { trades = { { partner = "GER", goods = "_METAL_", amount = -20 } }, demandAccess = "NOR" },
	TUR = { trades = { { partner = "GER", goods = "_RARE_MATERIALS_", amount = -5 } } },
	LUX = {
		trades = {
			{ partner = "BEL", goods = "_METAL_", amount = -5 },
			{ partner = "GER", goods = "_ENERGY_", amount = 6 },
		},
	},
	LAT = { trades = { { partner = "POL", goods = "_ENERGY_", amount = 10 } } },
	LIT = { trades = { { partner = "ENG", goods = "_ENERGY_", amount = 8 } } },
	ROM = { trades = { { partner = "GER", goods = "_CRUDE_OIL_", amount = -15 } } },
	DAN = {
		trades = {
			{ partner = "ENG", goods = "_ENERGY_", amount = 15 },
			{ partner = "SWE", goods = "_METAL_", amount = 8 },
		},
	},
}

-- The leanings filled from the default, by tag, each made when first asked
-- for: they follow from the tables above alone, and ministers only read them.
local filled = {}

-- The leaning of the country of the tag, the default filling what it leaves.
function GetLeaning(tag)
	local letters = tag:GetTag()
	local leaning = filled[letters]
	if leaning == nil then
		local own = leanings[letters] or {}
		leaning = {}
		for key, value in pairs(default) do
			leaning[key] = own[key] or value
		end
		for key, value in pairs(own) do
			leaning[key] = value
		end
		filled[letters] = leaning
	end
	return leaning
end

-- What a minister works with: its AI, its country's tag and country, and the
-- country's leaning.
function MinisterContext(minister)
	local tag = minister:GetCountryTag()
	return minister:GetOwnerAI(), tag, tag:GetCountry(), GetLeaning(tag)
end
