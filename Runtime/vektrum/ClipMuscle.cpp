/*
 * Builds a default clip constant in the caller's allocator; null when that fails.
 */
#include "Runtime/vektrum/ClipMuscle.h"

namespace vektrum
{
namespace animation
{
ClipMuscleConstant* CreateClipMuscleConstant(memory::Allocator& allocator)
{
    return memory::Construct<ClipMuscleConstant>(allocator);
}
} // namespace animation
} // namespace vektrum
