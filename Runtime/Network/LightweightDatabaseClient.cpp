/*
 * Builds lightweight-database requests as byte vectors and hands them to the attached peer.
 * QueryTable and UpdateRow each let their static Write function fill m_Request, then SendRequest
 * passes the bytes on. The Write functions touch no member state, so the bytes can be had without
 * a peer. Everything is appended in wire order, so the order of the calls is the message layout.
 * Without an attached peer the request is still built, but the result is false.
 */
#include "Runtime/Network/LightweightDatabaseClient.h"

#include <cstring>

namespace
{
// High byte first on every machine: 300 (0x012C) goes out as 01 2C.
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

void AppendText(std::vector<std::uint8_t>& out, const char* text, std::size_t length)
{
    Append32(out, static_cast<std::uint32_t>(length));
    out.insert(out.end(), text, text + length);
}

void AppendText(std::vector<std::uint8_t>& out, const std::string& text)
{
    AppendText(out, text.data(), text.size());
}

void AppendTagAndID(std::vector<std::uint8_t>& out, const DatabaseRequestTag& tag, std::uint8_t id)
{
    out.insert(out.end(), tag, tag + 3);
    out.push_back(id);
}
} // namespace

void DatabaseCellUpdate::SetColumnName(const char* name)
{
    // strncpy leaves a name of 63 or more characters unterminated, hence the explicit zero below.
    // A shorter name has the rest of the array zeroed, so nothing of an earlier name remains.
    std::strncpy(columnName, name, kDatabaseColumnNameLength - 1);
    columnName[kDatabaseColumnNameLength - 1] = '\0';
}

void LightweightDatabaseClient::WriteQueryRequest(const DatabaseRequestTag& tag, const std::string& tableName,
                                                  const char* password, std::vector<std::uint8_t>& out)
{
    out.clear();
    AppendTagAndID(out, tag, kIDDatabaseQueryRequest);
    AppendText(out, tableName);
    // A null password is written as length 0 with no bytes, the same as an empty one.
    AppendText(out, password != nullptr ? password : "", password != nullptr ? std::strlen(password) : 0);
    Append16(out, 0);
    Append16(out, 0);
}

void LightweightDatabaseClient::WriteUpdateRowRequest(const DatabaseRequestTag& tag, const std::string& tableName,
                                                      const char* password, DatabaseUpdateMode mode, bool hasRowID,
                                                      std::uint32_t rowID, const DatabaseCellUpdate* cells,
                                                      int cellCount, std::vector<std::uint8_t>& out)
{
    out.clear();
    AppendTagAndID(out, tag, kIDDatabaseUpdateRow);
    AppendText(out, tableName);
    AppendText(out, password != nullptr ? password : "", password != nullptr ? std::strlen(password) : 0);
    out.push_back(mode);
    out.push_back(hasRowID ? 1 : 0);
    // The field is written even without a row ID, as 0, so the fields after it keep their place.
    Append32(out, hasRowID ? rowID : 0);
    // The count is one byte while the loop writes cellCount cells, so cellCount has to stay within
    // 0 to 255.
    out.push_back(static_cast<std::uint8_t>(cellCount));
    for (int i = 0; i < cellCount; ++i)
    {
        const DatabaseCellUpdate& update = cells[i];
        AppendText(out, update.columnName, strnlen(update.columnName, kDatabaseColumnNameLength));
        out.push_back(update.columnType);
        WriteDatabaseCellValue(update.cell, update.columnType, out);
    }
}

bool LightweightDatabaseClient::QueryTable(const DatabaseRequestTag& tag, const std::string& tableName,
                                           const char* password, const NetworkAddress& to)
{
    WriteQueryRequest(tag, tableName, password, m_Request);
    return SendRequest(m_Request, to);
}

bool LightweightDatabaseClient::UpdateRow(const DatabaseRequestTag& tag, const std::string& tableName,
                                          const char* password, DatabaseUpdateMode mode, bool hasRowID,
                                          std::uint32_t rowID, const DatabaseCellUpdate* cells, int cellCount,
                                          const NetworkAddress& to)
{
    // The writer clears m_Request first, so one buffer serves request after request.
    WriteUpdateRowRequest(tag, tableName, password, mode, hasRowID, rowID, cells, cellCount, m_Request);
    return SendRequest(m_Request, to);
}

bool LightweightDatabaseClient::SendRequest(const std::vector<std::uint8_t>& request, const NetworkAddress& to)
{
    if (m_Peer == nullptr)
        return false;
    return m_Peer->Send(request.data(), request.size(), kHighPacketPriority, kReliableOrderedPacket, 0, to);
}
