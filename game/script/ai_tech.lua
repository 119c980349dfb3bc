-- The research minister: fills the research slots the country is allowed
-- with the levels it wants most for their cost. A country whose research
-- share of leadership rounds to no slot still researches one technology.
--
-- A level of a later year costs half again for every year ahead, so the
-- cost alone keeps the country to what its time allows; its interest in a
-- technology divides that cost: the folders its units use, the folders its
-- leaning favours, the unit types it builds and, for a country with little
-- leadership, its industry first. A technology with more levels goes back
-- into the queue after each, so the queue's folders stay as first chosen:
-- every technology queued in a folder makes the next one of that folder
-- count as dearer, and the research spreads over the folders.

-- Total leadership below which a country counts its research as a minor's.
local kMinorLeadership = 10

-- The extra interest in a folder for the whole of the technologies the
-- country's units use (the minister's folder weights share it out).
local kUnitFolders = 2

-- The extra interest of a minor in its industry folder.
local kMinorIndustry = 3

-- The extra interest in a technology that lets the country build a unit
-- type it asks for.
local kWantedUnit = 1

-- How much dearer each technology queued in a folder makes the next one.
local kCrowding = 0.5

local function Slots(country)
	local share = country:GetLeadershipDistributionAt(CDistributionSetting._LEADERSHIP_RESEARCH_)
	if share:GetPercentage():Get() > 0 then
		return math.max(country:GetAllowedResearchSlots(), 1)
	end
	return country:GetAllowedResearchSlots()
end

-- The unit types the leaning asks for, by key.
local function WantedUnits(leaning)
	local wanted = {}
	for _, entry in ipairs(leaning.units or {}) do
		wanted[entry[1]] = true
	end
	return wanted
end

-- The country's interest in a technology of the folder (and its index), 1
-- for one it has no reason to favour.
local function Interest(technology, folder, index, context)
	local interest = 1
	if folder:IsValid() then
		local key = folder:GetKey():GetCharPtr()
		interest = interest + kUnitFolders * context.weights:GetAt(index) + (context.favoured[key] or 0)
		if context.minor and key == "industry_folder" then
			interest = interest + kMinorIndustry
		end
	end
	local unit = technology:GetEnableUnit()
	if unit and unit:IsValid() and context.wanted[unit:GetKey():GetCharPtr()] then
		interest = interest + kWantedUnit
	end
	return interest
end

-- The technologies the country may start, each with its price (the cost
-- of its next level over the country's interest in it), and the number of
-- queued technologies per folder index.
local function Candidates(minister, tag, country, leaning)
	local context = {
		weights = minister:GetFolderModifers(),
		favoured = leaning.research or {},
		minor = country:GetTotalLeadership():Get() < kMinorLeadership,
		wanted = WantedUnits(leaning),
	}
	local status = country:GetTechnologyStatus()
	local candidates = {}
	local queued = {}
	for technology in CTechnologyDataBase.GetTechnologies() do
		local folder = technology:GetFolder()
		local index = folder:GetIndex()
		if minister:CanResearch(technology) then
			local cost = status:GetCost(technology, status:GetLevel(technology) + 1):Get()
			table.insert(candidates, {
				technology = technology,
				folder = index,
				price = cost / Interest(technology, folder, index, context),
			})
		elseif technology:IsValid() and technology:CanResearch(tag) then
			queued[index] = (queued[index] or 0) + 1
		end
	end
	return candidates, queued
end

-- The best candidate as the queue stands; ties go to the earlier
-- technology, so that every machine makes the same choice.
local function TakeBest(candidates, queued)
	local best, bestScore
	for position, candidate in ipairs(candidates) do
		local score = candidate.price * (1 + kCrowding * (queued[candidate.folder] or 0))
		if not best or score < bestScore then
			best, bestScore = position, score
		end
	end
	local chosen = table.remove(candidates, best)
	queued[chosen.folder] = (queued[chosen.folder] or 0) + 1
	return chosen.technology
end

function TechMinister_Tick(minister)
	local ai, tag, country, leaning = MinisterContext(minister)
	local free = Slots(country) - country:GetNumberOfCurrentResearch()
	if free <= 0 then
		return
	end
	local candidates, queued = Candidates(minister, tag, country, leaning)
	for _ = 1, math.min(free, #candidates) do
		ai:Post(CStartResearchCommand(tag, TakeBest(candidates, queued)))
	end
end
