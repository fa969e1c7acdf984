/*
 * Brings up the object model for the master server client and builds query replies byte by byte in
 * memory, so no server is needed. StartMasterServerObjectModel has to run before
 * NewMasterServerInterface, which creates its object by class ID. HostListReply needs neither and
 * gives the same bytes for the same row count.
 */
#pragma once
// What the master-server packet fuzzer, its seed maker and the benchmark
// share: the object model with the client's class, started once, and host
// list replies in the kit's table format.

#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/BaseClassesRegistration.h"
#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/MessageHandler.h"
#include "Runtime/Network/DatabaseTable.h"
#include "Runtime/Network/MasterServerInterface.h"
#include "Runtime/Network/NetworkRegistration.h"

inline void StartMasterServerObjectModel()
{
    RegisterAllClasses(kNetworkEntries, kNetworkEntryCount);
    InitializeObjectModel();
    CallClassInitializeFunctions();
    BuildMessageHandlerTable();
}

inline MasterServerInterface& NewMasterServerInterface()
{
    Object* object = CreateObjectFromClassID(MasterServerInterface::kClassID, 0, kMemBaseObject, kCreateAndRegister);
    return *static_cast<MasterServerInterface*>(object);
}

// A query reply (ID 78 and a table) of `rows` hosts on the master server's 13 columns.
inline std::vector<std::uint8_t> HostListReply(int rows)
{
    DatabaseTable table;
    const char* const names[] = {"__rowID", "__lastPing", "__address", "__port", "NAT", "Game name",
                                 "Connected players", "Player limit", "Password protected", "IP address",
                                 "Port", "Comment", "GUID"};
    const DatabaseColumnType types[] = {kNumericColumn, kNumericColumn, kBinaryColumn, kNumericColumn,
                                        kNumericColumn, kStringColumn,  kNumericColumn, kNumericColumn,
                                        kNumericColumn, kBinaryColumn,  kNumericColumn, kStringColumn,
                                        kStringColumn};
    // names, types and the cells of each row are matched by position, so the 13 here and below
    // must change together with both arrays.
    for (int i = 0; i < 13; ++i)
        table.columns.push_back({names[i], types[i]});
    for (int r = 0; r < rows; ++r)
    {
        DatabaseRow row;
        row.rowID = static_cast<std::uint32_t>(r);
        row.cells.resize(13);
        // Every cell is marked present, so those not assigned below (0 to 3 and 8) go out with
        // their default values instead of as missing.
        for (int i = 0; i < 13; ++i)
            row.cells[i].present = true;
        row.cells[4].number = r % 2;
        row.cells[5].bytes = "Game " + std::to_string(r);
        row.cells[6].number = r % 16;
        row.cells[7].number = 16;
        std::string address = "10.0." + std::to_string(r / 256 % 256) + "." + std::to_string(r % 256);
        address.resize(16, '\0');
        row.cells[9].bytes = address + std::string(16, '\0');
        row.cells[10].number = 25000 + r % 1000;
        row.cells[11].bytes = r % 3 == 0 ? "" : "a comment";
        row.cells[12].bytes = "guid-" + std::to_string(r);
        table.rows.push_back(row);
    }
    // The packet ID must be the first byte; the table is written after it into the same vector.
    std::vector<std::uint8_t> reply = {kIDDatabaseQueryReply};
    WriteDatabaseTable(table, reply);
    return reply;
}
