-- The politics minister: the slider shares and laws of the country's
-- leaning, mobilisation for a prepared war, and the liberation of the
-- countries whose capital the country holds safely.

local function Shares(values)
	local shares = CArrayFix(#values)
	for index, value in ipairs(values) do
		shares:SetAt(index - 1, CFixedPoint(value))
	end
	return shares
end

-- Whether a slider stands more than a point away from its share.
local function IsOff(values, percentageAt)
	for index, value in ipairs(values) do
		if math.abs(percentageAt(index - 1) - value) > 1 then
			return true
		end
	end
	return false
end

local function CurrentShares(count, percentageAt)
	local values = {}
	for index = 1, count do
		values[index] = percentageAt(index - 1)
	end
	return values
end

-- The shares with consumer goods at the share given; the other sliders
-- share the rest in their own proportions.
local function WithConsumerGoods(values, wanted)
	local rest = 100 - values[1]
	local shares = { math.floor(math.min(wanted, 100) + 0.5) }
	for index = 2, #values do
		local share = rest > 0 and values[index] / rest or 1 / (#values - 1)
		shares[index] = math.floor(share * (100 - shares[1]) + 0.5)
	end
	return shares
end

-- While the country has dissent, consumer goods get the share its people
-- need and a point more for each point of dissent, up to ten. Once it has
-- none, a country without an investment leaning of its own comes back to a
-- point above the need, so that the industry a spell of dissent took goes
-- back to production.
local function ShareForDissent(country, values, ownLeaning)
	local ic = country:GetTotalIC()
	if ic <= 0 then
		return values
	end
	local dissent = country:GetDissent():Get()
	local need = country:GetProductionDistributionAt(0):GetNeeded():Get() / ic * 100
	if dissent > 0 and values[1] < need + math.min(dissent, 10) then
		return WithConsumerGoods(values, need + math.min(dissent, 10))
	end
	if dissent <= 0 and not ownLeaning and values[1] > need + 2 then
		return WithConsumerGoods(values, need + 1)
	end
	return values
end

-- The shares with supplies at the share given, production taking or giving
-- the difference.
local function WithSupplies(values, wanted)
	local shares = {}
	for index, value in ipairs(values) do
		shares[index] = value
	end
	shares[3] = math.min(wanted, values[2] + values[3])
	shares[2] = values[2] + values[3] - shares[3]
	return shares
end

-- Whether the stock of supplies lasts the years at the day's expense.
local function SuppliesLast(country, years)
	return country:GetPool():Get(CGoodsPool._SUPPLIES_):Get()
		> years * 365 * country:GetDailyExpense(CGoodsPool._SUPPLIES_):Get()
end

-- Once the stock of supplies lasts eight years at the day's expense,
-- supplies get no share and production takes it: units at peace, or on a
-- front that stands, draw little of what a share of the industry makes.
-- They get none until the stock lasts less than five years, then the
-- leaning's share or, with none, a fourth of what consumer goods leave, as
-- in a new game. The current share is the supplies slider's.
local function ShareForSupplies(country, values, current)
	if SuppliesLast(country, 8) or (current == 0 and SuppliesLast(country, 5)) then
		return WithSupplies(values, 0)
	end
	if values[3] == 0 then
		return WithSupplies(values, math.floor((100 - values[1]) / 4 + 0.5))
	end
	return values
end

local function SetSliders(ai, tag, country, leaning)
	local production = function(i) return country:GetProductionDistributionAt(i):GetPercentage():Get() end
	local current = leaning.investment == nil and CurrentShares(5, production)
	-- The sliders' own shares, left as they are, are off from none of them;
	-- once read, they are not asked for again.
	local currentAt = current and function(i) return current[i + 1] end or production
	local investment = ShareForDissent(country, leaning.investment or current, leaning.investment ~= nil)
	investment = ShareForSupplies(country, investment, currentAt(2))
	if investment ~= current and IsOff(investment, currentAt) then
		ai:Post(CChangeInvestmentCommand(tag, Shares(investment)))
	end
	if leaning.leadership and IsOff(leaning.leadership,
		function(i) return country:GetLeadershipDistributionAt(i):GetPercentage():Get() end) then
		ai:Post(CChangeLeadershipCommand(tag, Shares(leaning.leadership)))
	end
end

-- A group the leaning leaves alone names no law.
local function FindLaw(key)
	if key == nil then
		return nil
	end
	for law in CLawDataBase.GetLawList() do
		if law:GetKey():GetCharPtr() == key then
			return law
		end
	end
	return nil
end

-- A leaning that names no law leaves the groups unread.
local function AdoptLaws(ai, tag, country, leaning)
	if next(leaning.laws) == nil then
		return
	end
	for group in CLawDataBase.GetGroups() do
		local law = FindLaw(leaning.laws[group:GetKey():GetCharPtr()])
		if law ~= nil and country:GetLaw(group):GetIndex() ~= law:GetIndex() and law:ValidFor(tag) then
			ai:Post(CChangeLawCommand(tag, law, group))
		end
	end
end

local function Liberate(minister, ai, tag, country)
	if not country:MayLiberateCountries() then
		return
	end
	for liberated in country:GetPossibleLiberations() do
		if minister:IsCapitalSafeToLiberate(liberated) then
			ai:Post(CLiberateCountryCommand(liberated, tag))
			return
		end
	end
end

function PoliticsMinister_Tick(minister)
	local ai, tag, country, leaning = MinisterContext(minister)
	SetSliders(ai, tag, country, leaning)
	AdoptLaws(ai, tag, country, leaning)
	-- Mobilisation changes only in peace: the army is called up while the
	-- war is prepared.
	if not country:IsAtWar() and not country:IsMobilized() and country:GetStrategy():IsPreparingWar() then
		ai:Post(CToggleMobilizationCommand(tag, true))
	end
	Liberate(minister, ai, tag, country)
end
