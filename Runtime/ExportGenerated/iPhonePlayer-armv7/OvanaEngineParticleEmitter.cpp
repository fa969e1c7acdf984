// The internal call of the script class ParticleEmitter: the "emit" switch.
#include "Runtime/ExportGenerated/iPhonePlayer-armv7/ParticleBindings.h"
#include "Runtime/Graphics/ParticleSystem/ParticleEmitter.h"
#include "Runtime/Mono/MonoIncludes.h"
#include "Runtime/Scripting/ScriptingObjectConversion.h"

namespace
{
// A null or destroyed script object that yields no native emitter makes the call do nothing.
void ParticleEmitter_set_emit(MonoObject* self, MonoBoolean emit)
{
    // MonoBoolean is an integer type, so the comparison turns any non-zero value into true.
    if (ParticleEmitter* emitter = GetNativeFromManaged<ParticleEmitter>(self))
        emitter->SetEmit(emit != 0);
}

const InternalCallEntry kParticleEmitterCalls[] = {
    {"OvanaEngine.ParticleEmitter::set_emit", InternalCall(&ParticleEmitter_set_emit)},
};
} // namespace

// The family name repeats the part before "::" in the entry.
const InternalCallFamily kParticleEmitterInternalCalls =
    MakeInternalCallFamily("OvanaEngine.ParticleEmitter", kParticleEmitterCalls);
