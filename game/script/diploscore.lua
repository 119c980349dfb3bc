-- The chance in percent with which a country of the AI accepts a proposal.
-- Each function is given the AI object, the three countries of the proposal
-- and, for alliances, calls to arms, trade and licences, the proposal, which
-- it may read but not change.
--
-- A proposal scores from what the recipient thinks of the actor: their
-- relation value, the threat the actor poses, whether they share a faction
-- or an ideology group, and the wars they fight. Where the game does not
-- open its countries to scripts, only the kind's base score counts.

local function Clamp(score)
	return math.max(0, math.min(100, score))
end

-- The recipient's country, when its members are open to scripts.
local function CountryOf(tag)
	local country = tag:GetCountry()
	if country == nil or country.GetRelation == nil then
		return nil
	end
	return country
end

-- Points for sharing a camp with the actor, and against standing in another.
local function CampScore(country, other)
	local ours = country:GetFaction()
	local theirs = other:GetFaction()
	local score = 0
	if ours:IsValid() and ours == theirs then
		score = score + 25
	elseif ours:IsValid() and theirs:IsValid() then
		score = score - 25
	end
	if country:GetRulingIdeology():GetGroup() == other:GetRulingIdeology():GetGroup() then
		score = score + 10
	end
	return score
end

-- The base score moved by the recipient's view of the actor; nothing for an
-- enemy.
local function Score(base, actor, recipient)
	local country = CountryOf(recipient)
	if country == nil then
		return base
	end
	local relation = country:GetRelation(actor)
	if relation:HasWar() then
		return 0
	end
	local score = base + relation:GetValue():Get() / 10 - relation:GetThreat():Get() / 5
	if relation:IsFightingWarTogether() then
		score = score + 15
	end
	return Clamp(score + CampScore(country, actor:GetCountry()))
end

function DiploScore_CallAlly(ai, actor, recipient, target, action)
	local score = Score(50, actor, recipient)
	local country = CountryOf(recipient)
	if country == nil or score == 0 then
		return score
	end
	-- A call against a country the recipient already dislikes is easier to
	-- answer; one against a friend or a limited war is not.
	local enemy = country:GetRelation(action:GetVersus())
	score = score - enemy:GetValue():Get() / 10 + enemy:GetThreat():Get() / 5
	local war = enemy:GetWar()
	if war ~= nil and war:IsLimited() then
		score = score - 10
	end
	return Clamp(score)
end

function DiploScore_Alliance(ai, actor, recipient, target, action)
	return Score(20, actor, recipient)
end

function DiploScore_NonAgression(ai, actor, recipient, target)
	return Score(40, actor, recipient)
end

function DiploScore_DemandMilitaryAccess(ai, actor, recipient, target)
	return Score(10, actor, recipient)
end

function DiploScore_OfferMilitaryAccess(ai, actor, recipient, target)
	return Score(50, actor, recipient)
end

function DiploScore_InviteToFaction(ai, actor, recipient, target)
	return Score(30, actor, recipient)
end

-- A division lent for nothing is always welcome, but from an enemy.
function DiploScore_SendExpeditionaryForce(ai, actor, recipient, target)
	local country = CountryOf(recipient)
	if country ~= nil and country:GetRelation(actor):HasWar() then
		return 0
	end
	return 100
end

function DiploScore_Debt(ai, actor, recipient, target)
	return Score(30, actor, recipient)
end

-- Peace is the more welcome the more of the recipient's land the enemy
-- holds: a base of 10 and the share occupied in percent. Nothing between
-- countries at peace.
function DiploScore_PeaceAction(ai, actor, recipient, target)
	local country = CountryOf(recipient)
	if country == nil then
		return 25
	end
	if not country:GetRelation(actor):HasWar() then
		return 0
	end
	local owned, occupied = 0, 0
	for id in country:GetOwnedProvinces() do
		owned = owned + 1
		if not (CCurrentGameState.GetProvince(id):GetController() == recipient) then
			occupied = occupied + 1
		end
	end
	local score = 10
	if owned > 0 then
		score = score + 100 * occupied / owned
	end
	return Clamp(score)
end

-- A trade is refused when the recipient would send a resource its own
-- industry lacks or it runs low on, and the more welcome when it can spare
-- all it sends or its industry takes what it receives.
function DiploScore_OfferTrade(ai, actor, recipient, target, action)
	local score = Score(50, actor, recipient)
	local country = CountryOf(recipient)
	if country == nil or score == 0 then
		return score
	end
	for _, resource in ipairs(IndustryResources) do
		local sent = action:GetTrading(resource.goods, recipient):Get()
		if sent > 0 and (ResourceShortfall(country, resource) > 0 or ResourceRunsLow(country, resource)) then
			return 0
		end
		if sent > 0 and ResourceSpare(country, resource) > 0 then
			score = score + 20
		end
		if action:GetTrading(resource.goods, actor):Get() > 0 and ResourceWanted(country, resource) > 0 then
			score = score + 20
		end
	end
	return Clamp(score)
end

-- A licence that brings money is sold to anyone but an enemy.
function DiploScore_LicenceTechnology(ai, actor, recipient, target, action)
	local score = Score(40, actor, recipient)
	if score > 0 and action:GetMoney():Get() > 0 then
		return 100
	end
	return score
end
