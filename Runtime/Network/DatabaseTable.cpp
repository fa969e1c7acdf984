// Sections: the byte reader; cells; reading; writing.
#include "Runtime/Network/DatabaseTable.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// ---- The byte reader ---------------------------------------------------------------------
// Every read checks what is left first, so no read goes past the data.
class ByteReader
{
public:
    // The reader only borrows the bytes, so the caller's buffer must outlive it. The pointer and
    // the remaining count always move together.
    ByteReader(const std::uint8_t* data, std::size_t size) : m_Data(data), m_Left(size) {}

    bool Read8(std::uint8_t& value)
    {
        if (m_Left < 1)
            return false;
        value = *m_Data++;
        --m_Left;
        return true;
    }
    bool Read16(std::uint16_t& value)
    {
        if (m_Left < 2)
            return false;
        value = static_cast<std::uint16_t>(m_Data[0] << 8 | m_Data[1]);
        Skip(2);
        return true;
    }
    bool Read32(std::uint32_t& value)
    {
        if (m_Left < 4)
            return false;
        // Each byte is widened to unsigned before its shift: a top byte of 0x80 or more, shifted
        // by 24 as a plain int, would run into the sign bit.
        value = std::uint32_t(m_Data[0]) << 24 | std::uint32_t(m_Data[1]) << 16 | std::uint32_t(m_Data[2]) << 8 |
                std::uint32_t(m_Data[3]);
        Skip(4);
        return true;
    }
    bool ReadDouble(double& value)
    {
        if (m_Left < 8)
            return false;
        std::uint64_t bits = 0;
        // The first byte ends up highest whatever the host's byte order; the memcpy then
        // reinterprets the 64 bits as a double without an aliasing problem.
        for (int i = 0; i < 8; ++i)
            bits = bits << 8 | m_Data[i];
        std::memcpy(&value, &bits, sizeof(value));
        Skip(8);
        return true;
    }
    bool ReadBytes(std::size_t count, std::string& out)
    {
        // Comparing the count with what is left, not adding it to the pointer, means a length such
        // as 0xFFFFFFFF cannot wrap, and it is refused before the string allocates.
        if (m_Left < count)
            return false;
        out.assign(reinterpret_cast<const char*>(m_Data), count);
        Skip(count);
        return true;
    }
    std::size_t Left() const { return m_Left; }

private:
    // Callers must have checked the count already: a larger one would wrap the unsigned remainder
    // to a huge value and defeat every later check.
    void Skip(std::size_t count)
    {
        m_Data += count;
        m_Left -= count;
    }
    const std::uint8_t* m_Data;
    std::size_t m_Left;
};

void Append16(std::vector<std::uint8_t>& out, std::uint16_t value)
{
    out.push_back(static_cast<std::uint8_t>(value >> 8));
    out.push_back(static_cast<std::uint8_t>(value));
}

void Append32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

// A failure may leave the cell partly filled; ReadDatabaseTable then drops the whole table, so no
// caller sees it.
bool ReadCell(ByteReader& reader, DatabaseColumnType type, DatabaseCell& cell)
{
    std::uint8_t present = 0;
    if (!reader.Read8(present) || present > 1)
        return false;
    cell.present = present != 0;
    // An absent cell has no value bytes, so the next cell's presence byte follows directly.
    if (!cell.present)
        return true;
    if (type == kNumericColumn)
        return reader.ReadDouble(cell.number);
    std::uint32_t length = 0;
    return reader.Read32(length) && reader.ReadBytes(length, cell.bytes);
}
} // namespace

// ---- Cells -------------------------------------------------------------------------------------------
std::int32_t DatabaseCell::NumberAsInt() const
{
    // NaN needs its own test: it compares false with both limits below and would reach the cast,
    // which is undefined for it.
    if (!present || std::isnan(number))
        return 0;
    if (number >= static_cast<double>(std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<std::int32_t>::max();
    if (number <= static_cast<double>(std::numeric_limits<std::int32_t>::min()))
        return std::numeric_limits<std::int32_t>::min();
    // Only values strictly between the limits get here, and the cast drops the fraction towards
    // zero: -2.7 gives -2.
    return static_cast<std::int32_t>(number);
}

// Writes no presence byte; WriteDatabaseTable puts that out first.
void WriteDatabaseCellValue(const DatabaseCell& cell, DatabaseColumnType type, std::vector<std::uint8_t>& out)
{
    if (type == kNumericColumn)
    {
        std::uint64_t bits;
        std::memcpy(&bits, &cell.number, sizeof(bits));
        for (int shift = 56; shift >= 0; shift -= 8)
            out.push_back(static_cast<std::uint8_t>(bits >> shift));
        return;
    }
    Append32(out, static_cast<std::uint32_t>(cell.bytes.size()));
    out.insert(out.end(), cell.bytes.begin(), cell.bytes.end());
}

// ---- Reading -----------------------------------------------------------------------------------------
bool ReadDatabaseTable(const std::uint8_t* data, std::size_t size, DatabaseTable& out)
{
    // Clearing the result first and filling a local table means every early return leaves it
    // empty, never half read.
    out = DatabaseTable();
    ByteReader reader(data, size);
    std::uint16_t columnCount = 0;
    if (!reader.Read16(columnCount))
        return false;
    DatabaseTable table;
    table.columns.resize(columnCount);
    for (DatabaseColumn& column : table.columns)
    {
        std::uint8_t type = 0;
        std::uint8_t nameLength = 0;
        // The type is checked against the highest enumerator before it is cast, so ReadCell only
        // meets known types.
        if (!reader.Read8(type) || type > kBinaryColumn || !reader.Read8(nameLength) ||
            !reader.ReadBytes(nameLength, column.name))
            return false;
        column.type = static_cast<DatabaseColumnType>(type);
    }
    std::uint32_t rowCount = 0;
    if (!reader.Read32(rowCount))
        return false;
    // A row takes at least its ID and one byte per column: a count the data
    // cannot hold is refused before anything is reserved for it.
    const std::size_t smallestRow = 4 + std::size_t(columnCount);
    // With 3 columns a row takes at least 7 bytes, so 20 bytes left allow 2 rows and a count of 3
    // fails. Dividing avoids the overflow a product could have, and the row ID's 4 bytes keep the
    // divisor above zero without columns.
    if (rowCount > reader.Left() / smallestRow)
        return false;
    table.rows.resize(rowCount);
    for (DatabaseRow& row : table.rows)
    {
        if (!reader.Read32(row.rowID))
            return false;
        row.cells.resize(columnCount);
        for (std::size_t i = 0; i < columnCount; ++i)
            if (!ReadCell(reader, table.columns[i].type, row.cells[i]))
                return false;
    }
    if (reader.Left() != 0)
        return false;
    out = std::move(table);
    return true;
}

// ---- Writing ---------------------------------------------------------------------------------------------
void WriteDatabaseTable(const DatabaseTable& table, std::vector<std::uint8_t>& out)
{
    Append16(out, static_cast<std::uint16_t>(table.columns.size()));
    for (const DatabaseColumn& column : table.columns)
    {
        out.push_back(column.type);
        // The length has to fit one byte, so a 300-byte name is written as its first 255 bytes.
        const std::size_t length = column.name.size() < 255 ? column.name.size() : 255;
        out.push_back(static_cast<std::uint8_t>(length));
        out.insert(out.end(), column.name.begin(), column.name.begin() + static_cast<std::ptrdiff_t>(length));
    }
    Append32(out, static_cast<std::uint32_t>(table.rows.size()));
    for (const DatabaseRow& row : table.rows)
    {
        Append32(out, row.rowID);
        for (std::size_t i = 0; i < table.columns.size(); ++i)
        {
            // The index test comes first so that a short row is not read past its end; cells
            // beyond the last column are not written.
            const bool present = i < row.cells.size() && row.cells[i].present;
            out.push_back(present ? 1 : 0);
            if (present)
                WriteDatabaseCellValue(row.cells[i], table.columns[i].type, out);
        }
    }
}
