-- The foreign minister: diplomatic decisions, a trade proposal, the steps
-- and offers of the country's leaning and the war it prepares.

-- The diplomatic decisions a country takes as soon as they are open to it,
-- with their weight: a weight of 1 or more takes the decision.
local wantedDecisions = {
	balkan_entente = 2,
	baltic_entente = 2,
}

-- Whether the two trade already.
local function TradesWith(tag, partner)
	for _ in tag:GetCountry():GetRelation(partner):GetTradeRoutes() do
		return true
	end
	return false
end

-- A trade agreement with the leaning's partner on the leaning's terms: a
-- daily amount of one goods for money, which the partner sends when the
-- amount is positive and the country when it is negative. It is kept by the
-- minister until it is sent, and made once.
local function ProposeTrade(minister, tag, trade)
	local partner = CCountryDataBase.GetTag(trade.partner)
	if not partner:IsValid() or TradesWith(tag, partner) then
		return
	end
	local action = CTradeAction(tag, partner)
	action:SetTrading(CFixedPoint(trade.amount), CGoodsPool[trade.goods])
	if action:IsSelectable() and action:IsConvoyPossible() then
		minister:Propose(action, 60 - minister:GetSpamPenalty(partner))
	end
end

-- The country at peace with the buyer that can spare most of the resource
-- and trades with it in no other way.
local function Seller(tag, resource)
	local best, bestSpare = nil, 0
	for country in CCurrentGameState.GetCountries() do
		local other = country:GetCountryTag()
		if country:GetNumberOfControlledProvinces() > 0 and not (other == tag) and not TradesWith(tag, other)
			and not tag:GetCountry():GetRelation(other):HasWar() then
			local spare = ResourceSpare(country, resource)
			if spare > bestSpare then
				best, bestSpare = other, spare
			end
		end
	end
	return best
end

-- The whole goods a day of the resource the country can pay the seller for
-- with its daily money income and a quarter year's share of its money.
local function Affordable(country, seller, resource)
	local money = country:GetDailyIncome(CGoodsPool._MONEY_):Get() + country:GetPool():Get(CGoodsPool._MONEY_):Get() / 90
	local price = CTradeRoute.GetCost(resource.goods, CFixedPoint(1), seller, country:GetCountryTag()):Get()
	return price > 0 and math.floor(money / price) or 0
end

-- A trade for the resource the country lacks most, from the country that
-- can spare most of it, for money: the daily amount its industry misses, up
-- to what a proposal may ask and the country can pay.
local function ProposeTradeForLack(minister, tag, country)
	local wanted, most = nil, 0
	for _, resource in ipairs(IndustryResources) do
		local shortfall = ResourceShortfall(country, resource)
		if shortfall > most then
			wanted, most = resource, shortfall
		end
	end
	local seller = wanted and Seller(tag, wanted)
	local amount = seller and math.min(math.ceil(most), 25, Affordable(country, seller, wanted)) or 0
	if amount <= 0 then
		return
	end
	local action = CTradeAction(tag, seller)
	action:SetTrading(CFixedPoint(amount), wanted.goods)
	if action:IsSelectable() and action:IsConvoyPossible() then
		minister:Propose(action, 58 - minister:GetSpamPenalty(seller))
	end
end

-- The daily amount of the resource the route brings the country.
local function Received(route, tag, resource)
	if route:GetFrom() == tag then
		return route:GetTradedToOf(resource.goods):Get()
	end
	return route:GetTradedFromOf(resource.goods):Get()
end

-- A trade that brings a resource of which the country holds a year of its
-- whole industry's use is ended, so that a stock bought while it ran short
-- does not go on growing; the leaning's own trade is kept.
local function EndTradeNoLongerLacking(minister, tag, country, keptPartner)
	for other in CCurrentGameState.GetCountries() do
		local partner = other:GetCountryTag()
		if not (partner == tag) and not (keptPartner and partner == keptPartner) then
			for route in country:GetRelation(partner):GetTradeRoutes() do
				for _, resource in ipairs(IndustryResources) do
					if Received(route, tag, resource) > 0 and ResourceHeld(country, resource, 365) then
						local action = CTradeAction(tag, partner)
						action:SetRoute(route)
						action:SetValue(false)
						if action:IsSelectable() then
							minister:Propose(action, 59 - minister:GetSpamPenalty(partner))
						end
						return
					end
				end
			end
		end
	end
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

-- Whether the country controls every one of its claims that the enemy owns,
-- and the enemy owns one: the peace cedes those and gives the rest of the
-- enemy's land back.
local function HoldsAllClaims(tag, enemy, claims)
	local owned = false
	for _, id in ipairs(claims) do
		local province = CCurrentGameState.GetProvince(id)
		if province ~= nil and province:GetOwner() == enemy then
			if not (province:GetController() == tag) then
				return false
			end
			owned = true
		end
	end
	return owned
end

-- Whether the month (its month counted from 1) has come; the date counts
-- its months from 0.
local function HasCome(month)
	local today = CCurrentGameState.GetCurrentDate()
	return today:GetYear() * 12 + today:GetMonthOfYear() + 1 >= month.year * 12 + month.month
end

-- Peace with an enemy once the country holds all it claims of it.
local function OfferPeace(minister, tag, claims)
	for enemy in tag:GetCountry():GetCurrentAtWarWith() do
		local peace = CPeaceAction(tag, enemy)
		if peace:IsSelectable() and HoldsAllClaims(tag, enemy, claims) then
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
-- builds its action towards the country the leaning names and weighs it.
-- The steps that end once taken (an embargo, access, a debt allowance) go
-- before the lasting ones.
local steps = {
	{ "guarantee", 55, function(tag, other) return CGuaranteeAction(tag, other) end },
	{ "pact", 55, function(tag, other) return CNapAction(tag, other) end },
	{ "align", 55, function(tag, other) return CInfluenceAllianceLeader(tag, other) end },
	{ "influence", 55, function(tag, other) return CInfluenceNation(tag, other) end },
	{ "invite", 55, function(tag, other)
		local invitation = CFactionAction(tag, other)
		invitation:SetValue(false)
		return invitation
	end },
	{ "embargo", 56, function(tag, other) return CEmbargoAction(tag, other) end },
	{ "demandAccess", 56, function(tag, other) return CMilitaryAccessAction(tag, other) end },
	{ "offerAccess", 56, function(tag, other) return COfferMilitaryAccessAction(tag, other) end },
	{ "debt", 56, function(tag, other) return CDebtAction(tag, other) end },
}

-- Each step the leaning names, whenever it may be taken and no diplomat is
-- on its way there.
local function TakeSteps(minister, tag, leaning)
	for _, step in ipairs(steps) do
		local other = leaning[step[1]]
		if other then
			local otherTag = CCountryDataBase.GetTag(other)
			local action = step[3](tag, otherTag)
			if action:IsSelectable() and not tag:GetCountry():HasDiplomatEnroute(otherTag) then
				minister:Propose(action, step[2])
			end
		end
	end
end

function ForeignMinister_Tick(minister)
	local tag = minister:GetCountryTag()
	local leaning = GetLeaning(tag)
	minister:ExecuteDiploDecisions()
	if leaning.trade then
		ProposeTrade(minister, tag, leaning.trade)
	end
	ProposeTradeForLack(minister, tag, tag:GetCountry())
	EndTradeNoLongerLacking(minister, tag, tag:GetCountry(),
		leaning.trade and CCountryDataBase.GetTag(leaning.trade.partner))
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
