// The kit's table format read back as written, refused whole when damaged;
// the database client's requests.
#include <gtest/gtest.h>

#include "Runtime/Network/DatabaseTable.h"
#include "Runtime/Network/LightweightDatabaseClient.h"

namespace
{
using Bytes = std::vector<std::uint8_t>;

// The rows differ in one respect: row 7 fills its three cells and row 8 lacks its string cell, so
// a read back of both covers present and absent cells over numeric, string and binary columns.
DatabaseTable SampleTable()
{
    DatabaseTable table;
    table.columns = {{"n", kNumericColumn}, {"s", kStringColumn}, {"b", kBinaryColumn}};
    DatabaseRow row;
    row.rowID = 7;
    row.cells.resize(3);
    row.cells[0].present = true;
    row.cells[0].number = -2.5;
    row.cells[1].present = true;
    row.cells[1].bytes = "text";
    row.cells[2].present = true;
    // The explicit length of 3 keeps the leading zero byte; built from the literal alone, the
    // string would end there and be empty.
    row.cells[2].bytes = std::string("\0\1\2", 3);
    table.rows.push_back(row);
    // The same row object is changed and pushed again, so its numeric and binary cells carry over
    // and the string cell falls back to a default, absent one.
    row.rowID = 8;
    row.cells[1] = DatabaseCell();
    table.rows.push_back(row);
    return table;
}
} // namespace

TEST(DatabaseTable, ATableReadsBackAsWritten)
{
    const DatabaseTable table = SampleTable();
    Bytes bytes;
    WriteDatabaseTable(table, bytes);
    DatabaseTable back;
    ASSERT_TRUE(ReadDatabaseTable(bytes.data(), bytes.size(), back));
    ASSERT_EQ(back.columns.size(), 3u);
    EXPECT_EQ(back.columns[1].name, "s");
    EXPECT_EQ(back.columns[2].type, kBinaryColumn);
    ASSERT_EQ(back.rows.size(), 2u);
    EXPECT_EQ(back.rows[1].rowID, 8u);
    for (std::size_t r = 0; r < 2; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_TRUE(back.rows[r].cells[c] == table.rows[r].cells[c]) << r << " " << c;
}

TEST(DatabaseTable, EveryShortenedOrLengthenedTableIsRefusedWhole)
{
    Bytes bytes;
    WriteDatabaseTable(SampleTable(), bytes);
    for (std::size_t size = 0; size < bytes.size(); ++size)
    {
        DatabaseTable back;
        // A row is put in beforehand because a refused read must also clear what the target held,
        // not merely add nothing to it.
        back.rows.resize(1);
        EXPECT_FALSE(ReadDatabaseTable(bytes.data(), size, back)) << size;
        EXPECT_TRUE(back.rows.empty() && back.columns.empty()) << size;
    }
    // A single zero byte after a complete table is enough for refusal: the table has to end
    // exactly where the data ends.
    Bytes longer = bytes;
    longer.push_back(0);
    DatabaseTable back;
    EXPECT_FALSE(ReadDatabaseTable(longer.data(), longer.size(), back));
}

TEST(DatabaseTable, CountsAndTypesTheDataCannotHoldAreRefusedBeforeAnythingIsReserved)
{
    struct Case
    {
        const char* name;
        Bytes bytes;
    };
    // The bytes are a two-byte column count, then a type, a name length and the name for the
    // column, a four-byte row count and the rows, high byte first. In "cell length" one row with
    // ID 0 has a present cell that claims 0xffffffff bytes with none following; in "present flag"
    // the flag is 2, neither 0 nor 1.
    const Case cases[] = {
        // One numeric column "n", then four billion rows in a few bytes.
        {"row count", {0, 1, 0, 1, 'n', 0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0, 0}},
        {"column type", {0, 1, 3, 1, 'n', 0, 0, 0, 0}},
        {"cell length", {0, 1, 1, 1, 's', 0, 0, 0, 1, 0, 0, 0, 0, 1, 0xff, 0xff, 0xff, 0xff}},
        {"present flag", {0, 1, 0, 1, 'n', 0, 0, 0, 1, 0, 0, 0, 0, 2}},
    };
    for (const Case& c : cases)
    {
        DatabaseTable back;
        EXPECT_FALSE(ReadDatabaseTable(c.bytes.data(), c.bytes.size(), back)) << c.name;
    }
}

TEST(DatabaseTable, NumbersBecomeSaturatedIntegers)
{
    struct Case
    {
        double number;
        std::int32_t expected;
    };
    // Fractions are cut towards zero, values out of range stop at the nearest 32-bit limit and NaN
    // gives 0. The lowest limit is written as a subtraction so that no literal exceeds a 32-bit
    // int.
    for (const Case& c : {Case{3.9, 3}, Case{-3.9, -3}, Case{1e12, 2147483647}, Case{-1e12, -2147483647 - 1},
                          Case{std::numeric_limits<double>::quiet_NaN(), 0}})
    {
        DatabaseCell cell;
        cell.present = true;
        cell.number = c.number;
        EXPECT_EQ(cell.NumberAsInt(), c.expected) << c.number;
    }
    EXPECT_EQ(DatabaseCell().NumberAsInt(), 0);
}

TEST(LightweightDatabaseClient, RequestsStartWithTheTagAndTheirID)
{
    const DatabaseRequestTag tag = {2, 0, 0};
    Bytes query;
    LightweightDatabaseClient::WriteQueryRequest(tag, "dm", nullptr, query);
    EXPECT_EQ(query, (Bytes{2, 0, 0, 75, 0, 0, 0, 2, 'd', 'm', 0, 0, 0, 0, 0, 0, 0, 0}));

    DatabaseCellUpdate cell;
    cell.SetColumnName("Port");
    cell.cell.present = true;
    cell.cell.number = 1.0;
    Bytes update;
    LightweightDatabaseClient::WriteUpdateRowRequest(tag, "dm", nullptr, kDatabaseUpdateOrAdd, true, 42, &cell, 1,
                                                     update);
    // After the tag and ID come the table name with its four-byte length and four zero bytes for
    // the null argument. Row 42 follows the byte that announces it, then the cell count of 1, the
    // column name with its length, and 1.0 as a big-endian double, 3f f0 and six zeros.
    const Bytes expected = {2, 0, 0, 76, 0, 0, 0, 2, 'd', 'm', 0, 0, 0, 0, 1, 1, 0, 0, 0, 42, 1,
                            0, 0, 0, 4, 'P', 'o', 'r', 't', 0, 0x3f, 0xf0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(update, expected);
}
