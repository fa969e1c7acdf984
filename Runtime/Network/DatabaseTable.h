#pragma once
// The networking kit's table format, in which the lightweight database
// answers a query (the bytes after a query reply's ID byte), and the cells
// of its requests. All numbers are big-endian:
//
//   u16 column count, then per column: u8 type, u8 name length, name bytes;
//   u32 row count, then per row: u32 row ID and, per column, u8 present and,
//   when present, the value: numeric = 64-bit IEEE double, string or
//   binary = u32 length and that many bytes.
//
// Sections: cells; tables; reading and writing.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// ---- Cells ------------------------------------------------------------------------------------
enum DatabaseColumnType : std::uint8_t
{
    kNumericColumn = 0,
    kStringColumn = 1,
    kBinaryColumn = 2,
};

struct DatabaseCell
{
    bool present = false;
    double number = 0.0;
    // The text of a string cell, the bytes of a binary cell.
    std::string bytes;

    bool operator==(const DatabaseCell& other) const
    {
        return present == other.present && number == other.number && bytes == other.bytes;
    }
    bool operator!=(const DatabaseCell& other) const { return !(*this == other); }
    // The number as an int32, saturated (0 for a cell without a number).
    std::int32_t NumberAsInt() const;
};

// ---- Tables ---------------------------------------------------------------------------------------
struct DatabaseColumn
{
    std::string name;
    DatabaseColumnType type = kNumericColumn;
};

struct DatabaseRow
{
    std::uint32_t rowID = 0;
    // One per column.
    std::vector<DatabaseCell> cells;
};

struct DatabaseTable
{
    std::vector<DatabaseColumn> columns;
    std::vector<DatabaseRow> rows;
};

// ---- Reading and writing -----------------------------------------------------------------------
// False (and out cleared) for anything that is not exactly one whole table:
// short data, an unknown column type, lengths past the end, bytes left over.
bool ReadDatabaseTable(const std::uint8_t* data, std::size_t size, DatabaseTable& out);
// Rows with fewer cells than columns are written with the rest absent.
void WriteDatabaseTable(const DatabaseTable& table, std::vector<std::uint8_t>& out);

// The value of a cell of the given type (the encoding used in tables and requests).
void WriteDatabaseCellValue(const DatabaseCell& cell, DatabaseColumnType type, std::vector<std::uint8_t>& out);
