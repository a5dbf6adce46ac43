#include "app/Startup.h"

#include <cstdio>

#include "app/FrontEndStartup.h"
#include "engine/audio/Sound.h"
#include "engine/platform/Exit.h"
#include "engine/platform/Input.h"
#include "engine/platform/Window.h"
#include "engine/render/Render.h"

namespace RUV {
namespace {

std::string& commandLine() {
    static std::string s;
    return s;
}

NetworkState& network() {
    static NetworkState s;
    return s;
}

SocketLayer& socketLayer() {
    static SocketLayer s = DefaultSocketLayer();
    return s;
}

void openSoundDevice() {
    // The sound device opens here, between the window request and the window itself. It also
    // registers the exit hook that closes the device (finishing a wave-writer file) on ExitProcess.
    Kest3::SoundInit();
}

void openRenderFacade() {
    // The facade's device opens the window with the stored request ("NO_VSYNC"). Without it nothing
    // can be drawn, so the game ends at once, saying why.
    if (Kest3::RenderInit()) return;
    const char* reason = Kest3::WindowOpenFailure();
    std::printf("error: the game window could not be opened: %s\n", *reason ? reason : "no OpenGL 1.x context");
    Kest3::ExitProcess(1);
}

} // namespace

std::string JoinCommandLine(int argc, const char* const* argv) {
    std::string joined;
    if (!argv || argc < 1 || !argv[0]) return joined;
    for (int i = 1; i < argc && argv[i]; ++i) {
        if (!joined.empty()) joined += ' ';
        joined += argv[i];
    }
    return joined;
}

const std::string& CommandLine() { return commandLine(); }
const NetworkState& Network() { return network(); }
void SetSocketLayer(SocketLayer layer) { socketLayer() = std::move(layer); }

void GameMain(int argc, char** argv) {
    commandLine() = JoinCommandLine(argc, argv);
    network() = StartNetworking(socketLayer());

    Kest3::SetVideoMode(1024, 768, false);
    Kest3::SetWindowTitle(u"Quenfold");

    openSoundDevice();
    openRenderFacade();
    Kest3::UpdateScreenSize();

    RunFrontEnd();
}

} // namespace RUV
