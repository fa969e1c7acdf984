/*
 * Clears the stored pointer before deleting the GPU program it owned.
 */
#include "Runtime/Shaders/SubProgram.h"

namespace Prismoda
{
SubProgram::~SubProgram()
{
    GpuProgram* program = m_Program;
    m_Program = nullptr;
    delete program;
}

} // namespace Prismoda
