-- The ministers of every country the AI runs. The game calls each *_Tick
-- function with its minister at most once a game day; whatever a minister
-- decides reaches the game as commands.

-- The diplomatic decisions a country takes as soon as they are open to it,
-- with their weight: a weight of 1 or more takes the decision.
local wantedDecisions = {
	balkan_entente = 2,
	baltic_entente = 2,
}

function ForeignMinister_Tick(minister)
	minister:ExecuteDiploDecisions()
end

function ForeignMinister_EvaluateDecision(minister, decision, scope)
	return wantedDecisions[decision:GetKey():GetCharPtr()] or 0
end

-- A war that the country joins settles its plans against that enemy.
function ForeignMinister_OnWar(minister, joining, enemy, war)
	if joining == minister:GetCountryTag() and minister:GetProposedWarTarget() == enemy then
		minister:ClearWarProposal()
	end
end

-- Until the AI orders what it requests, one infantry brigade stands on the
-- list of every country.
function ProductionMinister_Tick(minister)
	minister:CountTotalDesiredEscorts()
	local ai = minister:GetOwnerAI()
	if #ai:GetReqProdQueue() == 0 then
		local infantry = CSubUnitDataBase.GetSubUnit("infantry_brigade")
		if infantry then
			ai:RequestSubUnit(infantry, 10)
		end
	end
end

function IntelligenceMinister_Tick(minister)
end

function TechMinister_Tick(minister)
	minister:GetFolderModifers()
end

function PoliticsMinister_Tick(minister)
	minister:IsCapitalSafeToLiberate(minister:GetCountryTag())
end
