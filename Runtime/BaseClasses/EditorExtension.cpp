/*
 * Supplies the class-system definitions of EditorExtension, a concrete class.
 */
#include "Runtime/BaseClasses/EditorExtension.h"

IMPLEMENT_OBJECT_CLASS(EditorExtension, kConcreteClass)
