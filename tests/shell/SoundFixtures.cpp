/*
 * Generates the short steady sine-tone Ogg files under Data/Sounds and Data/Music of a given root,
 * which the sound tests load by relative path.
 */
#include "SoundFixtures.h"

#include "content/OggWriter.h"
#include "content/Synth.h"

namespace shelltest {
namespace {

// Creates the folder first, so the root may start out empty.
void writeTone(const std::filesystem::path& path, float frequency, float seconds) {
    std::filesystem::create_directories(path.parent_path());
    qfcontent::writeOggVorbis(path, qfcontent::steadyTone(seconds, frequency, 0.5f), 0.5f);
}

} // namespace

void writeSoundFixtures(const std::filesystem::path& root) {
    const std::filesystem::path sounds = root / "Data" / "Sounds";
    writeTone(sounds / "hint.ogg", 500, 0.08f);
    writeTone(sounds / "tofind.ogg", 600, 0.08f);
    writeTone(sounds / "click.ogg", 700, 0.08f);
    writeTone(sounds / "door.ogg", 800, 0.3f);
    writeTone(sounds / "tone.ogg", 1000, 1.0f);
    const std::filesystem::path music = root / "Data" / "Music";
    writeTone(music / "a.ogg", 440, 1.0f);
    writeTone(music / "b.ogg", 660, 1.0f);
    writeTone(music / "c.ogg", 880, 1.0f);
}

} // namespace shelltest
