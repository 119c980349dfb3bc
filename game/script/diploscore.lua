-- The chance in percent with which a country of the AI accepts a proposal.
-- Each function is given the AI object, the three countries of the proposal
-- and, for alliances, calls to arms, trade and licences, the proposal.

function DiploScore_CallAlly(ai, actor, recipient, target, action)
	return 60
end

function DiploScore_Alliance(ai, actor, recipient, target, action)
	return 20
end

function DiploScore_NonAgression(ai, actor, recipient, target)
	return 40
end

function DiploScore_DemandMilitaryAccess(ai, actor, recipient, target)
	return 10
end

function DiploScore_OfferMilitaryAccess(ai, actor, recipient, target)
	return 50
end

function DiploScore_InviteToFaction(ai, actor, recipient, target)
	return 30
end

function DiploScore_SendExpeditionaryForce(ai, actor, recipient, target)
	return 20
end

function DiploScore_Debt(ai, actor, recipient, target)
	return 30
end

function DiploScore_PeaceAction(ai, actor, recipient, target)
	return 25
end

function DiploScore_OfferTrade(ai, actor, recipient, target, action)
	return 50
end

function DiploScore_LicenceTechnology(ai, actor, recipient, target, action)
	return 40
end
