#pragma once
// A fresh Library folder per test, so the asset cache starts empty.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "PlatformDependent/CommonWebPlugin/Cache.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"

class CacheFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        char pattern[] = "/tmp/ovana-webcache-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Library = pattern;
        WebPluginPlatform::SetLibraryPath(m_Library);
        CleanupCachingManager();
    }

    void TearDown() override
    {
        CleanupCachingManager();
        WebPluginPlatform::SetLibraryPath("");
        WebPluginPlatform::DeleteFileOrDirectory(m_Library);
    }

    Cache& CurrentCache()
    {
        Cache& cache = *GetCachingManager().GetCurrentCache();
        WaitForScan(cache);
        return cache;
    }

    static void WaitForScan(const Cache& cache)
    {
        for (int i = 0; i < 500 && !cache.IsReady(); ++i)
            WebPluginPlatform::SleepSeconds(0.01);
        ASSERT_TRUE(cache.IsReady());
    }

    std::string Root() const { return m_Library + "/OvanaCache"; }
    std::string Shared() const { return Root() + "/Shared"; }
    std::string Temp() const { return Root() + "/Temp"; }

    static void WriteFile(const std::string& path, const std::string& text)
    {
        ASSERT_TRUE(WebPluginPlatform::WriteTextFile(path, text)) << path;
    }

    std::string m_Library;
};
