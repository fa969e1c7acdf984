#pragma once
// The networking kit's lightweight-database client: a plug-in attached to a
// peer that sends table requests to a database server. Every request starts
// with the caller's 3-byte tag, then its message ID (75 query, 76 update
// row), then, big-endian:
//
//   query:      table name, password, u16 column count (0: all columns),
//               u16 row-ID count (0: every row), the column names and row IDs;
//   update row: table name, password, u8 update mode, u8 has-row-ID, u32 row
//               ID, u8 cell count, then per cell: column name, u8 column
//               type, the value as in a table (DatabaseTable.h).
//
// A text is a u32 length and its bytes. Requests go out with high priority,
// reliable and ordered, on channel 0.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Network/DatabaseTable.h"
#include "Runtime/Network/NetworkPeer.h"

constexpr int kDatabaseColumnNameLength = 64;

// One cell of an update-row request.
struct DatabaseCellUpdate
{
    DatabaseCell cell;
    DatabaseColumnType columnType = kNumericColumn;
    char columnName[kDatabaseColumnNameLength] = {};

    void SetColumnName(const char* name);
};

enum DatabaseUpdateMode : std::uint8_t
{
    kDatabaseUpdateExisting = 0,
    kDatabaseUpdateOrAdd = 1,
    kDatabaseAddNew = 2,
};

using DatabaseRequestTag = std::uint8_t[3];

class LightweightDatabaseClient
{
public:
    void AttachTo(NetworkPeer* peer) { m_Peer = peer; }
    void Detach() { m_Peer = nullptr; }
    NetworkPeer* GetPeer() const { return m_Peer; }

    // Every column, no row filter. False when detached or the send failed.
    bool QueryTable(const DatabaseRequestTag& tag, const std::string& tableName, const char* password,
                    const NetworkAddress& to);
    bool UpdateRow(const DatabaseRequestTag& tag, const std::string& tableName, const char* password,
                   DatabaseUpdateMode mode, bool hasRowID, std::uint32_t rowID, const DatabaseCellUpdate* cells,
                   int cellCount, const NetworkAddress& to);

    static void WriteQueryRequest(const DatabaseRequestTag& tag, const std::string& tableName, const char* password,
                                  std::vector<std::uint8_t>& out);
    static void WriteUpdateRowRequest(const DatabaseRequestTag& tag, const std::string& tableName,
                                      const char* password, DatabaseUpdateMode mode, bool hasRowID,
                                      std::uint32_t rowID, const DatabaseCellUpdate* cells, int cellCount,
                                      std::vector<std::uint8_t>& out);

private:
    bool SendRequest(const std::vector<std::uint8_t>& request, const NetworkAddress& to);

    NetworkPeer* m_Peer = nullptr;
    std::vector<std::uint8_t> m_Request;
};
