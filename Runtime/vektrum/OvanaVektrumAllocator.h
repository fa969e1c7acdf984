#pragma once
// The vektrum allocator over the engine's labelled memory: every block
// carries the address of its raw allocation just before it.

#include "Runtime/vektrum/Memory.h"

class OvanaVektrumAllocator : public vektrum::memory::Allocator
{
public:
    explicit OvanaVektrumAllocator(int memoryLabel) : m_Label(memoryLabel) {}

    void* Allocate(std::size_t size, std::size_t align) override;
    void Deallocate(void* ptr) override;
    int GetMemoryLabel() const { return m_Label; }

private:
    int m_Label;
};
