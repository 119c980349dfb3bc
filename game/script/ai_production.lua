-- The production minister: the sub-units the country asks for, and from
-- that request queue and the free industry, transports, units and a building
-- in the capital; it also puts a unit where the leaning wants one held.
--
-- One order is placed a day, and only while the industry left free covers
-- its daily cost and the stock of every resource the industry runs on lasts
-- half a year at the day's balance, so that the queue fills up to what the
-- country can run and no further: a country of little industry or few
-- resources piles up no orders it cannot pay for, a great power keeps its
-- industry at work.

-- The leaning's sub-units are asked for whenever no other request stands.
local function RequestUnits(ai, leaning)
	if ai:GetReqProdQueueIter()() ~= nil then
		return
	end
	for _, unit in ipairs(leaning.units) do
		local type = CSubUnitDataBase.GetSubUnit(unit[1])
		if type ~= nil then
			ai:RequestSubUnit(type, unit[2])
		end
	end
end

-- Whether a finished unit of the type has somewhere to be placed; one that
-- has not waits on the deployment queue until the country has. A ship goes
-- only into a port of the capital's own area; an air wing only onto an air
-- base in it, and the scripts see no province's area, so any air base of
-- the country's stands for one there.
local function CanPlace(country, type)
	if type:IsShip() then
		return country:GetNumOfPorts() > 0
	end
	return type:IsRegiment() or country:GetAirBases()() ~= nil
end

-- The most wanted type that the country can place.
local function MostWanted(ai, country)
	for wanted in ai:GetReqProdQueueIter() do
		if CanPlace(country, wanted.pUnit) then
			return wanted
		end
	end
	return nil
end

-- A unit of the most wanted type, raised at the capital.
local function BuildUnit(ai, tag, country, free)
	local wanted = MostWanted(ai, country)
	local capital = country:GetCapitalLocation()
	if wanted == nil or capital == nil or country:GetBuildCostIC(wanted.pUnit, 0, false):Get() > free then
		return false
	end
	local types = SubUnitList()
	SubUnitList.Append(types, wanted.pUnit)
	ai:Post(CConstructUnitCommand(tag, types, capital:GetProvinceID(), 1, false, CNullTag(), CID()))
	return true
end

local function BuildInCapital(ai, tag, country, leaning, free)
	local building = CBuildingDataBase.GetBuilding(leaning.building)
	local capital = country:GetCapitalLocation()
	if building == nil or capital == nil or country:GetBuildCost(building):Get() > free then
		return false
	end
	ai:Post(CConstructBuildingCommand(tag, building, capital:GetProvinceID(), 1))
	return true
end

local function BuildTransports(ai, tag, country, free)
	if country:GetTransports() >= country:GetTotalNeededTransports() or country:GetConvoyBuildCost():Get() > free then
		return false
	end
	ai:Post(CConstructConvoyCommand(tag, false, 1))
	return true
end

function ProductionMinister_Tick(minister)
	local ai, tag, country, leaning = MinisterContext(minister)
	RequestUnits(ai, leaning)
	HoldGarrison(ai, country, leaning)
	if not ResourcesLast(country, 180) then
		return
	end
	local free = country:GetAvailableIC()
	local _ = BuildTransports(ai, tag, country, free) or BuildUnit(ai, tag, country, free)
		or BuildInCapital(ai, tag, country, leaning, free)
end
