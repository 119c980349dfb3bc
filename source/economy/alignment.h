#pragma once

#include "morvanelib/core/array.h"
#include "morvanelib/core/fixedpoint.h"
#include "morvanelib/tokens/persistent.h"
#include "source/game/kovdate.h"

class CCountry;
class CFaction;
class CIdeologyGroup;

// A point or a move on the alignment map.
struct CAlignmentPoint
{
    CFixedPoint x;
    CFixedPoint y;
};

// A country's point on the alignment triangle, whose corners are the
// ideology groups' positions, and the drift that moves it there. The apex
// stands at the top (the smallest y) and at x = 0.
class CAlignment : public CPersistent
{
public:
    CAlignment();

    void WriteFields(CTokenWriter& writer) override;
    void ReadField(CTokenReader& reader, int key) override;

    // At (0, 0) with no drift, due to move at once.
    void Reset();
    void SetPosition(const CAlignmentPoint& position) { m_position = position; }
    const CAlignmentPoint& GetPosition() const { return m_position; }

    // A faction member takes its leader's place and the leader stays; a
    // country in no faction drifts.
    void Update(const CCountry& country);
    // The daily step: once today lies after the next update date, Update,
    // and the next one the alignment interval of whole days later.
    void UpdateWhenDue(const CCountry& country, const CKovDate& today);
    // Stores the drift towards each group and answers the move it makes.
    CAlignmentPoint UpdateDrift(const CCountry& country);
    // The move cut so that the new point stays inside the triangle.
    CAlignmentPoint Clamp(CAlignmentPoint move);
    // The triangle of the corners, in place of the ideology groups'.
    void SetCorners(const CArray<CAlignmentPoint>& corners);

    CFixedPoint GetDistanceFrom(const CIdeologyGroup& group) const;
    float GetDistance(const CIdeologyGroup& group) const;
    bool IsWithinJoinDistance(const CFaction& faction) const;
    // 0 for a group of no drift step.
    CFixedPoint GetLastDrift(const CIdeologyGroup& group) const;

    // The pulls of a group on the country; all 0 for a faction member.
    CFixedPoint GetRelationsInfluence(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetIdeologyInfluence(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetProximityInfluence(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetRevanchismInfluence(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetThreatInfluence(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetRepulsionInfluence(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetInfluenceInfluence(const CIdeologyGroup& group, const CCountry& country) const;

private:
    CFixedPoint GetDrift(const CIdeologyGroup& group, const CCountry& country) const;
    CFixedPoint GetSquaredDistance(const CAlignmentPoint& point) const;
    void SetUpGeometry();

    CAlignmentPoint m_position;
    // Saved with the point, so that a loaded game drifts on the days the
    // game that was saved would have.
    CKovDate m_nextUpdate;
    CAlignmentPoint m_centre;
    CArray<CFixedPoint> m_drift;
    CFixedPoint m_boxX;
    CFixedPoint m_boxY;
    CFixedPoint m_width;
    CFixedPoint m_height;
    CFixedPoint m_rightSlope;
    CFixedPoint m_leftSlope;
    CFixedPoint m_slopeOriginY;
};
