-- The production minister: the sub-units the country asks for, and from
-- that request queue and the free industry, units, a building in the capital
-- and transports while the production queue stands empty; it also puts a
-- unit where the leaning wants one held.

-- A production order is placed only on an empty queue, so that a country
-- of little industry does not pile orders up it cannot pay for.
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

-- A unit of the most wanted type, raised at the capital.
local function BuildUnit(ai, tag, country)
	local wanted = ai:GetReqProdQueueIter()()
	local capital = country:GetCapitalLocation()
	if wanted == nil or capital == nil then
		return false
	end
	local types = SubUnitList()
	SubUnitList.Append(types, wanted.pUnit)
	ai:Post(CConstructUnitCommand(tag, types, capital:GetProvinceID(), 1, false, CNullTag(), CID()))
	return true
end

local function BuildInCapital(ai, tag, country, leaning)
	local building = CBuildingDataBase.GetBuilding(leaning.building)
	local capital = country:GetCapitalLocation()
	if building == nil or capital == nil then
		return false
	end
	ai:Post(CConstructBuildingCommand(tag, building, capital:GetProvinceID(), 1))
	return true
end

local function BuildTransports(ai, tag, country)
	if country:GetTransports() >= country:GetTotalNeededTransports() then
		return false
	end
	ai:Post(CConstructConvoyCommand(tag, false, 1))
	return true
end

function ProductionMinister_Tick(minister)
	local ai, tag, country, leaning = MinisterContext(minister)
	RequestUnits(ai, leaning)
	HoldGarrison(ai, country, leaning)
	if country:HasConstruction() or country:GetAvailableIC() < 0 then
		return
	end
	local _ = BuildTransports(ai, tag, country) or BuildUnit(ai, tag, country)
		or BuildInCapital(ai, tag, country, leaning)
end
