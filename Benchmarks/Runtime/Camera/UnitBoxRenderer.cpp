/*
 * Supplies the class registration code behind the header's BenchUnitBoxRenderer declarations, as a
 * concrete class.
 */
#include "Benchmarks/Runtime/Camera/UnitBoxRenderer.h"

IMPLEMENT_OBJECT_CLASS(BenchUnitBoxRenderer, kConcreteClass)
