/*
 * Calls the platform's stdio setup, then GameMain, which ends the process itself, so main never
 * returns.
 */
#include "app/Startup.h"

#include "engine/platform/Log.h"

int main(int argc, char** argv) {
    Kest3::InitPlatformStdio();
    RUV::GameMain(argc, argv);
    return 0;
}
