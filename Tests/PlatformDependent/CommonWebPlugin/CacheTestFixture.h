/*
 * Points the platform layer at a new temporary library folder and drops the caching manager before
 * and after a test, so the next use builds a cache from that folder. CurrentCache waits until the
 * cache reports ready before returning it, so folders that the start scan should find must be
 * written before its first call.
 */
#pragma once
// A fresh Library folder per test, so the asset cache starts empty.

#include <gtest/gtest.h>

#include <string>

#include "PlatformDependent/CommonWebPlugin/Cache.h"
#include "PlatformDependent/CommonWebPlugin/WebPluginPlatform.h"
#include "Tests/TestSupport/TemporaryFolder.h"

class CacheFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_Folder.Create("ovana-webcache"));
        m_Library = m_Folder.Path();
        WebPluginPlatform::SetLibraryPath(m_Library);
        CleanupCachingManager();
    }

    void TearDown() override
    {
        CleanupCachingManager();
        WebPluginPlatform::SetLibraryPath("");
        m_Folder.Remove();
    }

    Cache& CurrentCache()
    {
        Cache& cache = *GetCachingManager().GetCurrentCache();
        WaitForScan(cache);
        return cache;
    }

    static void WaitForScan(const Cache& cache)
    {
        // At most 500 sleeps of 0.01 s, about five seconds: a scan that never ends fails the test
        // instead of hanging it.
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

    TemporaryFolder m_Folder;
    std::string m_Library;
};
