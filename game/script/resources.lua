-- What a country's industry burns and what it can spare, read by the
-- foreign minister's trade, the answer to a trade proposal and the
-- production minister.

-- What one IC of industry burns a day, of each resource it runs on.
IndustryResources = {
	{ goods = CGoodsPool._METAL_, perIC = 1 },
	{ goods = CGoodsPool._ENERGY_, perIC = 2 },
	{ goods = CGoodsPool._RARE_MATERIALS_, perIC = 0.5 },
}

-- The tests below read each of a country's figures once and pass it on:
-- most of them run for every country each day.

-- Whether a stock of the resource lasts the days of the whole use of an
-- industry of the IC.
local function Lasts(stock, days, maxIC, resource)
	return stock >= days * maxIC * resource.perIC
end

local function Stock(country, resource)
	return country:GetPool():Get(resource.goods):Get()
end

-- Whether the country's stock of the resource lasts the days of its whole
-- industry's use.
function ResourceHeld(country, resource, days)
	return Lasts(Stock(country, resource), days, country:GetMaxIC(), resource)
end

-- The goods a day the country's industry misses of a resource: none while
-- its stock lasts a quarter of a year of its whole industry's use, else what
-- its daily income leaves of that use.
function ResourceShortfall(country, resource)
	local maxIC = country:GetMaxIC()
	if Lasts(Stock(country, resource), 90, maxIC, resource) then
		return 0
	end
	local use = maxIC * resource.perIC
	return math.max(use - country:GetDailyIncome(resource.goods):Get(), 0)
end

-- The daily amount of the resource the route takes from the country.
function SentByRoute(route, tag, resource)
	if route:GetFrom() == tag then
		return route:GetTradedFromOf(resource.goods):Get()
	end
	return route:GetTradedToOf(resource.goods):Get()
end

-- The daily amount of the resource all the country's trade routes take
-- from it.
function ResourceSent(country, resource)
	local tag = country:GetCountryTag()
	local sent = 0
	for other in country:GetTradePartners() do
		local partner = other:GetCountryTag()
		if not (partner == tag) then
			for route in country:GetRelation(partner):GetTradeRoutes() do
				sent = sent + SentByRoute(route, tag, resource)
			end
		end
	end
	return sent
end

-- The goods a day the country takes of a resource by trade: its whole
-- industry's use while it misses some or its stock lasts less than three
-- years at the day's expense of it (what its industry burnt and it sent
-- away), else none. A country whose factories stand still for want of
-- another resource burns little, and a stock it bought would only grow;
-- a country that sends the resource away takes none, or it would buy what
-- it sells.
function ResourceWanted(country, resource)
	local expense = country:GetDailyExpense(resource.goods):Get()
	local stock = Stock(country, resource)
	local maxIC = country:GetMaxIC()
	if Lasts(stock, 90, maxIC, resource) and stock >= 3 * 365 * expense then
		return 0
	end
	if ResourceSent(country, resource) > 0 then
		return 0
	end
	return maxIC * resource.perIC
end

-- Whether the country's stock of a resource falls while it holds less than
-- a year of its whole industry's use and its income does not cover that use
-- and what it sends: it sells no more of it, as sales agreed one after the
-- other can outgrow what it makes. The energy its industry turns into oil
-- beyond the day's need lowers the stock every day, but runs nothing low.
local function RunsLow(country, resource, maxIC, income, stock)
	if country:GetDailyBalance(resource.goods):Get() >= 0 or Lasts(stock, 365, maxIC, resource) then
		return false
	end
	return income < maxIC * resource.perIC + ResourceSent(country, resource)
end

function ResourceRunsLow(country, resource)
	return RunsLow(country, resource, country:GetMaxIC(), country:GetDailyIncome(resource.goods):Get(),
		Stock(country, resource))
end

-- What the country can spare of a resource in a year while its daily income
-- covers its whole industry's use: its stock beyond a year of that use and a
-- year of what its income leaves over, which counts for energy above all,
-- as the industry turns the energy it holds beyond the day's need into oil;
-- else, or while it runs low on it, nothing, as it would refuse to send it.
-- An income that covers the use leaves no shortfall.
function ResourceSpare(country, resource)
	local maxIC = country:GetMaxIC()
	local use = maxIC * resource.perIC
	local income = country:GetDailyIncome(resource.goods):Get()
	local surplus = income - use
	if surplus < 0 then
		return 0
	end
	local stock = Stock(country, resource)
	if RunsLow(country, resource, maxIC, income, stock) then
		return 0
	end
	return math.max(stock - 365 * use, 0) + 365 * surplus
end

-- Whether the stock of every resource the industry runs on lasts the days at
-- the day's balance.
function ResourcesLast(country, days)
	for _, resource in ipairs(IndustryResources) do
		local balance = country:GetDailyBalance(resource.goods):Get()
		if balance < 0 and country:GetPool():Get(resource.goods):Get() < -balance * days then
			return false
		end
	end
	return true
end
