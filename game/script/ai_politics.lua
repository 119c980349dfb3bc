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
local function IsOff(values, sliderAt)
	for index, value in ipairs(values) do
		if math.abs(sliderAt(index - 1):GetPercentage():Get() - value) > 1 then
			return true
		end
	end
	return false
end

local function SetSliders(ai, tag, country, leaning)
	if leaning.investment
		and IsOff(leaning.investment, function(i) return country:GetProductionDistributionAt(i) end) then
		ai:Post(CChangeInvestmentCommand(tag, Shares(leaning.investment)))
	end
	if leaning.leadership
		and IsOff(leaning.leadership, function(i) return country:GetLeadershipDistributionAt(i) end) then
		ai:Post(CChangeLeadershipCommand(tag, Shares(leaning.leadership)))
	end
end

local function FindLaw(key)
	for law in CLawDataBase.GetLawList() do
		if law:GetKey():GetCharPtr() == key then
			return law
		end
	end
	return nil
end

local function AdoptLaws(ai, tag, country, leaning)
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
