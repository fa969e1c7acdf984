#pragma once
// What the external forces read of a force-zone component: the components
// that push particles are the owners of the process-wide zone list's nodes
// (GetWindZoneList) and derive from this besides their engine class. This
// program registers no such component, so the list is empty and the
// module pushes nothing; the tests bring zones of their own.

class Object;
class Transform;

class ParticleForceZone
{
public:
    enum Mode : int
    {
        kDirectional = 0, // a constant acceleration along the zone's forward axis
        kSpherical = 1,   // towards the centre, falling off to nothing at the radius
    };

    struct Fields
    {
        // The zone's place and axes; a zone without one pushes nothing.
        const Transform* transform;
        int mode;
        float radius;
        float main; // the base strength
        float pulseMagnitude;
        float pulseFrequency;
    };

    virtual ~ParticleForceZone() = default;
    virtual Fields GetForceZoneFields() const = 0;
};

// The zone behind a node of the zone list, or null for an owner of another kind.
const ParticleForceZone* AsParticleForceZone(const Object* owner);
