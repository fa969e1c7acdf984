#pragma once
// A fresh folder under the system's temporary directory for one test, deleted
// afterwards. Points the data folder at it while it lives.

#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>

#include "Runtime/Utilities/File.h"
#include "Runtime/Utilities/FolderOperations.h"

class TemporaryFolderTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ovana-test-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Root = pattern;
        m_PreviousDataFolder = GetDataFolder();
        SetDataFolder(m_Root);
    }
    void TearDown() override
    {
        SetDataFolder(m_PreviousDataFolder);
        if (!m_Root.empty())
            DeleteFileOrDirectory(m_Root);
    }
    std::string Path(const std::string& relative) const { return m_Root + "/" + relative; }
    void WriteText(const std::string& relative, const std::string& text) const
    {
        ASSERT_TRUE(WriteFileBytes(text.data(), text.size(), Path(relative)));
    }

    std::string m_Root;
    std::string m_PreviousDataFolder;
};
