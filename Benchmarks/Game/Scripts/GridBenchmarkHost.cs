using System;
using System.Collections.Generic;
using OvanaEngine;

// Looks cells up in a spawn grid of its own, through GetCell or by a bare
// index into the cell list, and counts the bytes each loop allocates.
public class GridBenchmarkHost : MonoBehaviour
{
    const int Columns = 7;
    const int Rows = 20;
    SpawnPointGrid grid;
    List<GridCell> cells;
    long allocated;

    public void MakeGrid()
    {
        grid = gameObject.AddComponent<SpawnPointGrid>();
        grid.columnCount = Columns;
        grid.rowCount = Rows;
        for (int row = 0; row < Rows; ++row)
            for (int column = 0; column < Columns; ++column)
                grid.cells.Add(new GridCell(new Vector3(column, 0f, row), new Vector2(column, row)));
        cells = grid.cells;
    }

    public int ThroughGetCell(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        int found = 0;
        for (int i = 0; i < count; ++i)
            if (grid.GetCell(i % Columns, i / Columns % Rows) != null)
                ++found;
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return found;
    }

    public int ThroughListIndex(int count)
    {
        long before = GC.GetAllocatedBytesForCurrentThread();
        int found = 0;
        for (int i = 0; i < count; ++i)
            if (cells[i / Columns % Rows * Columns + i % Columns] != null)
                ++found;
        allocated = GC.GetAllocatedBytesForCurrentThread() - before;
        return found;
    }

    // The bytes the last loop allocated.
    public long LastAllocated()
    {
        return allocated;
    }
}
