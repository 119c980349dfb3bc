-- The research minister: fills the research slots the country is allowed,
-- the cheapest levels first and, among equals, the folders its sub-units
-- use most. A country whose research share of leadership rounds to no slot
-- still researches one technology with it.

local function Slots(country)
	local share = country:GetLeadershipDistributionAt(CDistributionSetting._LEADERSHIP_RESEARCH_)
	if share:GetPercentage():Get() > 0 then
		return math.max(country:GetAllowedResearchSlots(), 1)
	end
	return country:GetAllowedResearchSlots()
end

function TechMinister_Tick(minister)
	local ai, tag, country = MinisterContext(minister)
	local free = Slots(country) - country:GetNumberOfCurrentResearch()
	if free <= 0 then
		return
	end
	local weights = minister:GetFolderModifers()
	local status = country:GetTechnologyStatus()
	local chosen = {}
	for technology in CTechnologyDataBase.GetTechnologies() do
		if minister:CanResearch(technology) then
			local folder = technology:GetFolder()
			local weight = folder and weights:GetAt(folder:GetIndex()) or 0
			local cost = status:GetCost(technology, status:GetLevel(technology) + 1):Get()
			table.insert(chosen, { technology = technology, weight = weight, cost = cost, index = technology:GetIndex() })
		end
	end
	-- A level of a later year costs half again for every year ahead: the
	-- cheapest first researches what the country's time allows.
	table.sort(chosen, function(a, b)
		if a.cost ~= b.cost then
			return a.cost < b.cost
		end
		if a.weight ~= b.weight then
			return a.weight > b.weight
		end
		return a.index < b.index
	end)
	for position = 1, math.min(free, #chosen) do
		ai:Post(CStartResearchCommand(tag, chosen[position].technology))
	end
end
