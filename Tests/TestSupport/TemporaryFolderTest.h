#pragma once
// A fixture whose data folder is a fresh temporary folder for the test.

#include <gtest/gtest.h>

#include <string>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"
#include "Tests/TestSupport/TemporaryFolder.h"

// The data folder is restored after the test.
class TemporaryFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("ovana-test"));
        m_Root = m_Folder.Path();
        m_PreviousDataFolder = GetDataFolder();
        SetDataFolder(m_Root);
    }
    void TearDown() override
    {
        SetDataFolder(m_PreviousDataFolder);
        m_Folder.Remove();
    }
    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }
    void WriteText(const std::string& relative, const std::string& text) const
    {
        ASSERT_TRUE(WriteFileBytes(text.data(), text.size(), Path(relative)));
    }

    TemporaryFolder m_Folder;
    std::string m_Root;
    std::string m_PreviousDataFolder;
};
