-- The foreign minister: diplomatic decisions, a trade proposal and the war
-- the country prepares.

-- The diplomatic decisions a country takes as soon as they are open to it,
-- with their weight: a weight of 1 or more takes the decision.
local wantedDecisions = {
	balkan_entente = 2,
	baltic_entente = 2,
}

-- A trade agreement with the leaning's partner, kept by the minister until
-- it is sent.
local function ProposeTrade(minister, tag, partner)
	local country = tag:GetCountry()
	if not partner:IsValid() or country:IsEnemy(partner) or country:HasDiplomatEnroute(partner) then
		return
	end
	local action = CTradeAction(tag, partner)
	minister:Propose(action, 60 - minister:GetSpamPenalty(partner))
end

-- Prepares the war against the leaning's rival, the more eagerly once a
-- declaration is open, and gives the plan up once the two fight or the
-- country is largely occupied.
local function PlanWar(minister, tag, rival)
	local country = tag:GetCountry()
	local strategy = country:GetStrategy()
	if not rival:IsValid() or rival == tag then
		return
	end
	if country:GetRelation(rival):HasWar() or minister:PercOccupied(tag) > 25 then
		strategy:CancelPrepareWar(rival)
		return
	end
	local score = 40
	if minister:GetOwnerAI():CanDeclareWar(tag, rival) then
		score = 60
	end
	if strategy:GetWarScoreWith(rival) ~= score then
		strategy:PrepareWar(rival, score)
	end
end

-- Whether the country controls one of its claims that the enemy owns.
local function HoldsClaim(tag, enemy, claims)
	for _, id in ipairs(claims) do
		local province = CCurrentGameState.GetProvince(id)
		if province ~= nil and province:GetOwner() == enemy and province:GetController() == tag then
			return true
		end
	end
	return false
end

-- Whether the month has come.
local function HasCome(month)
	local today = CCurrentGameState.GetCurrentDate()
	return today:GetYear() * 12 + today:GetMonthOfYear() >= month.year * 12 + month.month
end

-- Peace with an enemy once the country holds a province of it that it
-- claims.
local function OfferPeace(minister, tag, claims)
	for enemy in tag:GetCountry():GetCurrentAtWarWith() do
		local peace = CPeaceAction(tag, enemy)
		if peace:IsSelectable() and HoldsClaim(tag, enemy, claims) then
			minister:Propose(peace, 70)
		end
	end
end

-- An alliance with the leaning's partner, whenever it may be offered.
local function OfferAlliance(minister, tag, partner)
	if not partner:IsValid() then
		return
	end
	local alliance = CAllianceAction(tag, partner)
	if alliance:IsSelectable() then
		minister:Propose(alliance, 60)
	end
end

-- The one-sided steps and offers of a leaning, in the order tried: each
-- builds its action towards the country the leaning names.
local steps = {
	{ "guarantee", function(tag, other) return CGuaranteeAction(tag, other) end },
	{ "pact", function(tag, other) return CNapAction(tag, other) end },
	{ "align", function(tag, other) return CInfluenceAllianceLeader(tag, other) end },
	{ "influence", function(tag, other) return CInfluenceNation(tag, other) end },
	{ "invite", function(tag, other)
		local invitation = CFactionAction(tag, other)
		invitation:SetValue(false)
		return invitation
	end },
}

-- Each step the leaning names, whenever it may be taken.
local function TakeSteps(minister, tag, leaning)
	for _, step in ipairs(steps) do
		local other = leaning[step[1]]
		if other then
			local action = step[2](tag, CCountryDataBase.GetTag(other))
			if action:IsSelectable() then
				minister:Propose(action, 55)
			end
		end
	end
end

function ForeignMinister_Tick(minister)
	local tag = minister:GetCountryTag()
	local leaning = GetLeaning(tag)
	minister:ExecuteDiploDecisions()
	if leaning.trade then
		ProposeTrade(minister, tag, CCountryDataBase.GetTag(leaning.trade))
	end
	if leaning.rival then
		PlanWar(minister, tag, CCountryDataBase.GetTag(leaning.rival))
	end
	if leaning.ally then
		OfferAlliance(minister, tag, CCountryDataBase.GetTag(leaning.ally))
	end
	TakeSteps(minister, tag, leaning)
	if leaning.claims and (leaning.peaceFrom == nil or HasCome(leaning.peaceFrom)) then
		OfferPeace(minister, tag, leaning.claims)
	end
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
