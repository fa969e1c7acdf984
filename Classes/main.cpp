// Process entry of the player.

#include <cstdio>
#include <string>

#include "PlatformDependent/Linux/ApplicationFolders.h"
#include "PlatformDependent/Linux/PlayerOptions.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/LogAssert.h"

int main(int argc, char** argv)
{
    SetLogMainThreadToCurrent();
    RecordCommandLine(argc, argv);

    PlayerOptions options;
    std::string error;
    if (!ParsePlayerOptions(argc, argv, options, error))
    {
        fprintf(stderr, "ovana-player: %s\n%s", error.c_str(), PlayerOptionsUsage());
        return 1;
    }
    if (options.showHelp)
    {
        fputs(PlayerOptionsUsage(), stdout);
        return 0;
    }
    if (!InstallApplicationFolders(options.dataFolder, error))
    {
        fprintf(stderr, "ovana-player: %s\n", error.c_str());
        return 1;
    }

    FILE* logFile = nullptr;
    if (!options.logFile.empty())
    {
        logFile = fopen(options.logFile.c_str(), "w");
        if (logFile == nullptr)
        {
            fprintf(stderr, "ovana-player: cannot write the log file '%s'\n", options.logFile.c_str());
            return 1;
        }
        SetConsoleStream(logFile);
    }

    PrintfConsole("Player started.\n");
    PrintfConsole("Player shut down.\n");

    SetConsoleStream(nullptr);
    if (logFile)
        fclose(logFile);
    return 0;
}
