-- The intelligence minister: spies go after the leaning's target with the
-- first mission allowed against it, and its priority rises to the highest.

-- The missions tried, in order.
local missions = {
	SpyMission.SPYMISSION_TECH,
	SpyMission.SPYMISSION_NONE,
}

function IntelligenceMinister_Tick(minister)
	local ai, tag, country, leaning = MinisterContext(minister)
	if not leaning.spyOn then
		return
	end
	local target = CCountryDataBase.GetTag(leaning.spyOn)
	if not target:IsValid() or target == tag then
		return
	end
	local spies = country:GetSpyPresence(target)
	if spies:GetPriority() < CSpyPresence.MAX_SPY_PRIORITY then
		ai:Post(CChangeSpyPriority(tag, target, CSpyPresence.MAX_SPY_PRIORITY))
	end
	for _, mission in ipairs(missions) do
		if CSpyPresence.MissionAllowed(mission, tag, target) then
			if spies:GetMission() ~= mission then
				ai:Post(CChangeSpyMission(tag, target, mission))
			end
			return
		end
	end
end
