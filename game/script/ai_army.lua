-- The armies the AI moves: a province the country's leaning names is held
-- by one of its units. While no unit stands there, the first unit of the
-- country that can go is sent; the AI remembers where it sent it, so that
-- the same unit is asked again, and nothing new is posted, until it arrives.

local function IsEmpty(province)
	return province:GetUnits()() == nil
end

function HoldGarrison(ai, country, leaning)
	local province = leaning.garrison and CCurrentGameState.GetProvince(leaning.garrison)
	if province == nil or not IsEmpty(province) then
		return
	end
	for unit in country:GetUnits() do
		if ai:MoveUnit(unit, leaning.garrison, 0, false, false) then
			return
		end
	end
end
