-- The research minister: fills the research slots the country is allowed,
-- the folders its sub-units use most first.

function TechMinister_Tick(minister)
	local ai, tag, country = MinisterContext(minister)
	local free = country:GetAllowedResearchSlots() - country:GetNumberOfCurrentResearch()
	if free <= 0 then
		return
	end
	local weights = minister:GetFolderModifers()
	local chosen = {}
	for technology in CTechnologyDataBase.GetTechnologies() do
		if minister:CanResearch(technology) then
			local folder = technology:GetFolder()
			local weight = folder and weights:GetAt(folder:GetIndex()) or 0
			table.insert(chosen, { technology = technology, weight = weight, index = technology:GetIndex() })
		end
	end
	table.sort(chosen, function(a, b)
		if a.weight ~= b.weight then
			return a.weight > b.weight
		end
		return a.index < b.index
	end)
	for position = 1, math.min(free, #chosen) do
		ai:Post(CStartResearchCommand(tag, chosen[position].technology))
	end
end
