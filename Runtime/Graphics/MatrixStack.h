#pragma once
// A stack of up to 16 matrices that scripts drawing with the immediate-mode
// GL interface push and pop (one each for the world, view and projection
// matrices). The top entry is entry depth - 1.

#include "Runtime/Math/Matrix4x4.h"

class MatrixStack
{
public:
    static constexpr int kStackDepth = 16;

    // Every entry starts as the identity: a push makes the next entry the top
    // before anything was written into it.
    MatrixStack() { Reset(); }

    // Depth 1 with the identity on top; every other entry the identity too.
    void Reset();
    const Matrix4x4f& GetMatrix() const { return m_Matrices[m_Depth - 1]; }
    // Copies the matrix into the top entry and grows by one; at depth 16
    // logs "Matrix stack full depth reached" and changes nothing.
    void Push(const Matrix4x4f& matrix);
    // Shrinks by one, back to the matrix saved by the matching Push; at depth
    // 1 logs "Matrix stack empty" and changes nothing.
    void Pop();
    int GetDepth() const { return m_Depth; }

private:
    Matrix4x4f m_Matrices[kStackDepth];
    int m_Depth;
};
