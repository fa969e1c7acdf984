using System;
using System.Collections.Generic;
using NUnit.Framework;
using OvanaEngine;

namespace GameTests.Interface
{
    // The layout grid's rectangles over an area, its uniform lines, the
    // index wrap of its style lists and the merge of a column's and a row's
    // style contributions. Building the cells' GUIStyles needs the engine and
    // runs in the player.
    [TestFixture]
    public class LayoutGridTests
    {
        static readonly Rect Area = new Rect(0f, 0f, 200f, 100f);

        static LayoutGrid TwoByOne()
        {
            LayoutGrid grid = new LayoutGrid();
            grid.columns = 2;
            grid.columnLines = new List<float> { 0f, 0.5f, 1f };
            return grid;
        }

        [Test]
        public void CellsOfATwoByOneGrid()
        {
            LayoutGrid grid = TwoByOne();
            Assert.AreEqual(new Rect(0f, 0f, 100f, 100f), grid.GetCellRect(Area, 0, 0));
            Assert.AreEqual(new Rect(100f, 0f, 100f, 100f), grid.GetCellRect(Area, 1, 0));
            grid.cellSpacing = new Vector2(10f, 10f);
            Assert.AreEqual(new Rect(5f, 5f, 90f, 90f), grid.GetCellRect(Area, 0, 0));
            Assert.AreEqual(new Rect(105f, 5f, 90f, 90f), grid.GetCellRect(Area, 1, 0));
        }

        [Test]
        public void IndexesOutsideTheGridGiveTheFirstOrLastCell()
        {
            LayoutGrid grid = TwoByOne();
            Assert.AreEqual(grid.GetCellRect(Area, 1, 0), grid.GetCellRect(Area, 7, 0));
            Assert.AreEqual(grid.GetCellRect(Area, 0, 0), grid.GetCellRect(Area, -3, 0));
            Assert.AreEqual(grid.GetCellRect(Area, 1, 0), grid.GetCellRect(Area, 1, 5));
            Assert.AreEqual(grid.GetColumnRect(Area, 1), grid.GetColumnRect(Area, 9));
        }

        [Test]
        public void ColumnsAndRowsTakeTheBandSpacing()
        {
            LayoutGrid grid = TwoByOne();
            grid.rows = 2;
            grid.rowLines = new List<float> { 0f, 0.25f, 1f };
            grid.bandSpacing = new Vector2(4f, 2f);
            grid.cellSpacing = new Vector2(50f, 50f);
            Rect area = new Rect(10f, 20f, 200f, 100f);
            Assert.AreEqual(new Rect(112f, 21f, 96f, 98f), grid.GetColumnRect(area, 1));
            Assert.AreEqual(new Rect(12f, 46f, 196f, 73f), grid.GetRowRect(area, 1));
        }

        [Test]
        public void LinesPlacedOutOfOrderGiveANegativeSize()
        {
            LayoutGrid grid = TwoByOne();
            grid.columnLines = new List<float> { 0f, 0.8f, 0.5f };
            Assert.AreEqual(-60f, grid.GetCellRect(Area, 1, 0).width, 1e-4f);
        }

        [Test]
        public void AGridWithoutCellsFailsWithAnIndexError()
        {
            LayoutGrid grid = new LayoutGrid();
            grid.columnLines = new List<float> { 0f };
            Assert.Throws<ArgumentOutOfRangeException>(() => grid.GetCellRect(Area, 0, 0));
            Assert.Throws<ArgumentOutOfRangeException>(() => grid.GetColumnRect(Area, 0));
        }

        [Test]
        public void UniformLines()
        {
            CollectionAssert.AreEqual(new[] { 0f, 1f / 3f, 2f / 3f, 1f }, LayoutGrid.MakeUniformLines(4));
            CollectionAssert.AreEqual(new[] { 0f, 0.5f, 1f }, LayoutGrid.MakeUniformLines(3));
            CollectionAssert.AreEqual(new[] { 0f }, LayoutGrid.MakeUniformLines(1));
            CollectionAssert.IsEmpty(LayoutGrid.MakeUniformLines(0));
        }

        [Test]
        public void AGridOfNoColumnsValidatesToOneLineAndBuildsNoStyles()
        {
            LayoutGrid grid = new LayoutGrid();
            grid.columns = 0;
            grid.Validate();
            CollectionAssert.AreEqual(new[] { 0f }, grid.columnLines);
            Assert.IsNull(grid.cellStyles);
        }

        // Clamp (mode 0) and cycle (any other mode) over a list of three.
        [TestCase(0, 0, 0)]
        [TestCase(2, 0, 2)]
        [TestCase(5, 0, 2)]
        [TestCase(-4, 0, 0)]
        [TestCase(4, 1, 1)]
        [TestCase(5, 7, 2)]
        [TestCase(-4, 1, 0)]
        public void WrapIndex(int index, int mode, int expected)
        {
            Assert.AreEqual(expected, LayoutGrid.WrapIndex(index, 3, mode));
        }

        [Test]
        public void TwoRowStylesAlternateWithTheDefaultWrap()
        {
            LayoutGrid grid = new LayoutGrid();
            int[] picked = new int[5];
            for (int row = 0; row < picked.Length; ++row)
                picked[row] = LayoutGrid.WrapIndex(row, 2, grid.rowStyleWrap);
            CollectionAssert.AreEqual(new[] { 0, 1, 0, 1, 0 }, picked);
            Assert.AreEqual(1, LayoutGrid.WrapIndex(4, 2, grid.columnStyleWrap));
        }

        static CellStyle Contribution(Color color, Vector2 offset)
        {
            CellStyle style = new CellStyle();
            style.color = color;
            style.contentOffset = offset;
            return style;
        }

        [Test]
        public void TextColoursAddByTheirAlphaWithTheLargerAlpha()
        {
            CellStyle column = Contribution(new Color(1f, 0f, 0f, 1f), Vector2.zero);
            CellStyle row = Contribution(new Color(0f, 0f, 1f, 0.5f), Vector2.zero);
            Assert.AreEqual(new Color(1f, 0f, 0.5f, 1f), CellStyleMerge.TextColor(column, row));
            // The default adds nothing and keeps the other side's alpha.
            Assert.AreEqual(new Color(0f, 0f, 0.5f, 0.5f), CellStyleMerge.TextColor(CellStyle.Default, row));
        }

        [Test]
        public void ContentOffsetsAreAveraged()
        {
            CellStyle column = Contribution(Color.white, new Vector2(4f, -2f));
            CellStyle row = Contribution(Color.white, new Vector2(2f, 6f));
            Assert.AreEqual(new Vector2(3f, 2f), CellStyleMerge.ContentOffset(column, row));
            Assert.AreEqual(new Vector2(2f, -1f), CellStyleMerge.ContentOffset(column, CellStyle.Default));
        }

        [Test]
        public void TheDefaultContribution()
        {
            CellStyle style = CellStyle.Default;
            Assert.AreEqual(new Color(1f, 1f, 1f, 0f), style.color);
            Assert.AreEqual(3, style.alignment);
            Assert.AreEqual(0, style.fontSize);
        }
    }
}
