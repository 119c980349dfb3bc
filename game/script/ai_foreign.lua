-- The foreign minister: diplomatic decisions, a trade proposal, the steps
-- and offers of the country's leaning and the war it prepares.

-- The diplomatic decisions a country takes as soon as they are open to it,
-- with their weight: a weight of 1 or more takes the decision.
local wantedDecisions = {
	balkan_entente = 2,
	baltic_entente = 2,
}

-- Whether the two of the relation trade already.
local function HasTradeRoutes(relation)
	for _ in relation:GetTradeRoutes() do
		return true
	end
	return false
end

-- Proposes a daily amount of the goods for money, which the partner sends
-- when the amount is positive and the country when it is negative. The
-- trades of the day's needs and surpluses weigh less (52 to 54) than the
-- leaning's steps and offers, which a market always open would keep waiting.
local function ProposeDailyTrade(minister, tag, partner, goods, amount, weight)
	local action = CTradeAction(tag, partner)
	action:SetTrading(CFixedPoint(amount), goods)
	if action:IsSelectable() and action:IsConvoyPossible() then
		minister:Propose(action, weight - minister:GetSpamPenalty(partner))
	end
end

-- The whole goods a day the country can pay the seller for with what its
-- daily money balance leaves over its payments and a quarter year's share
-- of its money.
local function Affordable(country, seller, goods)
	local money = country:GetDailyBalance(CGoodsPool._MONEY_):Get() + country:GetPool():Get(CGoodsPool._MONEY_):Get() / 90
	local price = CTradeRoute.GetCost(goods, CFixedPoint(1), seller, country:GetCountryTag()):Get()
	return price > 0 and math.max(math.floor(money / price), 0) or 0
end

-- A trade agreement of the leaning on its terms, kept by the minister until
-- it is sent, and made once: no more a day than the side that pays can
-- afford.
local function ProposeTrade(minister, tag, trade)
	local partner = CCountryDataBase.GetTag(trade.partner)
	if not partner:IsValid() or HasTradeRoutes(tag:GetCountry():GetRelation(partner)) then
		return
	end
	local goods = CGoodsPool[trade.goods]
	local amount = math.min(math.abs(trade.amount), trade.amount > 0 and Affordable(tag:GetCountry(), partner, goods)
		or Affordable(partner:GetCountry(), tag, goods))
	if amount > 0 then
		ProposeDailyTrade(minister, tag, partner, goods, trade.amount > 0 and amount or -amount, 60)
	end
end

-- Whether the goods can go between the two, by land or between two usable
-- ports, the partner sending when the sign is positive.
local function CanTrade(tag, partner, goods, sign)
	local action = CTradeAction(tag, partner)
	action:SetTrading(CFixedPoint(sign), goods)
	return action:IsConvoyPossible()
end

-- Whether the other country is at peace with the country of the tag, its
-- own, trades with it in no other way and can be reached by a trade of the
-- goods (the other sending when the sign is positive).
local function IsOpenPartner(tag, own, other, goods, sign)
	if other == tag then
		return false
	end
	local relation = own:GetRelation(other)
	return not HasTradeRoutes(relation) and not relation:HasWar() and CanTrade(tag, other, goods, sign)
end

-- The open partner of the country of the tag whose measure is largest and
-- above 0, with that measure. The measure goes before the rest of the test,
-- which asks the engine more: most countries have nothing to offer.
local function BestPartner(tag, goods, sign, measure)
	local own = tag:GetCountry()
	local best, bestValue = nil, 0
	for country in CCurrentGameState.GetCountries() do
		if country:GetNumberOfControlledProvinces() > 0 then
			local value = measure(country)
			if value > bestValue then
				local other = country:GetCountryTag()
				if IsOpenPartner(tag, own, other, goods, sign) then
					best, bestValue = other, value
				end
			end
		end
	end
	return best, bestValue
end

-- A trade for the resource the country lacks most of those another country
-- can spare, from the country that spares most of it, for money: the daily
-- amount its industry misses, up to what a proposal may ask, what the
-- seller spares in a day of its year and what the country can pay. A lack
-- that no one can fill gives way to the next.
local function ProposeTradeForLack(minister, tag, country)
	local wanted, most, seller, spare = nil, 0, nil, 0
	for _, resource in ipairs(IndustryResources) do
		local shortfall = ResourceShortfall(country, resource)
		if shortfall > most then
			local partner, partnerSpare = BestPartner(tag, resource.goods, 1,
				function(other) return ResourceSpare(other, resource) end)
			if partner then
				wanted, most, seller, spare = resource, shortfall, partner, partnerSpare
			end
		end
	end
	if wanted == nil then
		return
	end
	local amount = math.min(math.ceil(most), 25, math.ceil(spare / 365), Affordable(country, seller, wanted.goods))
	if amount > 0 then
		ProposeDailyTrade(minister, tag, seller, wanted.goods, amount, 53)
	end
end

-- A resource of which the country holds a year of its whole industry's use
-- and which still grows is offered for money, what the day adds to it, to
-- the country that would take most of it and can pay, up to what a proposal
-- may ask: the small producers' ores go to the industries that run on them,
-- and their money buys what they lack in turn.
local function OfferSurplus(minister, tag, country)
	for _, resource in ipairs(IndustryResources) do
		local growth = country:GetDailyBalance(resource.goods):Get()
		if growth > 0 and ResourceHeld(country, resource, 365) then
			local buyer, taken = BestPartner(tag, resource.goods, -1, function(other)
				return math.min(ResourceWanted(other, resource), Affordable(other, tag, resource.goods))
			end)
			if buyer then
				ProposeDailyTrade(minister, tag, buyer, resource.goods, -math.min(math.ceil(growth), 25, taken), 52)
				return
			end
		end
	end
end

-- The daily amount of the resource the route brings the country: what the
-- other side sends.
local function Received(route, tag, resource)
	return SentByRoute(route, route:GetFrom() == tag and route:GetTo() or route:GetFrom(), resource)
end

-- Whether the leaning names a trade with the partner.
local function LeaningTradesWith(leaning, partner)
	for _, trade in ipairs(leaning.trades or {}) do
		if CCountryDataBase.GetTag(trade.partner) == partner then
			return true
		end
	end
	return false
end

-- Whether either side's leaning names a trade between the two.
local function LeaningsTrade(tag, leaning, partner)
	return LeaningTradesWith(leaning, partner) or LeaningTradesWith(GetLeaning(partner), tag)
end

-- A count of days that grows by one from each day to the next within a
-- month and by at least one from a month's last day to the next month's first.
local function DayNumber(date)
	return (date:GetYear() * 12 + date:GetMonthOfYear()) * 31 + date:GetDayOfMonth()
end

-- Whether the route has stood inactive for a month: a side could not pay
-- or deliver, and the route only keeps the partner from a trade that works.
local function StandsInactive(route)
	return route:IsInactive()
		and DayNumber(CCurrentGameState.GetCurrentDate()) - DayNumber(route:GetLastInactive()) >= 30
end

-- Whether the route sends a resource the country runs low on: sales that
-- outgrow what it makes end one a day.
local function SendsWhatRunsLow(route, tag, country)
	for _, resource in ipairs(IndustryResources) do
		if SentByRoute(route, tag, resource) > 0 and ResourceRunsLow(country, resource) then
			return true
		end
	end
	return false
end

-- Whether the route brings a resource the country takes no more of, so
-- that a stock bought while it ran short would go on growing.
local function BringsWhatIsHeld(route, tag, country)
	for _, resource in ipairs(IndustryResources) do
		if Received(route, tag, resource) > 0 and ResourceWanted(country, resource) == 0 then
			return true
		end
	end
	return false
end

-- The first route to end is ended: one that stands inactive, or, but for
-- the trades that either side's leaning names, one that brings what the
-- country holds or sends what it runs low on. A route whose end may not be
-- asked (a partner at war) gives way to the next.
local function EndTrades(minister, tag, country, leaning)
	for other in country:GetTradePartners() do
		local partner = other:GetCountryTag()
		if not (partner == tag) then
			for route in country:GetRelation(partner):GetTradeRoutes() do
				if StandsInactive(route)
					or (not LeaningsTrade(tag, leaning, partner)
						and (BringsWhatIsHeld(route, tag, country) or SendsWhatRunsLow(route, tag, country))) then
					local action = CTradeAction(tag, partner)
					action:SetRoute(route)
					action:SetValue(false)
					if action:IsSelectable() then
						minister:Propose(action, 54 - minister:GetSpamPenalty(partner))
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

-- How many of the country's claims the enemy owns, and how many of those
-- the country controls: the peace cedes these and gives the rest of the
-- enemy's land back.
local function CountClaims(tag, enemy, claims)
	local owned, held = 0, 0
	for _, id in ipairs(claims) do
		local province = CCurrentGameState.GetProvince(id)
		if province ~= nil and province:GetOwner() == enemy then
			owned = owned + 1
			if province:GetController() == tag then
				held = held + 1
			end
		end
	end
	return owned, held
end

-- Whether the month (its month counted from 1) has come; the date counts
-- its months from 0.
local function HasCome(month)
	local today = CCurrentGameState.GetCurrentDate()
	return today:GetYear() * 12 + today:GetMonthOfYear() + 1 >= month.year * 12 + month.month
end

-- Whether the month, if the leaning names one, has come.
local function HasComeOrUnnamed(month)
	return month == nil or HasCome(month)
end

-- Peace with an enemy once the country holds all it claims of it, from the
-- leaning's peaceFrom, or, from its settleFrom, any of them: a war that
-- takes only part of the claims still ends in a peace that cedes that part.
local function OfferPeace(minister, tag, leaning)
	local whole, part = HasComeOrUnnamed(leaning.peaceFrom), leaning.settleFrom ~= nil and HasCome(leaning.settleFrom)
	if not (whole or part) then
		return
	end
	for enemy in tag:GetCountry():GetCurrentAtWarWith() do
		local peace = CPeaceAction(tag, enemy)
		local owned, held = CountClaims(tag, enemy, leaning.claims)
		if held > 0 and ((whole and held == owned) or part) and peace:IsSelectable() then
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

-- The influence the day's trades leave while a step waits, as much as the
-- dearest of the steps costs.
local influenceForSteps = 10

-- Whether a step the leaning names stands open but out of the country's
-- reach while it holds no more influence than a step may ask: a trade or
-- its end costs a point, and trades proposed whenever a point is there would
-- keep a country from ever gathering what an alignment or a guarantee asks.
-- Past that, a step that still waits waits for something else.
local function StepWaits(tag, leaning)
	if tag:GetCountry():GetDiplomaticInfluence():Get() >= influenceForSteps + 1 then
		return false
	end
	for _, step in ipairs(steps) do
		local other = leaning[step[1]]
		if other then
			local action = step[3](tag, CCountryDataBase.GetTag(other))
			if action:IsValid() and not action:IsSelectable() then
				return true
			end
		end
	end
	return false
end

function ForeignMinister_Tick(minister)
	local tag = minister:GetCountryTag()
	local leaning = GetLeaning(tag)
	minister:ExecuteDiploDecisions()
	for _, trade in ipairs(leaning.trades or {}) do
		ProposeTrade(minister, tag, trade)
	end
	if not StepWaits(tag, leaning) then
		ProposeTradeForLack(minister, tag, tag:GetCountry())
		OfferSurplus(minister, tag, tag:GetCountry())
		EndTrades(minister, tag, tag:GetCountry(), leaning)
	end
	if leaning.rival then
		PlanWar(minister, tag, CCountryDataBase.GetTag(leaning.rival))
	end
	if leaning.ally then
		OfferAlliance(minister, tag, CCountryDataBase.GetTag(leaning.ally))
	end
	TakeSteps(minister, tag, leaning)
	if leaning.claims then
		OfferPeace(minister, tag, leaning)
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
